// The Modelo 349 window closed with "Cerrar Formulario" while a line of one
// of its grids is being typed: the line is stored with what was typed
// before the window goes; a line the database refuses (another user holds
// it) keeps the window open with what was typed on screen.
#include "ventana_lineas_349.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>

namespace {

using namespace ventana349;

class CierreModelo349 : public VentanaLineas349 {};

struct Caso {
    const Rejilla *rejilla;
    bool tabulador;
};

class CierreConLineaTecleada : public CierreModelo349, public testing::WithParamInterface<Caso> {};

TEST_P(CierreConLineaTecleada, StoresTheLineBeforeTheWindowGoes)
{
    const Rejilla &r = *GetParam().rejilla;
    const int id = teclearImporte(r, QStringLiteral("32000"), GetParam().tabulador);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(lineas(r).state(), ds::DataSetState::Browse);
    if (GetParam().tabulador) {
        EXPECT_EQ(textoCelda(r), QStringLiteral("32.000,00"));
    }

    cerrar();

    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(importeGuardado(r, id), 32000.0);
}

INSTANTIATE_TEST_SUITE_P(Rejillas, CierreConLineaTecleada,
                         testing::Values(Caso{&operaciones, false}, Caso{&operaciones, true},
                                         Caso{&rectificaciones, false}, Caso{&rectificaciones, true}),
                         [](const testing::TestParamInfo<Caso> &info) {
                             return std::string(info.param.rejilla->nombre)
                                    + (info.param.tabulador ? "ConTab" : "SinTab");
                         });

// The sheet's phone and a line's amount both typed, neither posted: the
// closing stores the return first, then its line.
TEST_F(CierreModelo349, StoresTheReturnAndThenItsLine)
{
    auto *telefono = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTelefono"));
    ASSERT_NE(telefono, nullptr);
    QTest::mouseClick(telefono, Qt::LeftButton, {}, telefono->rect().center());
    telefono->selectAll();
    QTest::keyClicks(telefono, QStringLiteral("911222333"));
    const int id = teclearImporte(operaciones, QStringLiteral("32000"), false);
    ASSERT_NE(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
    const int idModelo = empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();

    cerrar();

    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(importeGuardado(operaciones, id), 32000.0);
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT TELEFONO_CONTACTO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                .arg(idModelo))
                  .value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("911222333"));
}

// Another user holds the line (an update not yet committed): its post is
// refused with the record-in-use notice, the window cannot close and keeps
// the amount typed; once the other user is done, closing stores it.
class CierreConLineaBloqueada : public CierreModelo349, public testing::WithParamInterface<const Rejilla *> {};

TEST_P(CierreConLineaBloqueada, KeepsTheWindowOpenWithWhatWasTyped)
{
    const Rejilla &r = *GetParam();
    ventana->PageControlModelo349->setCurrentWidget(r.rectificaciones ? ventana->TabSheetRectificaciones
                                                                      : ventana->TabSheetOperaciones);
    const int id = lineas(r).fieldByName(QLatin1String(r.clave)).asInteger();
    fb::Database otro;
    empresa.db.open(otro);
    fb::Transaction tr(&otro);
    tr.params() = TempDatabase::transactionParams();
    fb::Statement bloqueo(&otro, &tr);
    bloqueo.setSql(QStringLiteral("UPDATE %1 SET NOMBRE_RAZONSOC_OPE_INTRA_349 = NOMBRE_RAZONSOC_OPE_INTRA_349 "
                                  "WHERE %2 = %3")
                       .arg(QLatin1String(r.tabla), QLatin1String(r.clave))
                       .arg(id));
    bloqueo.execute();
    const double antes = importeGuardado(r, id);

    ASSERT_EQ(teclearImporte(r, QStringLiteral("32000"), false), id);
    cerrar();

    ASSERT_FALSE(ventana.isNull());
    EXPECT_TRUE(contenedor->ContainsForm(ventana));
    const QStringList avisos = empresa.dialogos.kinds();
    ASSERT_EQ(avisos.size(), 2) << avisos.join(' ').toStdString();
    EXPECT_TRUE(empresa.dialogos.shown().front().details.contains(QStringLiteral("Coincidencia en el uso del registro")))
        << empresa.dialogos.shown().front().details.toStdString();
    EXPECT_EQ(empresa.dialogos.shown().back().text,
              QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ..."));
    EXPECT_NE(lineas(r).state(), ds::DataSetState::Browse);
    EXPECT_EQ(textoCelda(r), QStringLiteral("32.000,00"));
    EXPECT_EQ(importeGuardado(r, id), antes);

    tr.rollback();
    empresa.dialogos.clear();
    cerrar();
    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(importeGuardado(r, id), 32000.0);
}

INSTANTIATE_TEST_SUITE_P(Rejillas, CierreConLineaBloqueada, testing::Values(&operaciones, &rectificaciones),
                         [](const testing::TestParamInfo<const Rejilla *> &info) {
                             return std::string(info.param->nombre);
                         });

// An amount the cell cannot read: refused where it is typed, once; the
// window stays and nothing of the line is stored.
TEST_F(CierreModelo349, AnAmountTheCellRefusesKeepsTheWindowOpen)
{
    const int id = teclearImporte(operaciones, QStringLiteral("1e"), false);
    const double antes = importeGuardado(operaciones, id);
    cerrar();
    ASSERT_FALSE(ventana.isNull());
    EXPECT_TRUE(contenedor->ContainsForm(ventana));
    EXPECT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(importeGuardado(operaciones, id), antes);
    EXPECT_EQ(QApplication::focusWidget(), ventana->qvDBGridResumen);
}

// A line added by hand (Down on the last row) whose amount is being typed
// when the window closes: stored, and counted in the header's totals
// before the window goes.
TEST_F(CierreModelo349, ALineAddedByHandIsStoredAndCountedBeforeTheWindowGoes)
{
    ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetOperaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    const int filas = grid->model()->rowCount();
    ASSERT_EQ(filas, 2);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(filas - 1, 1));
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Insert);
    ASSERT_NE(empresa349::teclearCelda(*grid, filas, columna(grid, "BASE_IMPONIBLE_349"), QStringLiteral("500")),
              nullptr);
    const int id = empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();

    cerrar();

    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString() << ": "
                                                  << empresa.dialogos.shown().front().text.toStdString();
    EXPECT_TRUE(ventana.isNull());
    const fb::Row cabecera = empresa
                                 .filas(QStringLiteral("SELECT NUM_TOTAL_OPER_INTRA_349, IMPORTE_OPER_INTRA_349 "
                                                       "FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                            .arg(id))
                                 .value(0);
    EXPECT_EQ(cabecera.value(0).toInt(), 3);
    EXPECT_EQ(cabecera.value(1).toDouble(), 30750.0 + 2000.0 + 500.0);
}

} // namespace

