// Two programs on one company, each with its own connection and data
// module: a record that one of them stored after the other read it is not
// written over unasked by the other's later post. That post writes nothing
// until the user chooses: stored over the other's change, kept typing, or
// dropped, the other program then showing the row as stored, so that its
// next post goes through. Over every editable table
// kind: the 349 header and both kinds of line, a template and a saved filter.
#include "borrador_1t_349.h"
#include "empresa_modelo349.h"
#include "support/Invariantes349.h"

#include "app/GuardaEventos.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvIBDataSet.h"
#include "modelo349/CargaModelo349.h"
#include "modelo349/Modelo349.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using empresa349::EmpresaModelo349;

// Beside the draft 1T return: a template with a document and no remarks
// (key 50), a listing template alike (key 51); a public saved filter of the
// user (key 60).
const char *const filas[] = {
    "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, GENERADOR, TIPOFORMULARIO, FECHAALTA, "
    "ID_USUARIOALTA) VALUES (50, 'FACTURA', 'documento de la plantilla', 1, 2, '2016-04-10 10:20:30', 7)",
    "INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, GENERADOR, TIPOLISTADO, FECHAALTA, ID_USUARIOALTA) "
    "VALUES (51, 'MAESTRO', 'documento del listado', 1, 100, '2016-04-10 10:20:30', 7)",
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, CLAUSULAWHERE, PRIVADO, "
    "FECHAALTA, USUARIOALTA) VALUES (60, 'ITALIA', 'qModelo349', 'CODIGO_PAIS_349 = ''IT''', 0, "
    "'2016-04-10 10:20:30', 7)",
};

// One program: its own connection and data module, as the user 7.
struct Programa {
    explicit Programa(const EmpresaModelo349 &empresa)
    {
        empresa.db.open(sesion.BaseDatos);
        datos.setSesion(sesion);
        datos.setUsuarioActivo(7);
    }
    TDatosSesion sesion;
    TDatos datos;
};

void abrirEn(TqvIBDataSet &t, const char *clave, int id)
{
    t.close();
    t.open();
    ASSERT_TRUE(t.locate(QLatin1String(clave), id));
}

// An editable table of the program, one row of it, and the columns that the
// two programs change.
struct Caso {
    const char *nombre;
    std::function<TqvIBDataSet &(TDatos &)> tabla;
    const char *sqlTabla;
    const char *clave;
    int id;
    const char *campoPrimero; // changed and stored by the first program
    QVariant valorPrimero;
    const char *campoSegundo; // then changed by the second, which read the row before
    QVariant valorSegundo;
    QVariant otroValorSegundo;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

TqvIBDataSet &cabecera(TDatos &d)
{
    abrirEn(d.tModelo349, "IDMODELO_349", 1);
    return d.tModelo349;
}

TqvIBDataSet &lineas(TDatos &d, TqvIBDataSet &t, const char *clave)
{
    cabecera(d);
    d.AbrirLineasModelo349();
    EXPECT_TRUE(t.locate(QLatin1String(clave), 1));
    return t;
}

const Caso casos[] = {
    {"cabecera", cabecera, "MODELO_349", "IDMODELO_349", 1, "TELEFONO_CONTACTO_349", QStringLiteral("609000001"),
     "PERSONA_CONTACTO_349", QStringLiteral("OTRA PERSONA"), QStringLiteral("TERCERA PERSONA")},
    {"operadores",
     [](TDatos &d) -> TqvIBDataSet & {
         return lineas(d, d.tOpeIntracomunitarias349, "IDOPE_INTRACOMUNITARIAS_MOD_349");
     },
     "OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349", 1, "BASE_IMPONIBLE_349", 11111.0,
     "NOMBRE_RAZONSOC_OPE_INTRA_349", QStringLiteral("GAMMA ITALIA SRL"), QStringLiteral("GAMMA SPA")},
    {"rectificaciones",
     [](TDatos &d) -> TqvIBDataSet & {
         return lineas(d, d.tRectificacionesAnteriores349, "IDRECTIFICA_PERI_ANTE_MOD_349");
     },
     "RECTIFICA_PERI_ANTE_MOD_349", "IDRECTIFICA_PERI_ANTE_MOD_349", 1, "RECT_BASEIMPONIBLE_ANTERIOR_349", 275.5,
     "NOMBRE_RAZONSOC_OPE_INTRA_349", QStringLiteral("ALPHA FRANCE"), QStringLiteral("ALPHA SA")},
    {"plantilla",
     [](TDatos &d) -> TqvIBDataSet & {
         abrirEn(d.tFormularios, "IDFORMULARIOS", 50);
         return d.tFormularios;
     },
     "FORMULARIOS", "IDFORMULARIOS", 50, "NOMBRE", QStringLiteral("FACTURA NUEVA"), "OBSERVACIONES",
     QStringLiteral("REVISADA"), QStringLiteral("REVISADA DOS VECES")},
    {"documento",
     [](TDatos &d) -> TqvIBDataSet & {
         abrirEn(d.tFormularios, "IDFORMULARIOS", 50);
         return d.tFormularios;
     },
     "FORMULARIOS", "IDFORMULARIOS", 50, "OBSERVACIONES", QStringLiteral("NOTAS DE A"), "FORMULARIO",
     QByteArray("documento de B"), QByteArray("documento de B, segundo")},
    {"listado",
     [](TDatos &d) -> TqvIBDataSet & {
         abrirEn(d.tListados, "IDLISTADOS", 51);
         return d.tListados;
     },
     "LISTADOS", "IDLISTADOS", 51, "OBSERVACIONES", QStringLiteral("NOTAS DE A"), "LISTADO",
     QByteArray("documento de B"), QByteArray("documento de B, segundo")},
    {"filtro",
     [](TDatos &d) -> TqvIBDataSet & {
         abrirEn(d.tFiltrosBusquedas, "IDFILTROSBUSQUEDAS", 60);
         return d.tFiltrosBusquedas;
     },
     "FILTROSBUSQUEDAS", "IDFILTROSBUSQUEDAS", 60, "CLAUSULAWHERE", QStringLiteral("CODIGO_PAIS_349 = 'FR'"),
     "NOMBREFILTRO", QStringLiteral("ITALIANOS"), QStringLiteral("SOLO ITALIA")},
};

class DosProgramas : public testing::Test {
protected:
    DosProgramas()
        : empresa(std::vector<empresa349::Factura>{},
                  empresa349::conFilas(filas, empresa349::conFilas(empresa349::FilasBorrador1T)))
    {
        UsuarioActivo = 7;
        InstalarGuardaEventos();
    }
    ~DosProgramas() override { ui::setExceptionReporter({}); }

