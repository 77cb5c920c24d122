// Another user's work met by the Modelo 349 window, told in the program's
// words and never trapping the user: a return another user deleted (a line
// added to it, a line deleted with F8) and a period another return holds,
// typed on the summary sheet. Each way out of the return then works.
#include "ventana_lineas_349.h"
#include "otro_programa_349.h"

#include "modelo349/ConflictosModelo349.h"
#include "modelo349/PeriodosModelo349.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ventana349;

class DeclaracionAjena : public VentanaLineas349 {
protected:
    // Another user deletes the return the window shows, on a connection
    // of his own.
    void borrarEnOtraConexion(int id)
    {
        fb::Database otro;
        empresa.db.open(otro);
        fb::Transaction tr(&otro);
        tr.params() = TempDatabase::transactionParams();
        tr.start();
        fb::Statement borrar(&otro, &tr);
        borrar.setSql(QStringLiteral("DELETE FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id));
        borrar.execute();
        tr.commit();
    }

    bool guardada(int id) const
    {
        return empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id))
                   .value(0)
                   .value(0)
                   .toInt()
               > 0;
    }

    // The notices shown, text and details, one per entry.
    QStringList avisos() const
    {
        QStringList textos;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            textos << r.text + r.details;
        return textos;
    }

    bool muestra(int id)
    {
        return empresa.datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), id);
    }
};

// --- A line added to a return another user deleted ---

struct Salir {
    const char *nombre;
    std::optional<Salida> salida; // none: Up in the grid, to the line above
};

class LineaEnDeclaracionBorrada : public DeclaracionAjena, public testing::WithParamInterface<Salir> {};

TEST_P(LineaEnDeclaracionBorrada, IsToldOnceInSpanishAndTheUserLeaves)
{
    const Salir caso = GetParam();
    const int modelo = idModelo();
    mostrarLineas(operaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    const int filas = grid->model()->rowCount();
    ASSERT_GT(filas, 0);
    clic(grid->viewport(), grid->visualRect(grid->model()->index(filas - 1, 5)).center());
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Insert);
    ASSERT_NE(empresa349::teclearCelda(*grid, filas, columna(grid, "NOMBRE_RAZONSOC_OPE_INTRA_349"),
                                       QStringLiteral("NUEVO SL")),
              nullptr);
    borrarEnOtraConexion(modelo);

    if (caso.salida)
        salir(*caso.salida);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCoreApplication::processEvents();

    EXPECT_EQ(avisos(), QStringList{TextoDeclaracionBorrada349()});
    EXPECT_FALSE(guardada(modelo));
    if (caso.salida == Salida::Cierre) {
        EXPECT_TRUE(ventana.isNull());
        return;
    }
    ASSERT_FALSE(ventana.isNull());
    // The returns read again: the deleted one is gone, and nothing is left
    // to store.
    EXPECT_FALSE(muestra(modelo));
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Browse);
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);

    // Every way out now goes without a word.
    empresa.dialogos.clear();
    cerrar();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Salidas, LineaEnDeclaracionBorrada,
                         testing::Values(Salir{"Arriba", std::nullopt}, Salir{"Siguiente", Salida::Siguiente},
                                         Salir{"Lista", Salida::Lista}, Salir{"Cierre", Salida::Cierre}),
                         [](const testing::TestParamInfo<Salir> &info) { return std::string(info.param.nombre); });

// --- F8 on a line of a return another user deleted ---

