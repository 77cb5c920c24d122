// The Modelo 349 window's buttons clicked while a box of the sheet or a
// cell of a line grid is still being typed in: the box or cell is left
// first, so what was typed is stored with the return; a value it refuses
// stops the button.
#include "empresa_modelo349.h"

#include "app/DBNavegador.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "modelo349/Modelo349.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::Factura;

const std::vector<Factura> libro = {
    {1, "S", QDate(2016, 2, 10), "FR11111111111", 1000, 210, "B"},
    {2, "R", QDate(2016, 2, 1), "IT33333333333", 2000, 0, "B"},
    {3, "R", QDate(2016, 1, 20), "PT444444444", 450, 0, "B"},
    {4, "S", QDate(2015, 11, 10), "FR11111111111", -250, -52.5, "B"},
};

class BotonCasillaTecleada349 : public testing::Test {
protected:
    BotonCasillaTecleada349() : empresa(libro), ventana(empresa.datos)
    {
        ventana.resize(1100, 800);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        ventana.qvBotonNuevaLiquidacion->Click();
        empresa.dialogos.clear();
    }

    int id() { return empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }
    QVariant guardado(const QString &sql) { return empresa.filas(sql.arg(id())).value(0).value(0); }

    static void pulsar(QWidget *boton)
    {
        QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
        QApplication::processEvents();
    }

    // The box clicked into and typed in; the focus stays there.
    static void teclear(TqvDBEdit *edit, const QString &texto)
    {
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    // A cell of the first line typed into: its editor open, the focus in it.
    static void teclearCelda(TqvDBGrid *rejilla, const QString &campo, const QString &texto)
    {
        empresa349::teclearCelda(*rejilla, 0, empresa349::columna(*rejilla, campo), texto);
    }

    // A line's cell being typed when the confirmation is clicked: the line
    // is stored with what was typed before the return is confirmed.
    void lineaTecleadaAlConfirmar(QWidget *pestana, TqvDBGrid *rejilla, const QString &tabla)
    {
        ventana.PageControlModelo349->setCurrentWidget(pestana);
        ASSERT_GT(rejilla->model()->rowCount(), 0);
        teclearCelda(rejilla, QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349"), QStringLiteral("OMEGA SL"));
        pulsar(ventana.qvBotonConfirmarDeclaracion);
        EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("TFormConfirmarModelo349")});
        EXPECT_EQ(guardado(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_MODELO_349 = %2 AND "
                                          "NOMBRE_RAZONSOC_OPE_INTRA_349 = 'OMEGA SL'")
                               .arg(tabla, QStringLiteral("%1")))
                      .toInt(),
                  1);
        EXPECT_EQ(guardado(QStringLiteral("SELECT ESTADO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")).toString(),
                  QStringLiteral("C"));
        EXPECT_EQ(QApplication::focusWidget(), rejilla);
    }

    EmpresaModelo349 empresa;
    TFormMantenimientoModelo349 ventana;
};

TEST_F(BotonCasillaTecleada349, TheSheetsBoxBeingTypedInIsPostedByTheNavigatorAndByTheConfirmation)
{
    auto *telefono = ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTelefono"));
    ASSERT_NE(telefono, nullptr);
    teclear(telefono, QStringLiteral("911222333"));
    pulsar(ventana.wwDBNavegador->boton(TDBNavegador::nbPost));
    EXPECT_EQ(guardado(QStringLiteral("SELECT TELEFONO_CONTACTO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")).toString(),
              QStringLiteral("911222333"));
    EXPECT_EQ(QApplication::focusWidget(), telefono);

    teclear(telefono, QStringLiteral("944555666"));
    pulsar(ventana.qvBotonConfirmarDeclaracion);
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("TFormConfirmarModelo349")});
    EXPECT_EQ(guardado(QStringLiteral("SELECT TELEFONO_CONTACTO_349 || ESTADO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1"))
                  .toString(),
              QStringLiteral("944555666C"));
}