    void SetUp() override { invariantes.Inicio(consulta()); }
    // Whatever the two programs did, the returns stay whole.
    void TearDown() override { invariantes.Comprobar(consulta()); }

    // Every select of one check on one connection of its own.
    Invariantes349::Filas consulta() const { return empresa.db.reader(); }

    // A column of a row as another connection reads it.
    QString guardado(const char *tabla, const char *clave, int id, const char *campo) const
    {
        return empresa
            .filas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                       .arg(QLatin1String(campo), QLatin1String(tabla), QLatin1String(clave))
                       .arg(id))
            .value(0)
            .value(0)
            .toString();
    }

    // A change posted as a window posts it: an error reaches the notices.
    static void cambiar(TqvIBDataSet &t, const char *campo, const QVariant &valor)
    {
        ui::guardEvent([&] {
            t.edit();
            t.fieldByName(QLatin1String(campo)).setValue(valor);
            t.post();
        });
    }

    // The questions over a row another user changed asked since the last
    // look (and nothing else said of it).
    int avisosRegistroCambiado() { return preguntas(QStringLiteral("Otro usuario ha cambiado este registro después de que esta ventana lo leyera.")); }

    // The questions over a row another user deleted since the last look.
    int avisosRegistroBorrado() { return preguntas(QStringLiteral("Otro usuario ha borrado este registro después de que esta ventana lo leyera.")); }

    int preguntas(const QString &inicio)
    {
        int n = 0;
        for (const ui::DialogRequest &r : empresa.dialogos.shown()) {
            const bool pregunta = r.kind == QStringLiteral("RegistroCambiado") && r.text.startsWith(inicio);
            n += pregunta ? 1 : 0;
            EXPECT_TRUE(pregunta || !(r.text + r.details).contains(QStringLiteral("Otro usuario ha")))
                << (r.text + r.details).toStdString();
        }
        empresa.dialogos.clear();
        return n;
    }

    // Another connection takes the row for writing at once (and lets it go,
    // changing nothing): nothing of a refused or abandoned write still holds
    // it. The return's header, which every write of the return locks until
    // it ends, is left to the tests of those writes.
    void otraConexionEscribe(const char *tabla, const char *clave, int id, const char *campo)
    {
        if (QLatin1String(tabla) == QLatin1String("MODELO_349"))
            return;
        SCOPED_TRACE("another connection takes the row");
        EXPECT_EQ(empresa
                      .filas(QStringLiteral("SELECT %2 FROM %1 WHERE %3 = %4 WITH LOCK")
                                 .arg(QLatin1String(tabla), QLatin1String(campo), QLatin1String(clave))
                                 .arg(id))
                      .size(),
                  1);
    }

