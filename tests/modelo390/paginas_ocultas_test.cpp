// The pages a return window keeps hidden (5, 8 and the XML editor of the
// current layout) are out of reach: Ctrl+Tab and Ctrl+Shift+Tab cycle round
// the shown pages only, and the hidden pages' mnemonics select nothing.
#include "empresa_modelo390.h"

#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/PaginaXmlModelo390.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones(int ejercicio)
{
    fixtures::DemoCompanyOptions o;
    o.seed = ejercicio;
    o.fiscalYear = ejercicio;
    o.vatBookEntries = 20;
    return o;
}

// Where the key goes: the widget with the focus, from which Qt passes an
// unused key up to the page control.
QWidget *destino(QWidget *ventana)
{
    QWidget *foco = QApplication::focusWidget();
    return foco && ventana->isAncestorOf(foco) ? foco : ventana;
}

void comprobarCiclo(QDialog &ventana, QTabWidget *paginas)
{
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    std::set<int> visibles;
    for (int i = 0; i < paginas->count(); ++i)
        if (paginas->isTabVisible(i))
            visibles.insert(i);
    ASSERT_EQ(visibles, (std::set<int>{0, 1, 2, 3, 5, 6}));
    ASSERT_GT(paginas->count(), 7);

    const struct {
        const char *teclas;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } sentidos[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto &s : sentidos) {
        SCOPED_TRACE(s.teclas);
        paginas->setCurrentIndex(0);
        std::set<int> vistas;
        for (int vuelta = 0; vuelta < 2 * paginas->count(); ++vuelta) {
            QTest::keyClick(destino(&ventana), s.tecla, s.modificadores);
            const int actual = paginas->currentIndex();
            ASSERT_TRUE(paginas->isTabVisible(actual)) << "landed on hidden page " << actual;
            vistas.insert(actual);
        }
        EXPECT_EQ(vistas, visibles);
    }
    // "Página &5" and "Página &8" are hidden pages: Alt+5 and Alt+8 stay put.
    paginas->setCurrentIndex(3);
    for (Qt::Key tecla : {Qt::Key_5, Qt::Key_8}) {
        QTest::keyClick(destino(&ventana), tecla, Qt::AltModifier);
        EXPECT_EQ(paginas->currentIndex(), 3);
    }
    // A shown page's mnemonic still works.
    QTest::keyClick(destino(&ventana), Qt::Key_6, Qt::AltModifier);
    EXPECT_EQ(paginas->currentIndex(), 5);
}

TEST(PaginasOcultas, TheCurrentLayoutsWindowNeverShowsAHiddenPage)
{
    EmpresaModelo390 empresa(opciones(2016));
    TFormModelo390 ventana(empresa.datos);
    comprobarCiclo(ventana, ventana.PageControl1());
    EXPECT_EQ(ventana.PageControl1()->indexOf(ventana.TabSheetMemo()), 8);
}

TEST(PaginasOcultas, The2012WindowNeverShowsAHiddenPage)
{
    EmpresaModelo390 empresa(opciones(2012));
    TFormModelo390_2012 ventana(empresa.datos);
    comprobarCiclo(ventana, ventana.PageControl1());
}

TEST(PaginasOcultas, The2011WindowNeverShowsAHiddenPage)
{
    EmpresaModelo390 empresa(opciones(2011));
    TFormModelo390_2011 ventana(empresa.datos);
    comprobarCiclo(ventana, ventana.PageControl1());
}

} // namespace
