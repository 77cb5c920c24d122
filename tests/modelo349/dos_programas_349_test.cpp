// Two programs on one Modelo 349 return.
//
// The first deletes a row (a line)
// or its parent (the whole return) after the second read it, and the second
// then stores what it typed in that row. A return or line is made whole
// only by the work that creates one (the loading links its invoices, the
// header counts its lines), so nothing comes back as typed: a line of a
// deleted return, or the deleted return's header, is told once in the
// program's words, with no question; a deleted line is asked about without
// "Guardarlo de nuevo". Whatever the answer, nothing is stored, nothing of
// the refused write holds the return for the first program, and the
// company's returns stay whole.
#include "borrador_1t_349.h"
#include "empresa_modelo349.h"
#include "otro_programa_349.h"
#include "support/Invariantes349.h"

#include "app/GuardaEventos.h"
#include "components/qvIBDataSet.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/EventGuard.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::OtroPrograma;

enum class Borrado { Fila, Padre };

// A table of the return, what the first program deletes, and the answer
// the second gives if it is asked.
struct Caso {
    const char *nombre;
    const char *dataset;  // the second program's dataset
    const char *tabla;
    const char *clave;
    const char *campo;    // typed by the second program
    QVariant valor;
    Borrado borrado;
    TqvIBDataSet::RespuestaRegistroCambiado respuesta;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

TqvIBDataSet &dataset(TDatos &d, const char *nombre)
{
    for (TqvIBDataSet *t : {&d.tModelo349, &d.tOpeIntracomunitarias349, &d.tRectificacionesAnteriores349})
        if (t->objectName() == QLatin1String(nombre))
            return *t;
    ADD_FAILURE() << nombre;
    return d.tModelo349;
}

// The second program on the return and its row of key 1.
TqvIBDataSet &leer(TDatos &d, const char *nombre, const char *clave)
{
    d.tModelo349.close();
    d.tModelo349.open();
    EXPECT_TRUE(d.tModelo349.locate(QStringLiteral("IDMODELO_349"), 1));
    d.AbrirLineasModelo349();
    TqvIBDataSet &t = dataset(d, nombre);
    EXPECT_TRUE(t.locate(QLatin1String(clave), 1));
    return t;
}

class DosProgramas349 : public testing::Test {
protected:
    DosProgramas349() : empresa(std::vector<empresa349::Factura>{}, empresa349::conFilas(empresa349::FilasBorrador1T))
    {
        InstalarGuardaEventos();
    }
    ~DosProgramas349() override { ui::setExceptionReporter({}); }

    void SetUp() override { invariantes.Inicio(consulta()); }
    // Whatever the two programs did, the returns stay whole.
    void TearDown() override { invariantes.Comprobar(consulta()); }

    // Every select of one check on one connection of its own.
    Invariantes349::Filas consulta() const { return empresa.db.reader(); }

    int contar(const char *tabla) const
    {
        return empresa.filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).value(0).value(0).toInt();
    }

    EmpresaModelo349 empresa;
    Invariantes349 invariantes;
};

class FilaBorrada : public DosProgramas349, public testing::WithParamInterface<Caso> {};

const QString preguntaBorrado = QStringLiteral("Otro usuario ha borrado este registro");