    // A stale change dropped when asked, as the notice of it used to drop it.
    void cambiarYDescartar(TqvIBDataSet &t, const char *campo, const QVariant &valor)
    {
        empresa.dialogos.queueAnswer(TqvIBDataSet::Descartar);
        cambiar(t, campo, valor);
    }

    EmpresaModelo349 empresa;
    Invariantes349 invariantes;
};

class RegistroCambiado : public DosProgramas, public testing::WithParamInterface<Caso> {
protected:
    QString guardado(const char *campo) const
    {
        const Caso &c = GetParam();
        return DosProgramas::guardado(c.sqlTabla, c.clave, c.id, campo);
    }
};

TEST_P(RegistroCambiado, TheLaterStalePostWritesNothingIsToldAndTheRowIsReadAgain)
{
    const Caso &c = GetParam();
    Programa a(empresa);
    Programa b(empresa);
    TqvIBDataSet &ta = c.tabla(a.datos);
    TqvIBDataSet &tb = c.tabla(b.datos);
    const QString antes = guardado(c.campoSegundo);

    cambiar(ta, c.campoPrimero, c.valorPrimero);
    ASSERT_EQ(ta.state(), ds::DataSetState::Browse);
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());
    EXPECT_EQ(avisosRegistroCambiado(), 0);

    // The second program still holds the row as it read it before.
    cambiarYDescartar(tb, c.campoSegundo, c.valorSegundo);
    EXPECT_EQ(avisosRegistroCambiado(), 1);
    otraConexionEscribe(c.sqlTabla, c.clave, c.id, c.campoPrimero);
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());
    EXPECT_EQ(guardado(c.campoSegundo), antes);
    EXPECT_EQ(tb.state(), ds::DataSetState::Browse);
    EXPECT_EQ(tb.fieldByName(QLatin1String(c.campoPrimero)).value().toString(), c.valorPrimero.toString());
    EXPECT_EQ(tb.fieldByName(QLatin1String(c.campoSegundo)).value().toString(), antes);

    // Shown the row as stored, the second program's change goes through, and
    // so does its next one: each post compares with what the last stored.
    cambiar(tb, c.campoSegundo, c.valorSegundo);
    cambiar(tb, c.campoSegundo, c.otroValorSegundo);
    EXPECT_EQ(avisosRegistroCambiado(), 0);
    EXPECT_EQ(guardado(c.campoSegundo), c.otroValorSegundo.toString());
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());

    // Now the first program's copy is the stale one: posting the value it
    // already stored is no change of its user's, so nothing is asked and it
    // shows the row as stored.
    cambiar(ta, c.campoPrimero, c.valorPrimero);
    EXPECT_EQ(avisosRegistroCambiado(), 0);
    EXPECT_EQ(ta.state(), ds::DataSetState::Browse);
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());
    EXPECT_EQ(guardado(c.campoSegundo), c.otroValorSegundo.toString());
    EXPECT_EQ(ta.fieldByName(QLatin1String(c.campoSegundo)).value().toString(), c.otroValorSegundo.toString());
}

// Asked, the second program may store its version over the first's (what
// it changed goes over the row as stored now: the first's change of another
// field stays), or keep typing: nothing stored, the row still in edit with
// what it typed, until it decides.
TEST_P(RegistroCambiado, TheLaterStalePostStoresOverTheOtherOrKeepsTheTypingAsTheUserChooses)
{
    const Caso &c = GetParam();
    Programa a(empresa);
    Programa b(empresa);
    TqvIBDataSet &ta = c.tabla(a.datos);
    TqvIBDataSet &tb = c.tabla(b.datos);
    const QString primeroAntes = guardado(c.campoPrimero);
    cambiar(ta, c.campoPrimero, c.valorPrimero);
    ASSERT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());
    avisosRegistroCambiado();

    empresa.dialogos.queueAnswer(TqvIBDataSet::SeguirEditando);
    cambiar(tb, c.campoSegundo, c.valorSegundo);
    EXPECT_EQ(avisosRegistroCambiado(), 1);
    EXPECT_EQ(tb.state(), ds::DataSetState::Edit);
    EXPECT_EQ(tb.fieldByName(QLatin1String(c.campoSegundo)).value().toString(), c.valorSegundo.toString());
    otraConexionEscribe(c.sqlTabla, c.clave, c.id, c.campoPrimero);
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());

    empresa.dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    ui::guardEvent([&] { tb.post(); });
    EXPECT_EQ(avisosRegistroCambiado(), 1);
    EXPECT_EQ(tb.state(), ds::DataSetState::Browse);
    EXPECT_EQ(guardado(c.campoSegundo), c.valorSegundo.toString());
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString()) << "was " << primeroAntes.toStdString();
    EXPECT_EQ(tb.fieldByName(QLatin1String(c.campoPrimero)).value().toString(), c.valorPrimero.toString());

    // Stored over, its next change compares with what it stored.
    cambiar(tb, c.campoSegundo, c.otroValorSegundo);
    EXPECT_EQ(avisosRegistroCambiado(), 0);
    EXPECT_EQ(guardado(c.campoSegundo), c.otroValorSegundo.toString());
}

