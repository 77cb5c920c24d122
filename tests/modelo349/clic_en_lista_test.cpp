// A value refused in a box or cell of the Modelo 349 window, then a click on
// the "Lista" tab. The main window's scroll area takes the focus at the
// click, before the tab bar sees the press: the box is left and its refusal
// told from there. The record page stays on the same return, as with the
// arrows and Alt+L; once the box shows its stored value again, the same
// click opens the list.
#include "ventana_lineas_349.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ventana349;

class ClicEnLista : public VentanaLineas349, public testing::WithParamInterface<const Rejilla *> {
protected:
    ClicEnLista()
    {
        // As the main window's scroll area around the windows it embeds.
        principal.setFocusPolicy(Qt::StrongFocus);
    }
};

TEST_P(ClicEnLista, AfterARefusedValueKeepsTheRecordPageOnTheSameReturn)
{
    const Rejilla *r = GetParam();
    const int modelo = idModelo();
    if (r) {
        teclearImporte(*r, QStringLiteral("1e"), false);
    } else {
        // The return number: more digits than a whole number holds (the
        // amounts of the sheet are its lines' and take no typing).
        auto *casilla = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditNumeroDeclaracion"));
        ASSERT_NE(casilla, nullptr);
        clic(casilla, casilla->rect().center());
        casilla->selectAll();
        QTest::keyClicks(casilla, QStringLiteral("1234567890123"));
    }
    QWidget *tecleado = QApplication::focusWidget();
    ASSERT_NE(tecleado, nullptr);

    QTabBar *barra = ventana->PageControl->tabBar();
    const QPoint lista = barra->tabRect(ventana->PageControl->indexOf(ventana->TabSheetLista)).center();
    QTest::mousePress(barra, Qt::LeftButton, {}, lista);
    // The focus left the box before the tab bar had the press.
    EXPECT_FALSE(empresa.dialogos.shown().empty());
    QTest::mouseRelease(barra, Qt::LeftButton, {}, lista);
    QCoreApplication::processEvents();

    EXPECT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(ventana->PageControl->currentWidget(), ventana->TabSheetFicha);
    EXPECT_EQ(idModelo(), modelo);

    // Refused, the box shows its stored value again: the next click goes.
    empresa.dialogos.clear();
    clicEnLista();
    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(ventana->PageControl->currentWidget(), ventana->TabSheetLista);
}

INSTANTIATE_TEST_SUITE_P(Casillas, ClicEnLista,
                         testing::Values(&operaciones, &rectificaciones, static_cast<const Rejilla *>(nullptr)),
                         [](const testing::TestParamInfo<const Rejilla *> &info) {
                             return std::string(info.param ? info.param->nombre : "hoja");
                         });

} // namespace
