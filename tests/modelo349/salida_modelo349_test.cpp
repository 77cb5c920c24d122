// What was typed on a Modelo 349 return when the window's current return
// changes (a new return, the navigator's arrows, the list page, a return
// picked in the list, the close): the summary sheet and the line being
// typed are stored first, as another connection reads; a value refused or
// a line another user holds keeps the window on the return with what was
// typed. A row the grid appended (Down on its last row) that nobody typed
// into is no line: it is not stored, counted or filed.
#include "ventana_lineas_349.h"

#include "modelo349/FicheroModelo349.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ventana349;

const Salida salidas[] = {Salida::NuevaLiquidacion, Salida::Anterior, Salida::Siguiente,
                          Salida::Lista,            Salida::ElegidaEnLista, Salida::Cierre};

class SalidaModelo349 : public VentanaLineas349 {
protected:
    // What the next filing file of the return would hold, read again from
    // the database.
    FicheroModelo349 fichero(int id)
    {
        TqvIBDataSet &t = empresa.datos.tModelo349;
        t.close();
        t.open();
        EXPECT_TRUE(t.locate(QStringLiteral("IDMODELO_349"), id));
        empresa.datos.AbrirLineasModelo349();
        return GenerarFichero349(LeerDeclaracion349(empresa.datos), true, 2);
    }

    int lineasGuardadas(int id) const
    {
        return empresa
            .filas(QStringLiteral("SELECT COUNT(*) FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE ID_MODELO_349 = %1").arg(id))
            .value(0)
            .value(0)
            .toInt();
    }
};

// --- What was typed is stored, whichever way the return is left ---

// Where the value is typed: a line grid's amount, or the sheet's name.
struct Tecleado {
    const Rejilla *rejilla; // none: the summary sheet
    bool tabulador;
    Salida salida;
};

class SalidaConValorTecleado : public SalidaModelo349, public testing::WithParamInterface<Tecleado> {};

TEST_P(SalidaConValorTecleado, IsStoredBeforeTheReturnChanges)
{
    const Tecleado caso = GetParam();
    const int modelo = idModelo();
    int linea = 0;
    if (caso.rejilla) {
        linea = teclearImporte(*caso.rejilla, QStringLiteral("7654"), caso.tabulador);
    } else {
        auto *nombre = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditNombre"));
        ASSERT_NE(nombre, nullptr);
        clic(nombre, nombre->rect().center());
        nombre->selectAll();
        QTest::keyClicks(nombre, QStringLiteral("NOMBRE TECLEADO SL"));
        if (caso.tabulador)
            QTest::keyClick(nombre, Qt::Key_Tab);
    }
    ASSERT_FALSE(HasFailure());

    salir(caso.salida);

    if (caso.salida != Salida::NuevaLiquidacion) {
        EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    }
    if (caso.salida == Salida::Cierre)
        EXPECT_TRUE(ventana.isNull());
    else if (caso.salida == Salida::Lista)
        EXPECT_EQ(ventana->PageControl->currentWidget(), ventana->TabSheetLista);
    else
        EXPECT_NE(idModelo(), modelo) << "another return is current";
    if (caso.rejilla)
        EXPECT_EQ(importeGuardado(*caso.rejilla, linea), 7654.0);
    else
        EXPECT_EQ(guardado(modelo, "NOMBRE_RAZONSOCIAL_349").toString(), QStringLiteral("NOMBRE TECLEADO SL"));
}

std::vector<Tecleado> casosTecleados()
{
    std::vector<Tecleado> casos;
    for (const Rejilla *r : {&operaciones, &rectificaciones, static_cast<const Rejilla *>(nullptr)})
        for (bool tab : {false, true})
            for (Salida s : salidas)
                casos.push_back({r, tab, s});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Salidas, SalidaConValorTecleado, testing::ValuesIn(casosTecleados()),
                         [](const testing::TestParamInfo<Tecleado> &info) {
                             return std::string(info.param.rejilla ? info.param.rejilla->nombre : "hoja")
                                    + (info.param.tabulador ? "ConTab" : "SinTab") + nombre(info.param.salida);
                         });

// --- A refusal keeps the window on the return, with what was typed ---

struct Rechazo {
    const Rejilla *rejilla; // none: the summary sheet
    bool retenida; // another user holds the line (the return); else the amount is refused
    Salida salida;
};

class SalidaRechazada : public SalidaModelo349, public testing::WithParamInterface<Rechazo> {
protected:
    // The box of the sheet typed into: the name, or the return number (a
    // whole number; the amounts of boxes 02 and 04 take no typing).
    TqvDBEdit *casilla(bool retenida) const
    {
        return ventana->findChild<TqvDBEdit *>(retenida ? QStringLiteral("qvDBEditNombre")
                                                        : QStringLiteral("qvDBEditNumeroDeclaracion"));
    }

