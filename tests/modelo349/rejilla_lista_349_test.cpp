// The Modelo 349 window's list page keeps the column layout the user gives
// it: the window opens on its record page, and hiding the list page with
// the filter chooser on it is no choice of the user's that stores the
// grid's first columns over the stored ones.
#include "empresa_modelo349.h"

#include "components/qvDBGrid.h"
#include "modelo349/Modelo349.h"
#include "platform/system/Places.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::Factura;

const std::vector<Factura> libro = {
    {1, "S", QDate(2016, 2, 10), "FR11111111111", 1000, 210, "B"},
};

void pestana(TFormMantenimientoModelo349 &ventana, QWidget *pagina)
{
    QTabBar *pestanas = ventana.PageControl->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(ventana.PageControl->indexOf(pagina)).center());
    QCoreApplication::processEvents();
}

// The width in characters of the list grid's column of Campo.
int ancho(const TqvDBGrid &rejilla, const QString &Campo)
{
    for (const QString &entrada : rejilla.Selected())
        if (entrada.section(QLatin1Char('\t'), 0, 0) == Campo)
            return entrada.section(QLatin1Char('\t'), 1, 1).toInt();
    return -1;
}

TEST(RejillaLista349, AWidthChangedWithTheMouseIsThereAtTheNextStart)
{
    EmpresaModelo349 empresa(libro);
    const QString nif = QStringLiteral("NIF_349");
    int elegido = 0;
    for (int arranque = 1; arranque <= 2; ++arranque) {
        SCOPED_TRACE(arranque);
        auto ventana = std::make_unique<TFormMantenimientoModelo349>(empresa.datos);
        ventana->resize(1100, 800);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        ASSERT_EQ(ventana->PageControl->currentWidget(), ventana->TabSheetFicha);
        pestana(*ventana, ventana->TabSheetLista);
        TqvDBGrid *rejilla = ventana->qvDBGridLista;
        if (arranque == 2) {
            EXPECT_EQ(ancho(*rejilla, nif), elegido);
            break;
        }
        // The NIF column's right edge dragged 80 pixels to the right.
        QHeaderView *titulos = rejilla->horizontalHeader();
        int columna = 0;
        while (columna < rejilla->Selected().size() && !rejilla->Selected().at(columna).startsWith(nif + QLatin1Char('\t')))
            ++columna;
        ASSERT_LT(columna, rejilla->Selected().size());
        const int antes = ancho(*rejilla, nif);
        const QPoint borde(titulos->sectionViewportPosition(columna) + titulos->sectionSize(columna) - 1,
                           titulos->height() / 2);
        QTest::mousePress(titulos->viewport(), Qt::LeftButton, {}, borde);
        QTest::mouseMove(titulos->viewport(), borde + QPoint(40, 0));
        QTest::mouseMove(titulos->viewport(), borde + QPoint(80, 0));
        QTest::mouseRelease(titulos->viewport(), Qt::LeftButton, {}, borde + QPoint(80, 0));
        elegido = ancho(*rejilla, nif);
        ASSERT_GT(elegido, antes + 5);
        // Back to the record page: the layout is stored as the grid loses
        // the focus; then the window closes.
        pestana(*ventana, ventana->TabSheetFicha);
        QFile ini(QDir(places::programFolder()).filePath(QStringLiteral("Rejillas.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ini.readAll().contains(QStringLiteral("NIF_349=%1;;").arg(elegido).toLatin1()));
    }
}

} // namespace
