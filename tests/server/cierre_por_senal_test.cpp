// The program ended by SIGTERM (a logout, a shutdown) while a line of the
// Modelo 349 window is being typed: the windows close as the user closing
// them would, so the line is stored (after the header, when both were
// typed) and the program ends with exit code 0. A line the database
// refuses (another user holds it) keeps the window open with what was
// typed, and the program running.
#include "empresa_servidor.h"
#include "support/ProgramRun.h"
#include "support/ProgramaHijo.h"
#include "support/ScriptedDialogs.h"

#include "app/DBNavegador.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "platform/system/Termination.h"
#include "platform/system/TerminationSignals.h"
#include "shell/FormPrincipal.h"

#include <QApplication>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

// The child program: the database and the case, separated by "|".
const char *const VariableHijo = "NUBRA_CIERRE_POR_SENAL";

struct Caso {
    const char *nombre;
    bool rectificaciones;  // the line typed is a rectification
    bool validarCabecera;  // the sheet's phone typed and the navigator's post clicked first
    bool bloqueada;        // another user holds the line
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

const Caso casos[] = {
    {"Operaciones", false, false, false},
    {"Rectificaciones", true, false, false},
    {"TrasValidarLaCabecera", false, true, false},
    {"LineaBloqueada", false, false, true},
};

const Caso *casoLlamado(const QString &nombre)
{
    for (const Caso &c : casos)
        if (nombre == QLatin1String(c.nombre))
            return &c;
    return nullptr;
}

const char *tabla(const Caso &c)
{
    return c.rectificaciones ? "RECTIFICA_PERI_ANTE_MOD_349" : "OPE_INTRACOMUNITARIAS_MOD_349";
}

const char *clave(const Caso &c)
{
    return c.rectificaciones ? "IDRECTIFICA_PERI_ANTE_MOD_349" : "IDOPE_INTRACOMUNITARIAS_MOD_349";
}

const char *importe(const Caso &c)
{
    return c.rectificaciones ? "RECT_BASEIMPONIBLE_RECTIFIC_349" : "BASE_IMPONIBLE_349";
}

class CierrePorSenalTest : public empresa_servidor::EmpresaServidorTest,
                           public testing::WithParamInterface<Caso> {
protected:
    CierrePorSenalTest() : EmpresaServidorTest(QStringLiteral("senal349"), empresa_servidor::EmpresaTrimestral2016())
    {
    }

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            guardarDeclaracionModelo349Con2Lineas();
    }

    double guardado(const Caso &c)
    {
        return filasServidor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                                 .arg(QLatin1String(importe(c)), QLatin1String(tabla(c)), QLatin1String(clave(c))))
            .at(0)
            .value(0)
            .toDouble();
    }
};