// Both programs changed the same field: the question names it by its
// caption, and storing over replaces the first's value of that field alone.
TEST_P(RegistroCambiado, BothChangedTheSameFieldTheQuestionNamesItAndStoringOverKeepsTheRest)
{
    const Caso &c = GetParam();
    Programa a(empresa);
    Programa b(empresa);
    TqvIBDataSet &ta = c.tabla(a.datos);
    TqvIBDataSet &tb = c.tabla(b.datos);
    ui::guardEvent([&] {
        ta.edit();
        ta.fieldByName(QLatin1String(c.campoPrimero)).setValue(c.valorPrimero);
        ta.fieldByName(QLatin1String(c.campoSegundo)).setValue(c.otroValorSegundo);
        ta.post();
    });
    ASSERT_EQ(guardado(c.campoSegundo), c.otroValorSegundo.toString());
    avisosRegistroCambiado();

    empresa.dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    cambiar(tb, c.campoSegundo, c.valorSegundo);
    const QString etiqueta = tb.fieldByName(QLatin1String(c.campoSegundo)).displayLabel();
    ASSERT_FALSE(empresa.dialogos.shown().empty());
    const QString pregunta = empresa.dialogos.shown().front().text;
    EXPECT_TRUE(pregunta.contains(QStringLiteral("Los dos han cambiado «%1»").arg(etiqueta))) << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains(QLatin1String(c.campoPrimero))) << pregunta.toStdString();
    EXPECT_EQ(avisosRegistroCambiado(), 1);
    EXPECT_EQ(guardado(c.campoSegundo), c.valorSegundo.toString());
    EXPECT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());
}

// While one program's question waits for its user (another user's change,
// or the commit question of a template or filter), nothing of its post is
// written and no lock is held: the other program stores into the same row
// at once. The answer is then written over the row as it is stored then,
// asked again because it changed once more.
TEST_P(RegistroCambiado, AnotherUserStoresAtOnceWhileAQuestionWaits)
{
    const Caso &c = GetParam();
    Programa a(empresa);
    Programa b(empresa);
    TqvIBDataSet &ta = c.tabla(a.datos);
    TqvIBDataSet &tb = c.tabla(b.datos);
    const QString primeroAntes = guardado(c.campoPrimero);
    cambiar(ta, c.campoPrimero, c.valorPrimero);
    ASSERT_EQ(guardado(c.campoPrimero), c.valorPrimero.toString());
    empresa.dialogos.clear();

    bool preguntado = false;
    QStringList dichosAlOtro;
    empresa.dialogos.queueAction([&](const ui::DialogRequest &r) {
        preguntado = r.kind == QStringLiteral("RegistroCambiado");
        // The other program, as the first user, stores again meanwhile.
        const size_t antes = empresa.dialogos.shown().size();
        cambiar(ta, c.campoPrimero, primeroAntes);
        for (size_t i = antes; i < empresa.dialogos.shown().size(); ++i)
            if (empresa.dialogos.shown()[i].kind != QStringLiteral("ConfirmarProceso"))
                dichosAlOtro << empresa.dialogos.shown()[i].text + empresa.dialogos.shown()[i].details;
        EXPECT_EQ(ta.state(), ds::DataSetState::Browse);
        EXPECT_EQ(guardado(c.campoPrimero), primeroAntes);
        return int(TqvIBDataSet::GuardarEncima);
    });
    cambiar(tb, c.campoSegundo, c.valorSegundo);
    EXPECT_TRUE(preguntado);
    EXPECT_TRUE(dichosAlOtro.isEmpty()) << dichosAlOtro.join(QLatin1Char('|')).toStdString();
    // Stored over the row as the other left it, once asked again.
    EXPECT_EQ(tb.state(), ds::DataSetState::Browse);
    EXPECT_EQ(guardado(c.campoSegundo), c.valorSegundo.toString());
    EXPECT_EQ(guardado(c.campoPrimero), primeroAntes);
    EXPECT_EQ(avisosRegistroCambiado(), 2);
}