TEST_P(FilaBorrada, NothingComesBackAsTypedAndNothingHoldsTheReturn)
{
    const Caso &c = GetParam();
    OtroPrograma primero(empresa);
    OtroPrograma segundo(empresa);
    TqvIBDataSet &t = leer(segundo.datos, c.dataset, c.clave);

    // The first program deletes the row, or the whole return, as its
    // window does.
    leer(primero.datos, c.dataset, c.clave);
    TqvIBDataSet &borrada =
        c.borrado == Borrado::Padre ? primero.datos.tModelo349 : dataset(primero.datos, c.dataset);
    ui::guardEvent([&] { borrada.remove(); });
    ASSERT_TRUE(empresa.dialogos.shown().empty());
    const int cabeceras = contar("MODELO_349");
    const int filasTabla = contar(c.tabla);

    empresa.dialogos.queueAnswer(c.respuesta);
    ui::guardEvent([&] {
        t.edit();
        t.fieldByName(QLatin1String(c.campo)).setValue(c.valor);
        t.post();
    });

    // Nothing stored: no header without its lines, no line without its
    // return or its invoices.
    EXPECT_EQ(contar("MODELO_349"), cabeceras);
    EXPECT_EQ(contar(c.tabla), filasTabla);
    ASSERT_EQ(empresa.dialogos.shown().size(), 1u);
    const ui::DialogRequest &dicho = empresa.dialogos.shown().front();
    const bool declaracionBorrada = c.borrado == Borrado::Padre || &t == &segundo.datos.tModelo349;
    if (declaracionBorrada) {
        // Told once, in the program's words; no question, and the typing
        // of a return that is gone goes.
        EXPECT_NE(dicho.kind, QStringLiteral("RegistroCambiado"));
        EXPECT_TRUE(dicho.text.contains(QStringLiteral("Otro usuario ha borrado esta declaración")))
            << dicho.text.toStdString();
        EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    } else {
        EXPECT_EQ(dicho.kind, QStringLiteral("RegistroCambiado"));
        EXPECT_TRUE(dicho.text.startsWith(preguntaBorrado)) << dicho.text.toStdString();
        EXPECT_FALSE(dicho.details.contains(QStringLiteral("Guardarlo de nuevo"))) << dicho.details.toStdString();
        EXPECT_TRUE(dicho.details.contains(QStringLiteral("Descartar lo mío")));
        EXPECT_EQ(t.state(), c.respuesta == TqvIBDataSet::Descartar ? ds::DataSetState::Browse
                                                                     : ds::DataSetState::Edit);
    }
    const QString texto = (dicho.text + dicho.details).toLower();
    for (const char *ingles : {"violation", "foreign key", "constraint", "deadlock"})
        EXPECT_FALSE(texto.contains(QLatin1String(ingles))) << texto.toStdString();

    // The refused write holds nothing: the first program stores a line of
    // the same return at once (when the return is still there).
    empresa.dialogos.clear();
    if (!declaracionBorrada) {
        EXPECT_TRUE(primero.GuardaLinea(1, QStringLiteral("CUENTA DEL PRIMERO")));
    }
    if (t.state() != ds::DataSetState::Browse)
        t.cancel();
}

constexpr auto descartar = TqvIBDataSet::Descartar;
constexpr auto seguir = TqvIBDataSet::SeguirEditando;
constexpr auto encima = TqvIBDataSet::GuardarEncima;

const Caso casos[] = {
    {"cabecera_borrada_descartar", "tModelo349", "MODELO_349", "IDMODELO_349", "TELEFONO_CONTACTO_349",
     QStringLiteral("609000001"), Borrado::Fila, descartar},
    {"cabecera_borrada_guardar", "tModelo349", "MODELO_349", "IDMODELO_349", "TELEFONO_CONTACTO_349",
     QStringLiteral("609000001"), Borrado::Fila, encima},
    {"operador_borrado_descartar", "tOpeIntracomunitarias349", "OPE_INTRACOMUNITARIAS_MOD_349",
     "IDOPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349", 7000.0, Borrado::Fila, descartar},
    {"operador_borrado_seguir", "tOpeIntracomunitarias349", "OPE_INTRACOMUNITARIAS_MOD_349",
     "IDOPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349", 7000.0, Borrado::Fila, seguir},
    {"operador_borrado_guardar", "tOpeIntracomunitarias349", "OPE_INTRACOMUNITARIAS_MOD_349",
     "IDOPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349", 7000.0, Borrado::Fila, encima},
    {"operador_sin_declaracion", "tOpeIntracomunitarias349", "OPE_INTRACOMUNITARIAS_MOD_349",
     "IDOPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349", 7000.0, Borrado::Padre, encima},
    {"rectificacion_borrada_descartar", "tRectificacionesAnteriores349", "RECTIFICA_PERI_ANTE_MOD_349",
     "IDRECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_ANTERIOR_349", 275.5, Borrado::Fila, descartar},
    {"rectificacion_borrada_seguir", "tRectificacionesAnteriores349", "RECTIFICA_PERI_ANTE_MOD_349",
     "IDRECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_ANTERIOR_349", 275.5, Borrado::Fila, seguir},
    {"rectificacion_borrada_guardar", "tRectificacionesAnteriores349", "RECTIFICA_PERI_ANTE_MOD_349",
     "IDRECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_ANTERIOR_349", 275.5, Borrado::Fila, encima},
    {"rectificacion_sin_declaracion", "tRectificacionesAnteriores349", "RECTIFICA_PERI_ANTE_MOD_349",
     "IDRECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_ANTERIOR_349", 275.5, Borrado::Padre, descartar},
};