TEST_F(DeclaracionAjena, F8OnALineOfADeletedReturnIsToldInSpanishAndTheReturnsAreReadAgain)
{
    const int modelo = idModelo();
    mostrarLineas(operaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    ASSERT_GT(grid->model()->rowCount(), 0);
    clic(grid->viewport(), grid->visualRect(grid->model()->index(0, 5)).center());
    borrarEnOtraConexion(modelo);

    QTest::keyClick(grid, Qt::Key_F8);
    QCoreApplication::processEvents();

    EXPECT_EQ(avisos(), QStringList{TextoDeclaracionBorrada349()});
    EXPECT_FALSE(muestra(modelo));
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
    empresa.dialogos.clear();
    cerrar();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

// The question of F8 left open while another user deletes the return:
// answered "Aceptar", the deletion is told in Spanish as before it.
TEST_F(DeclaracionAjena, F8AnsweredAfterAnotherUserDeletedTheReturnIsToldInSpanish)
{
    const int modelo = idModelo();
    mostrarLineas(operaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    ASSERT_GT(grid->model()->rowCount(), 0);
    clic(grid->viewport(), grid->visualRect(grid->model()->index(0, 5)).center());
    empresa.dialogos.queueAction([&](const ui::DialogRequest &) {
        borrarEnOtraConexion(modelo);
        return int(QDialog::Accepted);
    });

    QTest::keyClick(grid, Qt::Key_F8);
    QCoreApplication::processEvents();

    ASSERT_EQ(avisos().size(), 2) << avisos().join('|').toStdString();
    EXPECT_EQ(avisos().at(1), TextoDeclaracionBorrada349());
    EXPECT_FALSE(muestra(modelo));
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
    empresa.dialogos.clear();
    cerrar();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

// --- A line of a return another user deleted, edited and left ---

// What was typed into a line stored before cannot go back into a return
// that is gone: told once in Spanish, with no question to store it again
// and no engine text, and the returns are read again.
TEST_F(DeclaracionAjena, AnEditedLineOfADeletedReturnIsToldOnceAndTheReturnsAreReadAgain)
{
    const int modelo = idModelo();
    mostrarLineas(operaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    ASSERT_GT(grid->model()->rowCount(), 0);
    ASSERT_NE(empresa349::teclearCelda(*grid, 0, columna(grid, "NOMBRE_RAZONSOC_OPE_INTRA_349"),
                                       QStringLiteral("OTRO NOMBRE")),
              nullptr);
    borrarEnOtraConexion(modelo);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCoreApplication::processEvents();

    EXPECT_EQ(avisos(), QStringList{TextoDeclaracionBorrada349()});
    EXPECT_FALSE(guardada(modelo));
    EXPECT_FALSE(muestra(modelo));
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Browse);
    // Moving on says nothing more.
    empresa.dialogos.clear();
    salir(Salida::Anterior);
    QCoreApplication::processEvents();
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

// --- "Exportar a Excel" after another user stored a line ---

// The spreadsheet holds the lines as stored: read again before the export.
TEST_F(DeclaracionAjena, TheLinesExportedAreThoseStoredNow)
{
    const int modelo = idModelo();
    mostrarLineas(operaciones);
    TqvIBDataSet &lineas = empresa.datos.tOpeIntracomunitarias349;
    ASSERT_FALSE(lineas.isEmpty());
    const int linea = lineas.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349")).asInteger();
    {
        empresa349::OtroPrograma otro(empresa);
        otro.datos.tModelo349.open();
        ASSERT_TRUE(otro.datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), modelo));
        otro.datos.AbrirLineasModelo349();
        TqvIBDataSet &suyas = otro.datos.tOpeIntracomunitarias349;
        ASSERT_TRUE(suyas.locate(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349"), linea));
        ui::guardEvent([&] {
            suyas.edit();
            suyas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).setAsFloat(7000);
            suyas.post();
        });
        ASSERT_TRUE(empresa.dialogos.shown().empty());
    }

    QList<double> exportadas;
    empresa.dialogos.queueAction([&](const ui::DialogRequest &) {
        for (int i = 0; i < lineas.recordCount(); ++i) {
            lineas.setRecNo(i + 1);
            if (lineas.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349")).asInteger() == linea)
                exportadas << lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat();
        }
        return 0; // cancelled: nothing is written
    });
    auto *exportar = ventana->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(exportar, nullptr);
    exportar->click();
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("TFormExportacionExcell")});
    EXPECT_EQ(exportadas, QList<double>{7000});
}

// --- A period typed on the summary sheet that another return holds ---

class PeriodoDeOtraDeclaracion : public DeclaracionAjena, public testing::WithParamInterface<Salida> {};

TEST_P(PeriodoDeOtraDeclaracion, IsRefusedWithThePeriodsTextAndTheReturnKeepsWhatWasTyped)
{
    const int modelo = idModelo();
    const QString periodo = guardado(modelo, "PERIODO_349").toString();
    const QString otro = periodo == QLatin1String("4T") ? QStringLiteral("3T") : QStringLiteral("4T");
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, "
                                    "PERIODO_349, FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) "
                                    "VALUES (950, 2016, 'B', 'B22222222', '%1', '2016-10-01', '2016-10-01', 1)")
                         .arg(otro));
    auto *caja = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditPeriodo"));
    ASSERT_NE(caja, nullptr);
    clic(caja, caja->rect().center());
    caja->selectAll();
    QTest::keyClicks(caja, otro);
    QTest::keyClick(caja, Qt::Key_Tab);

    salir(GetParam());
    QCoreApplication::processEvents();

    ASSERT_FALSE(ventana.isNull());
    // Told once (closing also says that the window stays for it).
    const QStringList vistos = avisos();
    EXPECT_EQ(vistos.value(0), TextoPeriodoOcupado349(otro, 2016)) << vistos.join('|').toStdString();
    EXPECT_EQ(vistos.size(), GetParam() == Salida::Cierre ? 2 : 1) << vistos.join('|').toStdString();
    EXPECT_EQ(idModelo(), modelo);
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString(), otro);
    EXPECT_EQ(guardado(modelo, "PERIODO_349").toString(), periodo);

    // The user puts the period back, or cancels: either way he leaves.
    empresa.dialogos.clear();
    QToolButton *cancelar = ventana->wwDBNavegador->boton(TDBNavegador::nbCancel);
    clic(cancelar, cancelar->rect().center());
    salir(GetParam());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    EXPECT_EQ(guardado(modelo, "PERIODO_349").toString(), periodo);
}

INSTANTIATE_TEST_SUITE_P(Salidas, PeriodoDeOtraDeclaracion,
                         testing::Values(Salida::Siguiente, Salida::Lista, Salida::Cierre),
                         [](const testing::TestParamInfo<Salida> &info) { return std::string(nombre(info.param)); });

} // namespace