// The commit question of a template waits with nothing written: the other
// user's store into the template goes through at once; answered Yes, the
// write meets that change and asks about it.
TEST_F(DosProgramas, AnotherUserStoresATemplateAtOnceWhileItsCommitQuestionWaits)
{
    Programa a(empresa);
    Programa b(empresa);
    abrirEn(a.datos.tFormularios, "IDFORMULARIOS", 50);
    abrirEn(b.datos.tFormularios, "IDFORMULARIOS", 50);
    QStringList dichosAlOtro;
    QString pregunta;
    empresa.dialogos.queueAction([&](const ui::DialogRequest &r) {
        pregunta = r.text;
        const size_t antes = empresa.dialogos.shown().size();
        cambiar(a.datos.tFormularios, "NOMBRE", QStringLiteral("FACTURA DE A"));
        for (size_t i = antes; i < empresa.dialogos.shown().size(); ++i)
            if (empresa.dialogos.shown()[i].kind != QStringLiteral("ConfirmarProceso"))
                dichosAlOtro << empresa.dialogos.shown()[i].text + empresa.dialogos.shown()[i].details;
        EXPECT_EQ(guardado("FORMULARIOS", "IDFORMULARIOS", 50, "NOMBRE"), QStringLiteral("FACTURA DE A"));
        return int(QDialog::Accepted);
    });
    cambiar(b.datos.tFormularios, "OBSERVACIONES", QStringLiteral("NOTAS DE B"));
    EXPECT_EQ(pregunta, QStringLiteral("¿Confirma los cambios para el Formulario?"));
    EXPECT_TRUE(dichosAlOtro.isEmpty()) << dichosAlOtro.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(avisosRegistroCambiado(), 1);
    EXPECT_EQ(guardado("FORMULARIOS", "IDFORMULARIOS", 50, "NOMBRE"), QStringLiteral("FACTURA DE A"));
    EXPECT_EQ(guardado("FORMULARIOS", "IDFORMULARIOS", 50, "OBSERVACIONES"), QStringLiteral("NOTAS DE B"));
}