INSTANTIATE_TEST_SUITE_P(TablasModelo349, FilaBorrada, testing::ValuesIn(casos),
                         [](const testing::TestParamInfo<Caso> &info) { return info.param.nombre; });

} // namespace

namespace {

// The account name of operator line 1, as stored.
QString cuentaLinea1(const EmpresaModelo349 &empresa)
{
    return empresa
        .filas(QStringLiteral("SELECT NOMBRECUENTA FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                              "WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1"))
        .value(0)
        .value(0)
        .toString();
}

// A stale line write refused at the user's answer ("Descartar lo mío…", or
// "Seguir editando" with the typing kept on screen) ends its transaction at
// once: the first program stores a line of the same return without waiting
// for the second to write anything else or to close.
TEST_F(DosProgramas349, ARefusedStaleLineHoldsNothingWhateverTheAnswer)
{
    for (const auto respuesta : {TqvIBDataSet::Descartar, TqvIBDataSet::SeguirEditando}) {
        OtroPrograma primero(empresa);
        OtroPrograma segundo(empresa);
        TqvIBDataSet &t = leer(segundo.datos, "tOpeIntracomunitarias349", "IDOPE_INTRACOMUNITARIAS_MOD_349");
        ASSERT_TRUE(primero.GuardaLinea(1, QStringLiteral("PRIMERA %1").arg(int(respuesta))));

        empresa.dialogos.queueAnswer(respuesta);
        ui::guardEvent([&] {
            t.edit();
            t.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).setAsFloat(7000);
            t.post();
        });
        ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("RegistroCambiado")});
        empresa.dialogos.clear();
        EXPECT_EQ(t.state(), respuesta == TqvIBDataSet::Descartar ? ds::DataSetState::Browse
                                                                   : ds::DataSetState::Edit);

        EXPECT_TRUE(primero.GuardaLinea(1, QStringLiteral("SEGUNDA %1").arg(int(respuesta))));
        if (t.state() != ds::DataSetState::Browse)
            t.cancel();
    }
}

// A line refused by the database or the program's checks (a name with a
// character the column cannot keep) holds nothing either: the typing stays
// on screen, and the first program stores a line of the same return at once.
TEST_F(DosProgramas349, ALineRefusedByItsChecksHoldsNothing)
{
    OtroPrograma primero(empresa);
    OtroPrograma segundo(empresa);
    TqvIBDataSet &t = leer(segundo.datos, "tOpeIntracomunitarias349", "IDOPE_INTRACOMUNITARIAS_MOD_349");
    ui::guardEvent([&] {
        t.edit();
        t.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).setAsString(QStringLiteral("GAMMA \u201CSRL\u201D"));
        t.post();
    });
    ASSERT_EQ(empresa.dialogos.shown().size(), 1u);
    EXPECT_EQ(t.state(), ds::DataSetState::Edit);
    empresa.dialogos.clear();
    EXPECT_TRUE(primero.GuardaLinea(1, QStringLiteral("CUENTA DEL PRIMERO")));
    t.cancel();
}