// A return number of 13 digits, more than its column holds: the refusal is
// the only notice, the navigator posts nothing and the confirmation does
// not open.
TEST_F(BotonCasillaTecleada349, ANumberTheSheetsBoxRefusesStopsTheNavigatorAndTheConfirmation)
{
    TqvDBEdit *numero = ventana.qvDBEditNumeroDeclaracion;
    teclear(numero, QStringLiteral("3490000000012"));
    pulsar(ventana.wwDBNavegador->boton(TDBNavegador::nbPost));
    ASSERT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Edit);
    EXPECT_EQ(QApplication::focusWidget(), numero);
    // The box takes back its value before, as on leaving it with Tab.
    EXPECT_EQ(numero->text(), QString());

    teclear(numero, QStringLiteral("3490000000012"));
    pulsar(ventana.qvBotonConfirmarDeclaracion);
    EXPECT_EQ(empresa.dialogos.shown().size(), 2u);
    EXPECT_FALSE(empresa.dialogos.kinds().contains(QStringLiteral("TFormConfirmarModelo349")));
    EXPECT_EQ(guardado(QStringLiteral("SELECT ESTADO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")).toString(),
              QStringLiteral("B"));
}

TEST_F(BotonCasillaTecleada349, AnOperatorLineCellBeingTypedIsStoredBeforeTheConfirmation)
{
    lineaTecleadaAlConfirmar(ventana.TabSheetOperaciones, ventana.qvDBGridResumen,
                             QStringLiteral("OPE_INTRACOMUNITARIAS_MOD_349"));
}

TEST_F(BotonCasillaTecleada349, ARectificationLineCellBeingTypedIsStoredBeforeTheConfirmation)
{
    lineaTecleadaAlConfirmar(ventana.TabSheetRectificaciones, ventana.qvDBGridRectificaciones,
                             QStringLiteral("RECTIFICA_PERI_ANTE_MOD_349"));
}

// An amount the line's cell cannot read: told once, the confirmation does
// not open, the line is not stored.
TEST_F(BotonCasillaTecleada349, AnAmountALineCellRefusesStopsTheConfirmation)
{
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    TqvDBGrid *rejilla = ventana.qvDBGridResumen;
    const QVariant antes = guardado(QStringLiteral("SELECT SUM(BASE_IMPONIBLE_349) FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                                   "WHERE ID_MODELO_349 = %1"));
    teclearCelda(rejilla, QStringLiteral("BASE_IMPONIBLE_349"), QStringLiteral("1e"));
    pulsar(ventana.qvBotonConfirmarDeclaracion);
    EXPECT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_FALSE(empresa.dialogos.kinds().contains(QStringLiteral("TFormConfirmarModelo349")));
    EXPECT_EQ(guardado(QStringLiteral("SELECT ESTADO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")).toString(),
              QStringLiteral("B"));
    EXPECT_EQ(guardado(QStringLiteral("SELECT SUM(BASE_IMPONIBLE_349) FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                      "WHERE ID_MODELO_349 = %1")),
              antes);
    EXPECT_EQ(QApplication::focusWidget(), rejilla);
}

// The line tab's export button: the cell being typed is in the lines it
// exports; an amount the cell refuses keeps the export from opening.
TEST_F(BotonCasillaTecleada349, TheExportButtonLeavesTheLineCellBeingTyped)
{
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    TqvDBGrid *rejilla = ventana.qvDBGridResumen;
    TqvIBDataSet &lineas = empresa.datos.tOpeIntracomunitarias349;
    QStringList exportado;
    empresa.dialogos.queueAction([&](const ui::DialogRequest &) {
        // The export reads the lines again as stored: the typed name is
        // among them.
        for (int i = 0; i < lineas.recordCount(); ++i) {
            lineas.setRecNo(i + 1);
            exportado << lineas.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).asString();
        }
        return 0; // cancelled: nothing is written
    });
    teclearCelda(rejilla, QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349"), QStringLiteral("OMEGA SL"));
    auto *exportar = ventana.findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(exportar, nullptr);
    pulsar(exportar);
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("TFormExportacionExcell")});
    EXPECT_TRUE(exportado.contains(QStringLiteral("OMEGA SL"))) << exportado.join(QLatin1Char('|')).toStdString();

    empresa.dialogos.clear();
    teclearCelda(rejilla, QStringLiteral("BASE_IMPONIBLE_349"), QStringLiteral("1e"));
    pulsar(exportar);
    EXPECT_EQ(empresa.dialogos.shown().size(), 1u);
    EXPECT_FALSE(empresa.dialogos.kinds().contains(QStringLiteral("TFormExportacionExcell")));
}

} // namespace
