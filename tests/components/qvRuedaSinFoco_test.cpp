// The mouse wheel over the pickers of a page taller than its window: a
// picker without the focus keeps its value and the page scrolls; the focused
// one changes as before. Over a tab bar the page never changes.
#include "components/qvDBComboBox.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBLookupCombo.h"
#include "components/qvRuedaSinFoco.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "support/Rueda.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window whose page, in a scroll area, is much taller than the window:
// an edit that holds the focus, then one picker of each kind over a
// one-record dataset, then empty space.
struct Pagina {
    ds::MemoryDataSet datos;
    ds::DataSource fuente;
    ds::MemoryDataSet claves;
    QWidget ventana;
    QScrollArea *scroll = new QScrollArea(&ventana);
    QWidget *contenido = new QWidget;
    QLineEdit *edit = new QLineEdit(contenido);
    TqvDBComboBox *combo = new TqvDBComboBox(contenido);
    TqvDBLookupCombo *lookup = new TqvDBLookupCombo(contenido);
    TqvDBDateTimePicker *fecha = new TqvDBDateTimePicker(contenido);
    // Not data-aware: a program's plain spin box, under the application's rule.
    QSpinBox *copias = new QSpinBox(contenido);

    Pagina()
    {
        datos.addField(QStringLiteral("CLASE"), ds::FieldType::String, 1);
        datos.addField(QStringLiteral("CLAVE"), ds::FieldType::Integer);
        datos.addField(QStringLiteral("FECHA"), ds::FieldType::Date);
        datos.open();
        datos.append();
        datos.fieldByName(QStringLiteral("CLASE")).setAsString(QStringLiteral("A"));
        datos.fieldByName(QStringLiteral("CLAVE")).setAsInteger(1);
        datos.fieldByName(QStringLiteral("FECHA")).setValue(QDate(2011, 6, 15));
        datos.post();
        datos.edit();
        fuente.setDataSet(&datos);
        claves.addField(QStringLiteral("CODIGO"), ds::FieldType::Integer);
        claves.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 20);
        claves.open();
        for (int i = 1; i <= 5; ++i) {
            claves.append();
            claves.fieldByName(QStringLiteral("CODIGO")).setAsInteger(i);
            claves.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("Clave %1").arg(i));
            claves.post();
        }

        auto *columna = new QVBoxLayout(contenido);
        for (QWidget *w : std::initializer_list<QWidget *>{edit, combo, lookup, fecha, copias})
            columna->addWidget(w);
        columna->addSpacing(3000);
        combo->setItems({QStringLiteral("Uno\tA"), QStringLiteral("Dos\tB"), QStringLiteral("Tres\tC")});
        combo->setDataSource(&fuente);
        combo->setDataField(QStringLiteral("CLASE"));
        lookup->setLookupTable(&claves);
        lookup->setLookupField(QStringLiteral("CODIGO"));
        lookup->setDisplayField(QStringLiteral("NOMBRE"));
        lookup->setDataSource(&fuente);
        lookup->setDataField(QStringLiteral("CLAVE"));
        fecha->setDataSource(&fuente);
        fecha->setDataField(QStringLiteral("FECHA"));
        copias->setRange(1, 99);
        copias->setValue(50);
        scroll->setWidget(contenido);
        scroll->setWidgetResizable(true);
        (new QVBoxLayout(&ventana))->addWidget(scroll);
        ventana.resize(400, 300);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        edit->setFocus();
    }

    int desplazado() const { return rueda::Desplazamiento(combo); }
    QString campo(const char *nombre) { return datos.fieldByName(QString::fromLatin1(nombre)).asString(); }
};

class RuedaSinFoco : public ::testing::TestWithParam<bool> {
protected:
    // The program installs the rule on the application; the data-aware
    // controls carry it themselves.
    void SetUp() override { TqvRuedaSinFoco::Instalar(qApp); }
    void TearDown() override { TqvRuedaSinFoco::Quitar(qApp); }
    void notch(QWidget *w) const { GetParam() ? rueda::GirarDesdeElSistema(w) : rueda::Girar(w); }
};

TEST_P(RuedaSinFoco, OverAnUnfocusedPickerTheFieldStaysAndThePageScrolls)
{
    Pagina p;
    const struct {
        QWidget *control;
        std::function<QString()> valor;
    } casos[] = {
        {p.combo, [&] { return p.campo("CLASE") + p.combo->currentText(); }},
        {p.lookup, [&] { return p.campo("CLAVE") + p.lookup->currentText(); }},
        {p.fecha, [&] { return p.campo("FECHA") + p.fecha->text(); }},
        {p.copias, [&] { return p.copias->text(); }},
    };
    for (const auto &caso : casos) {
        const char *clase = caso.control->metaObject()->className();
        p.scroll->verticalScrollBar()->setValue(0);
        const QString antes = caso.valor();
        const int desplazadoAntes = p.desplazado();
        notch(caso.control);
        notch(caso.control);
        EXPECT_EQ(caso.valor(), antes) << clase;
        EXPECT_GT(p.desplazado(), desplazadoAntes) << clase;
        EXPECT_EQ(QApplication::focusWidget(), p.edit) << clase;
    }
    EXPECT_EQ(p.campo("CLASE"), QStringLiteral("A"));
    EXPECT_EQ(p.campo("CLAVE"), QStringLiteral("1"));
    EXPECT_EQ(p.campo("FECHA"), QStringLiteral("15/06/2011"));
    EXPECT_EQ(p.copias->value(), 50);
}