// Another user storing into the same return at this very moment (its
// header's row held): the line is refused, in the program's words, naming
// the return; the typing stays, and the same post goes through once the
// other user's write has ended.
TEST_F(DosProgramas349, ALineIntoAReturnAnotherUserIsStoringIsToldInSpanish)
{
    OtroPrograma segundo(empresa);
    TqvIBDataSet &t = leer(segundo.datos, "tOpeIntracomunitarias349", "IDOPE_INTRACOMUNITARIAS_MOD_349");

    fb::Database otra;
    empresa.db.open(otra);
    fb::Transaction escritura(&otra);
    escritura.params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    escritura.start();
    fb::Statement bloqueo(&otra, &escritura);
    bloqueo.setSql(QStringLiteral("SELECT IDMODELO_349 FROM MODELO_349 WHERE IDMODELO_349 = 1 WITH LOCK"));
    bloqueo.execute();

    ui::guardEvent([&] {
        t.edit();
        t.fieldByName(QStringLiteral("NOMBRECUENTA")).setAsString(QStringLiteral("CUENTA DE B"));
        t.post();
    });
    ASSERT_EQ(empresa.dialogos.shown().size(), 1u);
    const QString texto = empresa.dialogos.shown().front().text + empresa.dialogos.shown().front().details;
    EXPECT_TRUE(texto.contains(QStringLiteral("Otro usuario está guardando en este momento la declaración 1T de 2016")))
        << texto.toStdString();
    for (const char *ingles : {"deadlock", "conflict", "concurrent", "lock"})
        EXPECT_FALSE(texto.toLower().contains(QLatin1String(ingles))) << texto.toStdString();
    EXPECT_EQ(t.state(), ds::DataSetState::Edit);
    EXPECT_NE(cuentaLinea1(empresa), QStringLiteral("CUENTA DE B"));

    escritura.rollback();
    empresa.dialogos.clear();
    ui::guardEvent([&] { t.post(); });
    EXPECT_TRUE(empresa.dialogos.shown().empty());
    EXPECT_EQ(cuentaLinea1(empresa), QStringLiteral("CUENTA DE B"));
}

// The header's counts and totals are those of its stored lines whatever the
// answer: a header stored over another user's change, read before that
// user's lines changed, takes the totals of the lines as stored.
TEST_F(DosProgramas349, AHeaderStoredOverAnotherUsersLinesKeepsTheirTotals)
{
    for (const auto respuesta : {TqvIBDataSet::GuardarEncima, TqvIBDataSet::Descartar}) {
        OtroPrograma primero(empresa);
        OtroPrograma segundo(empresa);
        TqvIBDataSet &cabecera = leer(segundo.datos, "tModelo349", "IDMODELO_349");
        TqvIBDataSet &lineas = leer(primero.datos, "tOpeIntracomunitarias349", "IDOPE_INTRACOMUNITARIAS_MOD_349");
        ui::guardEvent([&] {
            lineas.edit();
            lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).setAsFloat(
                lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat() + 1000);
            lineas.post();
            lineas.append();
            lineas.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349")).setAsInteger(100 + int(respuesta));
            lineas.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).setAsString(QStringLiteral("DE1"));
            lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).setAsFloat(3125.4);
            lineas.post();
        });
        ASSERT_TRUE(empresa.dialogos.shown().empty());

        empresa.dialogos.queueAnswer(respuesta);
        ui::guardEvent([&] {
            cabecera.edit();
            cabecera.fieldByName(QStringLiteral("PERSONA_CONTACTO_349")).setAsString(QStringLiteral("OTRA PERSONA"));
            cabecera.post();
        });
        EXPECT_LE(empresa.dialogos.shown().size(), 1u);
        empresa.dialogos.clear();
        // The invariants' check, at the end, compares them with the lines.
        EXPECT_TRUE(Invariantes349::Incumplidos(consulta()).isEmpty())
            << Invariantes349::Incumplidos(consulta()).join(QLatin1Char('\n')).toStdString();
        if (cabecera.state() != ds::DataSetState::Browse)
            cabecera.cancel();
        EXPECT_EQ(cabecera.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger(),
                  contar("OPE_INTRACOMUNITARIAS_MOD_349"));
    }
}

} // namespace
