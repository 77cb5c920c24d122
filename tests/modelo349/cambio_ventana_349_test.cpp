// Another window opened from the main window's menu while a return is being
// typed: the return is left first (stored, or refused and no switch), and
// the window comes back on the same return.
#include "programa_349.h"

#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"

namespace {

using programa349::Programa349;

// Each entry pairs the name given to menu() with a function that finds the other window's close
// button. The function reads the form pointer when it is called, so it finds the window the menu
// has just created and yields null while that window is not open.
struct Menu {
    const char *entrada;
    // The other window, and its way back ("&Cerrar").
    TqvBoton *(*cerrar)();
};

const Menu formularios{"MantenimientoFormularios",
                       [] { return FormMantenimientoFormularios ? FormMantenimientoFormularios->qvBotonCerrar : nullptr; }};
const Menu listados{"MantenimientoListados",
                    [] { return FormMantenimientoListados ? FormMantenimientoListados->qvBotonCerrar : nullptr; }};

class CambioVentana349 : public Programa349, public testing::WithParamInterface<Menu> {
protected:
    // Closes the other window with its close button, then delivers pending deferred deletions so
    // that a window released with deleteLater is gone before the active form is checked. The
    // assertion before the click fails the test when the menu did not switch windows.
    void volver()
    {
        TqvBoton *cerrar = GetParam().cerrar();
        ASSERT_NE(cerrar, nullptr);
        ASSERT_TRUE(contenedor()->ActiveForm()->isAncestorOf(cerrar)) << "the other window is not shown";
        cerrar->Click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(contenedor()->ActiveForm(), ventana.data());
    }
};

TEST_P(CambioVentana349, TheHeaderTypedWithoutTabIsStoredAndTheWindowComesBackOnTheSameReturn)
{
    ASSERT_TRUE(ventana);
    TqvDBEdit *nombre = casilla(QStringLiteral("NOMBRE_RAZONSOCIAL_349"));
    ASSERT_NE(nombre, nullptr);
    const QString antes = nombre->text();
    teclearAlFinal(nombre, QStringLiteral(" EXP"));

    // Opening the other window first posts the typed name: the stored name already ends in the
    // typed text, and no dialog was shown.
    menu(GetParam().entrada);
    EXPECT_NE(contenedor()->ActiveForm(), ventana.data());
    EXPECT_EQ(nombreGuardado(nueva), antes + QStringLiteral(" EXP"));
    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(u',').toStdString();

    volver();
    EXPECT_EQ(idModelo(), nueva);
    EXPECT_EQ(nombre->text(), antes + QStringLiteral(" EXP"));
    EXPECT_EQ(tModelo349().state(), ds::DataSetState::Browse);
}

TEST_P(CambioVentana349, ALineTypedWithoutTabIsStoredAndTheWindowComesBackOnTheSameReturnAndTab)
{
    ASSERT_TRUE(ventana);
    const int linea = teclearImporte(QStringLiteral("7654"));

    menu(GetParam().entrada);
    EXPECT_NE(contenedor()->ActiveForm(), ventana.data());
    EXPECT_DOUBLE_EQ(importeGuardado(linea), 7654);

    volver();
    EXPECT_EQ(idModelo(), nueva);
    // Coming back restores the tab that was showing, and the line's cell shows the stored amount
    // in Spanish format, 7654 as 7.654,00.
    EXPECT_EQ(ventana->PageControlModelo349->currentWidget(), ventana->TabSheetOperaciones);
    EXPECT_EQ(textoImporte(), QStringLiteral("7.654,00"));
}

TEST_P(CambioVentana349, AnAmountRefusedKeepsTheWindowOnTheReturnAndTheOtherIsNotOpened)
{
    ASSERT_TRUE(ventana);
    const int linea = teclearImporte(QStringLiteral("12345678901234567"));
    const double antes = importeGuardado(linea);

    // Seventeen digits are refused: the 349 window stays the only and active form, and the stored
    // amount is unchanged.
    menu(GetParam().entrada);
    EXPECT_EQ(contenedor()->ActiveForm(), ventana.data());
    EXPECT_EQ(contenedor()->FormCount(), 1);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_FALSE(empresa.dialogos.shown().empty());
    EXPECT_DOUBLE_EQ(importeGuardado(linea), antes);
    EXPECT_EQ(idModelo(), nueva);
    // Refused where it was typed, as every refusal of an amount is (the
    // cell shows the stored amount again), the focus back on the cell.
    EXPECT_EQ(empresa.dialogos.shown().size(), 1u);
    EXPECT_TRUE(empresa.dialogos.shown().front().text.startsWith(QStringLiteral("La columna \"Base Imponible\"")));
    // Queued events run before the focus is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(run->window->focusWidget(), ventana->qvDBGridResumen);
    EXPECT_EQ(ventana->qvDBGridResumen->currentIndex().column(),
              empresa349::columna(*ventana->qvDBGridResumen, QStringLiteral("BASE_IMPONIBLE_349")));
    // Discards the refused amount still being edited in the lines' dataset.
    run->datos.tOpeIntracomunitarias349.cancel();
}

// Tests are named by the menu entry, which holds only letters, as parameter names require.
INSTANTIATE_TEST_SUITE_P(Menus, CambioVentana349, testing::Values(formularios, listados),
                         [](const testing::TestParamInfo<Menu> &info) { return std::string(info.param.entrada); });

} // namespace