// Notes read as an empty text are no notes: a post that stores them as
// none is no change of them. Another user's notes stay when this user's
// change of the name goes over them, and the question does not name them;
// with nothing typed, nothing is asked at all.
TEST_F(DosProgramas, NotesReadAsAnEmptyTextAreNoChangeOfThisUser)
{
    empresa.ejecutar(QStringLiteral("UPDATE FORMULARIOS SET OBSERVACIONES = '' WHERE IDFORMULARIOS = 50"));
    const struct {
        const char *caso;
        const char *nombre; // typed by the second program
        int preguntas;
    } casos[] = {{"name changed", "FACTURA DE B", 1}, {"nothing typed", "FACTURA", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        empresa.ejecutar(
            QStringLiteral("UPDATE FORMULARIOS SET OBSERVACIONES = '', NOMBRE = 'FACTURA' WHERE IDFORMULARIOS = 50"));
        Programa a(empresa);
        Programa b(empresa);
        abrirEn(a.datos.tFormularios, "IDFORMULARIOS", 50);
        abrirEn(b.datos.tFormularios, "IDFORMULARIOS", 50);
        ASSERT_EQ(b.datos.tFormularios.fieldByName(QStringLiteral("OBSERVACIONES")).value().toString(), QString());
        cambiar(a.datos.tFormularios, "OBSERVACIONES", QStringLiteral("NOTAS DE A"));
        empresa.dialogos.clear();

        cambiar(b.datos.tFormularios, "NOMBRE", QString::fromLatin1(c.nombre));
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            EXPECT_FALSE(r.text.contains(QStringLiteral("«Observaciones»"))) << r.text.toStdString();
        EXPECT_EQ(avisosRegistroCambiado(), c.preguntas);
        EXPECT_EQ(b.datos.tFormularios.state(), ds::DataSetState::Browse);
        EXPECT_EQ(guardado("FORMULARIOS", "IDFORMULARIOS", 50, "OBSERVACIONES"), QStringLiteral("NOTAS DE A"));
        EXPECT_EQ(guardado("FORMULARIOS", "IDFORMULARIOS", 50, "NOMBRE"), QString::fromLatin1(c.nombre));
        EXPECT_EQ(b.datos.tFormularios.fieldByName(QStringLiteral("OBSERVACIONES")).asString(),
                  QStringLiteral("NOTAS DE A"));
    }
}

INSTANTIATE_TEST_SUITE_P(TablasEditables, RegistroCambiado, testing::ValuesIn(casos),
                         [](const testing::TestParamInfo<Caso> &info) { return info.param.nombre; });

TEST_F(DosProgramas, ALineDeletedByAnotherProgramIsNotStoredAgainAndLeavesTheGrid)
{
    Programa a(empresa);
    Programa b(empresa);
    TqvIBDataSet &ta = lineas(a.datos, a.datos.tOpeIntracomunitarias349, "IDOPE_INTRACOMUNITARIAS_MOD_349");
    TqvIBDataSet &tb = lineas(b.datos, b.datos.tOpeIntracomunitarias349, "IDOPE_INTRACOMUNITARIAS_MOD_349");
    const auto lineasGuardadas = [this] {
        return empresa.filas(QStringLiteral("SELECT COUNT(*) FROM OPE_INTRACOMUNITARIAS_MOD_349")).value(0).value(0);
    };
    ui::guardEvent([&] { ta.remove(); });
    ASSERT_EQ(lineasGuardadas(), 1);

    cambiarYDescartar(tb, "BASE_IMPONIBLE_349", 5.0);
    EXPECT_EQ(avisosRegistroBorrado(), 1);
    EXPECT_EQ(lineasGuardadas(), 1);
    EXPECT_EQ(tb.state(), ds::DataSetState::Browse);
    EXPECT_EQ(tb.recordCount(), 1);
    EXPECT_FALSE(tb.locate(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349"), 1));
}

TEST_F(DosProgramas, AFilterOfAnotherUserIsStillRefusedAsSuchNotAsChanged)
{
    UsuarioActivo = 8;
    Programa b(empresa);
    b.datos.setUsuarioActivo(8);
    abrirEn(b.datos.tFiltrosBusquedas, "IDFILTROSBUSQUEDAS", 60);
    cambiar(b.datos.tFiltrosBusquedas, "NOMBREFILTRO", QStringLiteral("DE OTRO"));
    QStringList textos;
    for (const ui::DialogRequest &r : empresa.dialogos.shown())
        textos << r.text + r.details;
    EXPECT_TRUE(textos.join(QLatin1Char('|')).contains(QStringLiteral("este usuario no puede cambiarlo")))
        << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(avisosRegistroCambiado(), 0);
    EXPECT_EQ(guardado("FILTROSBUSQUEDAS", "IDFILTROSBUSQUEDAS", 60, "NOMBREFILTRO"), QStringLiteral("ITALIA"));
}

TEST_F(DosProgramas, TheTotalsTheProgramPutsInTheHeaderGoOverTheHeaderAsStoredNow)
{
    Programa a(empresa);
    Programa b(empresa);
    cabecera(b.datos);
    TqvIBDataSet &ta = lineas(a.datos, a.datos.tOpeIntracomunitarias349, "IDOPE_INTRACOMUNITARIAS_MOD_349");
    cambiar(ta, "BASE_IMPONIBLE_349", 11111.0);
    cambiar(a.datos.tModelo349, "TELEFONO_CONTACTO_349", QStringLiteral("609000001"));

    // The other program's lines change the totals, which it puts in a
    // header it read before: that is no change of the header to refuse.
    TqvIBDataSet &tb = b.datos.tOpeIntracomunitarias349;
    b.datos.AbrirLineasModelo349();
    ASSERT_TRUE(tb.locate(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349"), 2));
    cambiar(tb, "BASE_IMPONIBLE_349", 200.0);
    ui::guardEvent([&] {
        CargaModelo349 carga(b.datos);
        carga.GuardarTotales(false, carga.ContarLineas(false));
    });
    EXPECT_EQ(avisosRegistroCambiado(), 0);
    EXPECT_EQ(guardado("MODELO_349", "IDMODELO_349", 1, "IMPORTE_OPER_INTRA_349"), QStringLiteral("11311"));
    EXPECT_EQ(guardado("MODELO_349", "IDMODELO_349", 1, "TELEFONO_CONTACTO_349"), QStringLiteral("609000001"));
}

// A time stored to the ten-thousandth of a second (by another tool) reads
// to the millisecond, so the row is never found as read: the post fails
// and says nothing was stored, rather than pass for done.
TEST_F(DosProgramas, ARowThatCannotBeFoundAsReadIsNeverTakenForStored)
{
    empresa.ejecutar(QStringLiteral("UPDATE OPE_INTRACOMUNITARIAS_MOD_349 SET FECHAALTA_349 = "
                                    "'2016-04-10 10:00:00.1234' WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1"));
    Programa a(empresa);
    TqvIBDataSet &ta = lineas(a.datos, a.datos.tOpeIntracomunitarias349, "IDOPE_INTRACOMUNITARIAS_MOD_349");
    cambiar(ta, "BASE_IMPONIBLE_349", 11111.0);
    QStringList textos;
    for (const ui::DialogRequest &r : empresa.dialogos.shown())
        textos << r.text + r.details;
    EXPECT_TRUE(textos.join(QLatin1Char('|')).contains(QStringLiteral("no se ha guardado nada")))
        << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(guardado("OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349", 1, "BASE_IMPONIBLE_349"),
              QStringLiteral("32000"));
}

// The Modelo 349 window of each program on the same return, typed into
// with the user's keys.
class DosVentanas : public DosProgramas {
protected:
    DosVentanas() : b(empresa), ventanaA(empresa.datos), ventanaB(b.datos)
    {
        for (TFormMantenimientoModelo349 *v : {&ventanaA, &ventanaB}) {
            v->resize(1100, 800);
            v->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
        }
        for (TDatos *d : {&empresa.datos, &b.datos})
            EXPECT_TRUE(d->tModelo349.locate(QStringLiteral("IDMODELO_349"), 1));
        for (TFormMantenimientoModelo349 *v : {&ventanaA, &ventanaB})
            v->PageControlModelo349->setCurrentWidget(v->TabSheetOperaciones);
    }

    // A cell of the first line (IT) typed into in that window, then Tab and
    // Down, as the user leaves a line.
    void teclear(TFormMantenimientoModelo349 &v, const char *campo, const QString &texto)
    {
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        TqvDBGrid &rejilla = *v.qvDBGridResumen;
        TqvDBEdit *editor =
            empresa349::teclearCelda(rejilla, 0, empresa349::columna(rejilla, QLatin1String(campo)), texto);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }

    QString celda(TFormMantenimientoModelo349 &v, const char *campo)
    {
        TqvDBGrid &rejilla = *v.qvDBGridResumen;
        return rejilla.model()->index(0, empresa349::columna(rejilla, QLatin1String(campo))).data().toString();
    }

    QString lineaIT(const char *campo) const
    {
        return guardado("OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349", 1, campo);
    }

    Programa b;
    TFormMantenimientoModelo349 ventanaA;
    TFormMantenimientoModelo349 ventanaB;
};

TEST_F(DosVentanas, TheLaterWindowsStaleLineIsToldAndTheEarlierBaseStays)
{
    ASSERT_EQ(celda(ventanaB, "BASE_IMPONIBLE_349"), QStringLiteral("32.000,00"));
    teclear(ventanaA, "BASE_IMPONIBLE_349", QStringLiteral("11111"));
    EXPECT_EQ(lineaIT("BASE_IMPONIBLE_349"), QStringLiteral("11111"));
    EXPECT_EQ(avisosRegistroCambiado(), 0);

    // The second window read the line before: asked, its account name is
    // dropped, not stored, and it shows the line as stored.
    const QString cuenta = lineaIT("NOMBRECUENTA");
    empresa.dialogos.queueAnswer(TqvIBDataSet::Descartar);
    teclear(ventanaB, "NOMBRECUENTA", QStringLiteral("CUENTA DE B"));
    EXPECT_EQ(avisosRegistroCambiado(), 1);
    EXPECT_EQ(lineaIT("BASE_IMPONIBLE_349"), QStringLiteral("11111"));
    EXPECT_EQ(lineaIT("NOMBRECUENTA"), cuenta);
    EXPECT_EQ(celda(ventanaB, "BASE_IMPONIBLE_349"), QStringLiteral("11.111,00"));
    EXPECT_EQ(b.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Browse);

    // Typed again over the line as stored, it is.
    teclear(ventanaB, "NOMBRECUENTA", QStringLiteral("CUENTA DE B"));
    EXPECT_EQ(avisosRegistroCambiado(), 0);
    EXPECT_EQ(lineaIT("NOMBRECUENTA"), QStringLiteral("CUENTA DE B"));
    EXPECT_EQ(lineaIT("BASE_IMPONIBLE_349"), QStringLiteral("11111"));
}

// The same line in both windows: the first stores a cell, the second then
// types one (another, or the same) and leaves the line. Each answer to the
// question: stored over (only what the second typed goes over the line as
// stored now), dropped, or gone on editing and then stored over; after each
// refusal another connection writes the line at once.
struct CasoLinea {
    const char *nombre;
    const char *campoA;
    const char *textoA;
    const char *guardadoA; // as the column stores it
    const char *campoB;
    QList<int> respuestas;
    bool guardaB;
};

void PrintTo(const CasoLinea &c, std::ostream *os)
{
    *os << c.nombre;
}

class LineaEnDosVentanas : public DosVentanas, public testing::WithParamInterface<CasoLinea> {};

TEST_P(LineaEnDosVentanas, OnlyWhatTheLaterWindowTypedGoesOverTheLineAsStored)
{
    const CasoLinea &c = GetParam();
    const bool mismoCampo = QLatin1String(c.campoA) == QLatin1String(c.campoB);
    const QString nombreAntes = lineaIT("NOMBRE_RAZONSOC_OPE_INTRA_349");
    teclear(ventanaA, c.campoA, QString::fromUtf8(c.textoA));
    ASSERT_EQ(lineaIT(c.campoA), QString::fromUtf8(c.guardadoA));
    avisosRegistroCambiado();

    QStringList preguntas;
    for (int respuesta : c.respuestas) {
        empresa.dialogos.queueAction([&preguntas, respuesta](const ui::DialogRequest &r) {
            preguntas << r.text;
            return respuesta;
        });
        if (respuesta == TqvIBDataSet::SeguirEditando)
            break;
    }
    teclear(ventanaB, c.campoB, QStringLiteral("GAMMA DE B"));
    TqvIBDataSet &lineasB = b.datos.tOpeIntracomunitarias349;
    if (c.respuestas.first() != TqvIBDataSet::GuardarEncima) {
        otraConexionEscribe("OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349", 1, c.campoA);
        EXPECT_EQ(lineaIT("NOMBRE_RAZONSOC_OPE_INTRA_349"), mismoCampo ? QString::fromUtf8(c.guardadoA) : nombreAntes);
    }
    if (c.respuestas.first() == TqvIBDataSet::SeguirEditando) {
        // Still typed in the second window; leaving the line asks again.
        EXPECT_EQ(lineasB.state(), ds::DataSetState::Edit);
        EXPECT_EQ(lineasB.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).asString(),
                  QStringLiteral("GAMMA DE B"));
        empresa.dialogos.queueAction([&preguntas, &c](const ui::DialogRequest &r) {
            preguntas << r.text;
            return c.respuestas.last();
        });
        ventanaB.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventanaB));
        QTest::keyClick(ventanaB.qvDBGridResumen, Qt::Key_Down);
    }
    ASSERT_EQ(preguntas.size(), c.respuestas.size()) << empresa.dialogos.kinds().join(' ').toStdString();
    const QString etiqueta = lineasB.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).displayLabel();
    for (const QString &p : preguntas) {
        EXPECT_TRUE(p.startsWith(QStringLiteral("Otro usuario ha cambiado este registro"))) << p.toStdString();
        EXPECT_EQ(p.contains(QStringLiteral("Los dos han cambiado «%1»").arg(etiqueta)), mismoCampo) << p.toStdString();
    }
    EXPECT_EQ(lineasB.state(), ds::DataSetState::Browse);
    EXPECT_EQ(lineaIT("NOMBRE_RAZONSOC_OPE_INTRA_349"),
              c.guardaB ? QStringLiteral("GAMMA DE B") : mismoCampo ? QString::fromUtf8(c.guardadoA) : nombreAntes);
    // The first window's cell stays stored unless the second typed that one.
    if (!mismoCampo)
        EXPECT_EQ(lineaIT(c.campoA), QString::fromUtf8(c.guardadoA));
    // The second window shows the line as stored.
    EXPECT_EQ(celda(ventanaB, "NOMBRE_RAZONSOC_OPE_INTRA_349"), lineaIT("NOMBRE_RAZONSOC_OPE_INTRA_349"));
    otraConexionEscribe("OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349", 1, c.campoA);
}

const CasoLinea casosLinea[] = {
    {"base_encima", "BASE_IMPONIBLE_349", "7000", "7000", "NOMBRE_RAZONSOC_OPE_INTRA_349",
     {TqvIBDataSet::GuardarEncima}, true},
    {"base_descartar", "BASE_IMPONIBLE_349", "7000", "7000", "NOMBRE_RAZONSOC_OPE_INTRA_349",
     {TqvIBDataSet::Descartar}, false},
    {"base_seguir_encima", "BASE_IMPONIBLE_349", "7000", "7000", "NOMBRE_RAZONSOC_OPE_INTRA_349",
     {TqvIBDataSet::SeguirEditando, TqvIBDataSet::GuardarEncima}, true},
    {"nombre_encima", "NOMBRE_RAZONSOC_OPE_INTRA_349", "GAMMA DE A", "GAMMA DE A", "NOMBRE_RAZONSOC_OPE_INTRA_349",
     {TqvIBDataSet::GuardarEncima}, true},
    {"nombre_descartar", "NOMBRE_RAZONSOC_OPE_INTRA_349", "GAMMA DE A", "GAMMA DE A",
     "NOMBRE_RAZONSOC_OPE_INTRA_349", {TqvIBDataSet::Descartar}, false},
    {"nombre_seguir_encima", "NOMBRE_RAZONSOC_OPE_INTRA_349", "GAMMA DE A", "GAMMA DE A",
     "NOMBRE_RAZONSOC_OPE_INTRA_349", {TqvIBDataSet::SeguirEditando, TqvIBDataSet::GuardarEncima}, true},
};

INSTANTIATE_TEST_SUITE_P(Respuestas, LineaEnDosVentanas, testing::ValuesIn(casosLinea),
                         [](const testing::TestParamInfo<CasoLinea> &info) { return info.param.nombre; });

} // namespace