    // What another connection reads of what was typed.
    QVariant leido(const Rechazo &caso, int modelo, int linea) const
    {
        if (caso.rejilla)
            return importeGuardado(*caso.rejilla, linea);
        return guardado(modelo, caso.retenida ? "NOMBRE_RAZONSOCIAL_349" : "NUMERO_IDENTIFICATIVO_349");
    }
};

TEST_P(SalidaRechazada, KeepsTheWindowOnTheReturnWithWhatWasTyped)
{
    const Rechazo caso = GetParam();
    const int modelo = idModelo();
    const Rejilla *r = caso.rejilla;
    if (r)
        mostrarLineas(*r);
    const int linea = r ? lineas(*r).fieldByName(QLatin1String(r->clave)).asInteger() : 0;
    fb::Database otro;
    empresa.db.open(otro);
    fb::Transaction tr(&otro);
    tr.params() = TempDatabase::transactionParams();
    if (caso.retenida) {
        fb::Statement bloqueo(&otro, &tr);
        bloqueo.setSql(r ? QStringLiteral("UPDATE %1 SET NOMBRE_RAZONSOC_OPE_INTRA_349 = NOMBRE_RAZONSOC_OPE_INTRA_349 "
                                          "WHERE %2 = %3")
                               .arg(QLatin1String(r->tabla), QLatin1String(r->clave))
                               .arg(linea)
                         : QStringLiteral("UPDATE MODELO_349 SET NOMBRE_RAZONSOCIAL_349 = NOMBRE_RAZONSOCIAL_349 "
                                          "WHERE IDMODELO_349 = %1")
                               .arg(modelo));
        bloqueo.execute();
    }
    const QVariant antes = leido(caso, modelo, linea);
    // Refused: no amount for a line, more digits than a whole number holds
    // for the return number of the sheet.
    const QString texto = !caso.retenida ? (r ? QStringLiteral("1e") : QStringLiteral("1234567890123"))
                          : r            ? QStringLiteral("7654")
                                         : QStringLiteral("RETENIDO SL");
    TqvDBEdit *box = r ? nullptr : casilla(caso.retenida);
    if (r) {
        ASSERT_EQ(teclearImporte(*r, texto, false), linea);
    } else {
        ASSERT_NE(box, nullptr);
        clic(box, box->rect().center());
        box->selectAll();
        QTest::keyClicks(box, texto);
    }

    salir(caso.salida);

    ASSERT_FALSE(ventana.isNull());
    EXPECT_TRUE(contenedor->ContainsForm(ventana));
    EXPECT_EQ(ventana->PageControl->currentWidget(), ventana->TabSheetFicha);
    EXPECT_EQ(ventana->PageControlModelo349->currentWidget(),
              !r ? ventana->TabSheetDeclaracion
                 : r->rectificaciones ? ventana->TabSheetRectificaciones : ventana->TabSheetOperaciones);
    EXPECT_EQ(idModelo(), modelo);
    ASSERT_FALSE(empresa.dialogos.shown().empty());
    if (caso.retenida) {
        // A line held is a record in use; the summary sheet held, the return
        // another user is storing into right now, named in Spanish.
        const ui::DialogRequest &aviso = empresa.dialogos.shown().front();
        EXPECT_TRUE((aviso.text + aviso.details)
                        .contains(r ? QStringLiteral("Coincidencia en el uso del registro")
                                    : QStringLiteral("Otro usuario está guardando en este momento la declaración")))
            << (aviso.text + aviso.details).toStdString();
        EXPECT_NE((r ? lineas(*r) : empresa.datos.tModelo349).state(), ds::DataSetState::Browse);
        EXPECT_EQ(r ? textoCelda(*r) : box->text(), r ? QStringLiteral("7.654,00") : texto);
    } else {
        // Refused once, where it was typed (the box shows the stored value
        // again, as every refusal does); the focus back on its box or cell.
        EXPECT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
        // One sentence in the program's words, naming the box or column.
        const QString aviso =
            r ? QStringLiteral("La columna \"%1\" no admite \"1e\": no es un importe válido.")
                    .arg(lineas(*r).fieldByName(QLatin1String(r->importe)).displayLabel())
              : QStringLiteral("La casilla \"Número identificativo de la declaración\" no admite \"1234567890123\": "
                               "solo admite un número entero de -2147483648 a 2147483647.");
        EXPECT_EQ(empresa.dialogos.shown().front().text.toStdString(), aviso.toStdString());
        if (r) {
            EXPECT_EQ(QApplication::focusWidget(), rejilla(*r));
            EXPECT_EQ(rejilla(*r)->currentIndex().row(), 0);
            EXPECT_EQ(rejilla(*r)->currentIndex().column(), columna(rejilla(*r), r->importe));
        } else {
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
    EXPECT_EQ(leido(caso, modelo, linea), antes);

    if (!caso.retenida)
        return;
    // Once the other user is done, the same way stores what was typed.
    tr.rollback();
    empresa.dialogos.clear();
    salir(caso.salida);
    EXPECT_EQ(leido(caso, modelo, linea), r ? QVariant(7654.0) : QVariant(texto));
    if (caso.salida != Salida::NuevaLiquidacion) {
        EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    }
}

std::vector<Rechazo> casosRechazados()
{
    std::vector<Rechazo> casos;
    for (const Rejilla *r : {&operaciones, &rectificaciones, static_cast<const Rejilla *>(nullptr)})
        for (bool retenida : {false, true})
            for (Salida s : salidas)
                casos.push_back({r, retenida, s});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Salidas, SalidaRechazada, testing::ValuesIn(casosRechazados()),
                         [](const testing::TestParamInfo<Rechazo> &info) {
                             return std::string(info.param.rejilla ? info.param.rejilla->nombre : "hoja")
                                    + (info.param.retenida ? "Retenida" : "Rechazada") + nombre(info.param.salida);
                         });

// --- The row Down appends is a line only once something is typed ---

struct FilaNueva {
    const char *nombre;
    std::optional<Salida> salida; // none: Up back to the last line
    bool tecleada;
};

class FilaAnadidaConAbajo : public SalidaModelo349, public testing::WithParamInterface<FilaNueva> {};

TEST_P(FilaAnadidaConAbajo, IsStoredCountedAndFiledOnlyWhenTyped)
{
    const FilaNueva caso = GetParam();
    const int modelo = idModelo();
    mostrarLineas(operaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    const int filas = grid->model()->rowCount();
    ASSERT_EQ(filas, 2);
    ASSERT_EQ(lineasGuardadas(modelo), 2);
    clic(grid->viewport(), grid->visualRect(grid->model()->index(filas - 1, 5)).center());
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Insert);
    ASSERT_EQ(grid->model()->rowCount(), filas + 1);
    if (caso.tecleada) {
        TqvDBEdit *editor =
            empresa349::teclearCelda(*grid, filas, columna(grid, "NOMBRE_RAZONSOC_OPE_INTRA_349"), QStringLiteral("NUEVO"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    if (caso.salida)
        salir(*caso.salida);
    else
        QTest::keyClick(grid, Qt::Key_Up);
    QCoreApplication::processEvents();

    const int esperadas = caso.tecleada ? 3 : 2;
    EXPECT_EQ(lineasGuardadas(modelo), esperadas);
    EXPECT_EQ(guardado(modelo, "NUM_TOTAL_OPER_INTRA_349").toInt(), esperadas);
    if (caso.salida != Salida::Cierre && caso.salida != Salida::NuevaLiquidacion) {
        EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    }
    if (!caso.salida) {
        EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Browse);
        EXPECT_EQ(grid->model()->rowCount(), esperadas);
    }
    const FicheroModelo349 f = fichero(modelo);
    EXPECT_EQ(f.Registros.size(), 1 + esperadas + 1) << "the declarant, the operators and the rectification";
    EXPECT_FALSE(f.Incidencias.join('\n').contains(QStringLiteral("Registro en Blanco")))
        << f.Incidencias.join('\n').toStdString();
}

std::vector<FilaNueva> casosFilaNueva()
{
    std::vector<FilaNueva> casos;
    for (bool tecleada : {false, true}) {
        casos.push_back({"Arriba", std::nullopt, tecleada});
        for (Salida s : salidas)
            casos.push_back({nombre(s), s, tecleada});
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Salidas, FilaAnadidaConAbajo, testing::ValuesIn(casosFilaNueva()),
                         [](const testing::TestParamInfo<FilaNueva> &info) {
                             return std::string(info.param.tecleada ? "Tecleada" : "Intacta") + info.param.nombre;
                         });

// The sheet's tab taken while the new row is untouched drops it too; the
// confirmation of the return files no blank operator.
TEST_F(SalidaModelo349, AnUntouchedRowIsDroppedByTheSheetTabAndTheConfirmation)
{
    const int modelo = idModelo();
    for (bool confirmar : {false, true}) {
        mostrarLineas(operaciones);
        TqvDBGrid *grid = ventana->qvDBGridResumen;
        clic(grid->viewport(), grid->visualRect(grid->model()->index(grid->model()->rowCount() - 1, 5)).center());
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Insert);
        if (confirmar) {
            empresa.dialogos.queueAnswer(0);
            clic(ventana->qvBotonConfirmarDeclaracion, ventana->qvBotonConfirmarDeclaracion->rect().center());
        } else {
            QTabBar *pestanas = ventana->PageControlModelo349->tabBar();
            clic(pestanas, pestanas->tabRect(ventana->PageControlModelo349->indexOf(ventana->TabSheetDeclaracion)).center());
        }
        EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Browse);
        EXPECT_EQ(lineasGuardadas(modelo), 2) << (confirmar ? "confirmation" : "sheet tab");
        EXPECT_EQ(grid->model()->rowCount(), 2);
    }
}

} // namespace