TEST_P(RuedaSinFoco, TheFocusedPickerChangesAndThePageStays)
{
    Pagina p;
    p.combo->setFocus();
    notch(p.combo);
    EXPECT_EQ(p.campo("CLASE"), QStringLiteral("B"));
    p.lookup->setFocus();
    notch(p.lookup);
    EXPECT_EQ(p.campo("CLAVE"), QStringLiteral("2"));
    p.fecha->setFocus();
    notch(p.fecha);
    EXPECT_NE(p.fecha->date(), QDate(2011, 6, 15));
    p.copias->setFocus();
    notch(p.copias);
    EXPECT_EQ(p.copias->value(), 49);
    EXPECT_EQ(p.desplazado(), 0);
}

// A page taller than its window with, some way down, a tab widget of more
// tabs than its bar shows, so that the bar has its scroll arrows.
struct PaginaConPestanas {
    QWidget ventana;
    QScrollArea *scroll = new QScrollArea(&ventana);
    QWidget *contenido = new QWidget;
    QLineEdit *edit = new QLineEdit(contenido);
    QTabWidget *pestanas = new QTabWidget(contenido);

    PaginaConPestanas()
    {
        for (int i = 1; i <= 12; ++i)
            pestanas->addTab(new QLineEdit(QStringLiteral("Hoja %1").arg(i)), QStringLiteral("Página &%1").arg(i));
        pestanas->setUsesScrollButtons(true);
        pestanas->setCurrentIndex(5);
        auto *columna = new QVBoxLayout(contenido);
        columna->addWidget(edit);
        columna->addSpacing(600);
        columna->addWidget(pestanas);
        columna->addSpacing(3000);
        scroll->setWidget(contenido);
        scroll->setWidgetResizable(true);
        (new QVBoxLayout(&ventana))->addWidget(scroll);
        ventana.resize(300, 300);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        edit->setFocus();
    }
};

TEST_P(RuedaSinFoco, OverATabBarThePageStaysFocusedOrNotAndThePageUnderScrolls)
{
    PaginaConPestanas p;
    QTabBar *barra = p.pestanas->tabBar();
    QToolButton *flecha = nullptr;
    for (QToolButton *b : barra->findChildren<QToolButton *>())
        if (b->isVisible())
            flecha = b;
    ASSERT_NE(flecha, nullptr) << "the bar shows its scroll arrows";
    const struct {
        const char *caso;
        QWidget *bajoElPuntero;
        bool barraConFoco;
    } casos[] = {
        {"the bar", barra, false},
        {"the bar with the focus", barra, true},
        {"a scroll arrow of the bar", flecha, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        (caso.barraConFoco ? static_cast<QWidget *>(barra) : p.edit)->setFocus();
        for (int muescas : {1, -1}) {
            // The bar in the middle of the window, the page free to go either way.
            p.scroll->verticalScrollBar()->setValue(barra->mapTo(p.contenido, QPoint()).y() -
                                                    p.scroll->viewport()->height() / 2);
            const int antes = rueda::Desplazamiento(barra);
            // A wheel sent straight to a widget stays there: the arrow hands
            // it to its bar only as the window system delivers it.
            const bool delSistema = GetParam() || caso.bajoElPuntero == flecha;
            for (int i = 0; i < 2; ++i)
                delSistema ? rueda::GirarDesdeElSistema(caso.bajoElPuntero, muescas)
                           : rueda::Girar(caso.bajoElPuntero, muescas);
            EXPECT_EQ(p.pestanas->currentIndex(), 5);
            EXPECT_EQ(barra->currentIndex(), 5);
            EXPECT_NE(rueda::Desplazamiento(barra), antes) << muescas;
        }
    }
    // A click still turns the page.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(6).center());
    EXPECT_EQ(p.pestanas->currentIndex(), 6);
}

INSTANTIATE_TEST_SUITE_P(Envio, RuedaSinFoco, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "DelSistema" : "AlControl");
                         });

TEST(RuedaSinFocoControl, TheDataAwarePickersKeepTheRuleWithoutTheApplications)
{
    Pagina p;
    for (QWidget *control : std::initializer_list<QWidget *>{p.combo, p.lookup, p.fecha}) {
        p.scroll->verticalScrollBar()->setValue(0);
        rueda::Girar(control);
        EXPECT_GT(p.desplazado(), 0) << control->metaObject()->className();
    }
    EXPECT_EQ(p.campo("CLASE"), QStringLiteral("A"));
    EXPECT_EQ(p.campo("CLAVE"), QStringLiteral("1"));
    EXPECT_EQ(p.campo("FECHA"), QStringLiteral("15/06/2011"));
    // The plain spin box, without the application's rule, is Qt's own.
    rueda::Girar(p.copias);
    EXPECT_EQ(p.copias->value(), 49);
}

} // namespace