TEST_P(CierrePorSenalTest, StoresTheLineBeingTypedOrKeepsTheWindowWhenItIsRefused)
{
    const Caso &c = GetParam();
    QProcess hijo;
    ArrancarHijo(hijo, VariableHijo, {m_base, QLatin1String(c.nombre)},
                 QStringLiteral("CierrePorSenalHijo.TypesALineAndWaitsForTheSignal"));
    QByteArray salida;
    const bool listo = QTest::qWaitFor(
        [&] {
            salida += hijo.readAll();
            return salida.contains("LINEA TECLEADA") || hijo.state() == QProcess::NotRunning;
        },
        180000);
    ASSERT_TRUE(listo && salida.contains("LINEA TECLEADA")) << salida.toStdString();

    // Another user takes the line before the signal arrives.
    std::optional<fb::Database> otro;
    std::optional<fb::Transaction> bloqueo;
    if (c.bloqueada) {
        otro.emplace();
        otro->setDatabaseName(m_base);
        otro->params() = FirebirdServer::connectParams(QStringLiteral("SYSDBA"), server().sysdbaPassword());
        otro->open();
        bloqueo.emplace(&*otro);
        bloqueo->params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
        fb::Statement s(&*otro, &*bloqueo);
        s.setSql(QStringLiteral("UPDATE %1 SET NOMBRE_RAZONSOC_OPE_INTRA_349 = \"OTRO USUARIO\" WHERE %2 = 1")
                     .arg(QLatin1String(tabla(c)), QLatin1String(clave(c))));
        s.execute();
    }

    hijo.terminate(); // SIGTERM
    ASSERT_TRUE(hijo.waitForFinished(60000));
    salida += hijo.readAll();
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    // The child's own checks of what it showed passed, and it ended with 0.
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    if (bloqueo)
        bloqueo->rollback();

    if (c.bloqueada) {
        EXPECT_TRUE(salida.contains("VENTANA ABIERTA")) << salida.toStdString();
        EXPECT_EQ(guardado(c), 30750.0);
        return;
    }
    EXPECT_TRUE(salida.contains("PROGRAMA TERMINADO")) << salida.toStdString();
    EXPECT_EQ(guardado(c), 32000.0);
    if (c.validarCabecera) {
        EXPECT_EQ(filasServidor(QStringLiteral("SELECT TELEFONO_CONTACTO_349 FROM MODELO_349 WHERE IDMODELO_349 = 1"))
                      .at(0)
                      .value(0)
                      .toString(),
                  QStringLiteral("911222333"));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, CierrePorSenalTest, testing::ValuesIn(casos),
                         [](const testing::TestParamInfo<Caso> &info) { return std::string(info.param.nombre); });

// The child program of the test above; skipped when run on its own. It runs
// the program as main does, with option 1 (the Modelo 349 window), types
// as its case says, tells the parent, and waits for the signal.
TEST(CierrePorSenalHijo, TypesALineAndWaitsForTheSignal)
{
    const QStringList datos = qEnvironmentVariable(VariableHijo).split(QLatin1Char('|'));
    if (datos.size() != 2)
        GTEST_SKIP() << "run by CierrePorSenalTest";
    const Caso *caso = casoLlamado(datos[1]);
    ASSERT_NE(caso, nullptr);
    const std::optional<FirebirdServer> servidor = FirebirdServer::fromEnvironment();
    ASSERT_TRUE(servidor.has_value());
    ScriptedDialogs dialogos;
    termination::onTerminationSignal(CerrarProgramaPorSenal);

    ProgramRun run(ProgramRun::arguments(datos[0], servidor->testUser(), servidor->testPassword(),
                                         QStringLiteral("2016"), 1, servidor->sysdbaPassword()));
    ASSERT_FALSE(termination::terminationRequested()) << dialogos.kinds().join(' ').toStdString();
    run.window->show();
    run.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(run.window.get()));
    TFormMantenimientoModelo349 *ventana = FormMantenimientoModelo349;
    ASSERT_NE(ventana, nullptr);
    dialogos.clear();

    if (caso->validarCabecera) {
        auto *telefono = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTelefono"));
        ASSERT_NE(telefono, nullptr);
        QTest::mouseClick(telefono, Qt::LeftButton, {}, telefono->rect().center());
        telefono->selectAll();
        QTest::keyClicks(telefono, QStringLiteral("911222333"));
    }
    ventana->PageControlModelo349->setCurrentWidget(caso->rectificaciones ? ventana->TabSheetRectificaciones
                                                                         : ventana->TabSheetOperaciones);
    TqvDBGrid *rejilla = caso->rectificaciones ? ventana->qvDBGridRectificaciones : ventana->qvDBGridResumen;
    int columna = -1;
    for (int i = 0; i < rejilla->Selected().size(); ++i)
        if (rejilla->Selected()[i].section(QLatin1Char('\t'), 0, 0) == QLatin1String(importe(*caso)))
            columna = i;
    ASSERT_GE(columna, 0);
    ASSERT_GT(rejilla->model()->rowCount(), 0);
    rejilla->setFocus();
    rejilla->setCurrentIndex(rejilla->model()->index(0, columna));
    QTest::keyClicks(rejilla, QStringLiteral("3"));
    auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("2000"));
    if (caso->validarCabecera) {
        QToolButton *validar = ventana->wwDBNavegador->boton(TDBNavegador::nbPost);
        ASSERT_TRUE(validar->isEnabled());
        QTest::mouseClick(validar, Qt::LeftButton, {}, validar->rect().center());
        QCoreApplication::processEvents();
        ASSERT_EQ(ventana->wwDBNavegador->DataSource()->dataSet()->state(), ds::DataSetState::Browse);
        // The line stays being edited: the navigator posts the header only.
        ASSERT_NE(rejilla->DataSet()->state(), ds::DataSetState::Browse);
    }
    ASSERT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(' ').toStdString();
    std::fputs("LINEA TECLEADA\n", stdout);
    std::fflush(stdout);

    ASSERT_TRUE(QTest::qWaitFor([&] { return termination::terminationRequested() || dialogos.shown().size() >= 2; },
                                60000));
    if (caso->bloqueada) {
        EXPECT_FALSE(termination::terminationRequested());
        EXPECT_TRUE(run.window->isVisible());
        EXPECT_TRUE(run.window->qvFormContainer->ContainsForm(ventana));
        EXPECT_EQ(rejilla->model()->index(0, columna).data().toString(), QStringLiteral("32.000,00"));
        // Told once why, then that the window stays.
        ASSERT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("AvisoError"), QStringLiteral("Aviso")}));
        EXPECT_TRUE(dialogos.shown().front().details.startsWith(QStringLiteral("Coincidencia en el uso del registro.")))
            << dialogos.shown().front().details.toStdString();
        EXPECT_EQ(dialogos.shown().back().text,
                  QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ..."));
        std::fputs("VENTANA ABIERTA\n", stdout);
    } else {
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(' ').toStdString();
        EXPECT_FALSE(run.window->isVisible());
        std::fputs("PROGRAMA TERMINADO\n", stdout);
    }
    std::fflush(stdout);
}

} // namespace
