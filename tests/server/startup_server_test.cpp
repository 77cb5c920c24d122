// The start-up against a real server, where passwords are checked: the
// administrator's login upgrades, the user's login is the one the program
// keeps, and a wrong password ends in an error and no connection.
#include "empresa_servidor.h"
#include "support/FirebirdServerTest.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"

#include "SuiteSchema.h"
#include "app/Constantes.h"
#include "app/ModuloSesion.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Places.h"
#include "platform/system/Termination.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets its own database on the server, with the suite's schema and one company (two
// decimals) created as SYSDBA; any engine error fails the set-up with the engine's details, and a
// skipped server leaves the fixture untouched.
class StartUpServerTest : public FirebirdServerTest {
protected:
    void SetUp() override
    {
        FirebirdServerTest::SetUp();
        if (IsSkipped())
            return;
        try {
            m_name = createDatabase(QStringLiteral("startup"));
            fb::Database admin;
            admin.setDatabaseName(m_name);
            admin.params() = FirebirdServer::connectParams(QStringLiteral("SYSDBA"), server().sysdbaPassword());
            admin.open();
            fb::Transaction tr(&admin);
            // The schema and the company go in one transaction, committed together, so the program
            // never sees a database with tables but no company.
            fixtures::SuiteSchema::create(admin, tr);
            fb::Statement company(&admin, &tr);
            company.setSql(QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NUMDECIMALES_EMP) VALUES (\"PRUEBAS\", 2)"));
            company.execute();
            tr.commit();
        } catch (const fb::Error &e) {
            FAIL() << e.details().toStdString();
        }
    }

    // Every program run of this suite uses the server's test user, year 2016 and option 3; only
    // the two passwords vary, so a test can make either login fail.
    QStringList args(const QString &userPassword, const QString &adminPassword) const
    {
        return ProgramRun::arguments(m_name, server().testUser(), userPassword, QStringLiteral("2016"), 3,
                                     adminPassword);
    }

    QString m_name;
    // Records the dialogs the program shows in place of real ones; the tests read their kinds,
    // texts and details after a run.
    ScriptedDialogs dialogs;
};

TEST_F(StartUpServerTest, TheProgramWorksWithTheUsersCredentials)
{
    // Both passwords right: no dialog may appear, and the connection kept must belong to the test
    // user, not SYSDBA.
    ProgramRun run(args(server().testPassword(), server().sysdbaPassword()));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(run.datosSesion.BaseDatos.connected());
    fb::Statement who(&run.datosSesion.BaseDatos, &run.datosSesion.IBTransaccion);
    who.setSql(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
    who.execute();
    // The name is trimmed, so padding in CURRENT_USER's value does not fail the comparison.
    EXPECT_EQ(who.rows().at(0).at(0).toString().trimmed(), server().testUser());
    EXPECT_TRUE(run.datos.tEmpresas.active());
}

// The connections of a user to the server, as the administrator sees them.
int attachments(const FirebirdServer &server, const QString &database, const QString &user)
{
    // The user name is upper-cased because the comparison with MON$USER is exact; the count is
    // read from the first column of the first row.
    return empresa_servidor::FilasServidor(
               server, database,
               QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$USER = '%1'").arg(user.toUpper()))
        .at(0)
        .at(0)
        .toInt();
}

TEST_F(StartUpServerTest, SigtermEndsTheProgramAsClosingItsWindowDoes)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // Option 2: the Modelo 390 window, modal, inside the start-up.
    program.start(QStringLiteral(NUBRA_BINARY_DIR "/bin/nubra7modelos"),
                  ProgramRun::arguments(m_name, server().testUser(), server().testPassword(), QStringLiteral("2016"),
                                        2, server().sysdbaPassword()));
    // The program's own connection is the signal that the window is about to open: up to 60
    // seconds for exactly one attachment of the test user, and one more second for the window
    // itself.
    ASSERT_TRUE(program.waitForStarted());
    // The window opens right after the user's connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachments(server(), m_name, server().testUser()) == 1; }, 60000))
        << program.readAllStandardError().toStdString();
    QTest::qWait(1000);

    // terminate() sends SIGTERM; the program must then exit normally with code 0 within 30
    // seconds.
    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    // It disconnected on its way out, as after closing the window.
    EXPECT_EQ(attachments(server(), m_name, server().testUser()), 0);
    // This text would mean something still used the database after the connection was closed.
    EXPECT_FALSE(errors.contains(QStringLiteral("invalid database handle"))) << errors.toStdString();
}

// One failing login per case: name labels the test, and exactly one of the two flags is set in the
// cases instantiated below.
struct WrongPassword {
    const char *name;
    bool userWrong;
    bool adminWrong;
};

class StartUpWrongPasswordTest : public StartUpServerTest, public ::testing::WithParamInterface<WrongPassword> {};

TEST_P(StartUpWrongPasswordTest, IsAClearErrorAndLeavesNoConnection)
{
    const WrongPassword &c = GetParam();
    const QString wrong = QStringLiteral("not-the-password");
    ProgramRun run(args(c.userWrong ? wrong : server().testPassword(),
                        c.adminWrong ? wrong : server().sysdbaPassword()));
    // Exactly one warning dialog, whichever login failed.
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    const QString text = dialogs.shown()[0].text;
    // Which login failed, then the engine's text.
    const QString step = c.adminWrong ? QStringLiteral("como administrador (SYSDBA):")
                                      : QStringLiteral("como el usuario %1:").arg(server().testUser());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Aviso\r\nError al conectar con la base de datos ") + m_name))
        << text.toStdString();
    EXPECT_TRUE(text.contains(step)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << text.toStdString();
    // Neither the wrong password typed nor the administrator's real one may appear in the text
    // shown.
    EXPECT_FALSE(text.contains(wrong));
    EXPECT_FALSE(text.contains(server().sysdbaPassword()));
    // No window goes on working, least of all as the administrator.
    EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
    // A failed start leaves no request to end the program pending.
    EXPECT_FALSE(termination::terminationRequested());
}

// Two cases, named after their name field: only the user's password wrong, and only the
// administrator's.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpWrongPasswordTest,
                         ::testing::Values(WrongPassword{"User", true, false},
                                           WrongPassword{"Administrator", false, true}),
                         [](const ::testing::TestParamInfo<WrongPassword> &info) {
                             return std::string(info.param.name);
                         });

// A database of the version before the lines kept what they were stored
// with, and another user's program holding a change of one line it has not
// committed while this program starts: the lines' step is refused, and told
// as a record in use; nothing of it is recorded, no company opens. Once the
// other user lets the line go, the next start completes the step.
TEST_F(StartUpServerTest, ALineHeldByAnotherUserStopsTheLinesStepUntilTheNextStart)
{
    // A temporary program folder for this test; the struct's destructor resets it to empty however
    // the test ends, including on a failed ASSERT.
    QTemporaryDir programa;
    places::setProgramFolder(programa.path());
    struct ProgramFolderBack {
        ~ProgramFolderBack() { places::setProgramFolder(QString()); }
    } programFolderBack;
    const auto admin = [&](const QString &sql) { return empresa_servidor::FilasServidor(server(), m_name, sql); };
    {
        TDatosSesion sesion;
        sesion.BaseDatos.setDatabaseName(m_name);
        sesion.BaseDatos.params() = FirebirdServer::connectParams(QStringLiteral("SYSDBA"), server().sysdbaPassword());
        sesion.BaseDatos.open();
        // Brings the new database through every update step except Lista_Actualizaciones_14,
        // leaving it at the version before the step under test; versions with no statements are
        // skipped.
        for (const VersionBD &version : VersionesBD()) {
            if (!version.Sentencias || version.Sentencias == &Lista_Actualizaciones_14)
                continue;
            for (const QString &sentencia : *version.Sentencias) {
                const std::optional<fb::Error> error = sesion.EjecutarSentencia(sentencia);
                ASSERT_FALSE(error.has_value()) << sentencia.toStdString() << "\n" << error->what();
            }
        }
    }
    // One 349 return with one intracommunity line, the line the step under test must fill in.
    admin(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, NIF_349, PERIODO_349, "
                         "FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) "
                         "VALUES (1, 2016, \"B12345678\", \"1T\", \"NOW\", \"NOW\", 1)"));
    admin(QStringLiteral("INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
                         "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, "
                         "BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) "
                         "VALUES (1, 1, \"FR11111111111\", \"ALPHA SARL\", \"A\", 1000, \"FR\", \"NOW\", 1)"));

    fb::Database other;
    other.setDatabaseName(m_name);
    other.params() = FirebirdServer::connectParams(server().testUser(), server().testPassword());
    other.open();
    // read_committed, rec_version and nowait: the update takes the row at once and keeps it locked
    // while the transaction stays open, uncommitted.
    fb::Transaction held(&other);
    held.params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    fb::Statement change(&other, &held);
    change.setSql(QStringLiteral("UPDATE OPE_INTRACOMUNITARIAS_MOD_349 SET BASE_IMPONIBLE_349 = 1500"));
    change.execute();

    {
        // The lock wait is cut to one second so the program gives up on the held row quickly.
        ProgramRun run(args(server().testPassword(), server().sysdbaPassword()),
                       [](TDatosSesion &s) { s.SegundosEsperaBloqueo = 1; });
        // The refusal is one error dialog whose details name the record conflict, the step that
        // failed and the engine's message, and the program ends without a connection.
        ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("AvisoError")});
        const QString details = dialogs.shown()[0].details;
        EXPECT_TRUE(details.startsWith(QStringLiteral("Coincidencia en el uso del registro."))) << details.toStdString();
        EXPECT_TRUE(details.contains(QStringLiteral("No se ha podido completar el paso 2612350")))
            << details.toStdString();
        EXPECT_TRUE(details.contains(QStringLiteral("update conflicts with concurrent update"))) << details.toStdString();
        EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
    }
    // After the first run, neither the step's version row nor any origin field was written:
    // nothing of the failed step remains.
    EXPECT_TRUE(admin(QStringLiteral("SELECT VER FROM BDN7 WHERE VER = 2612350")).empty());
    EXPECT_TRUE(admin(QStringLiteral("SELECT 1 FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE NIF_ORIGEN_349 IS NOT NULL"))
                    .empty());

    // The other user lets go of the row; its change to 1500 is undone, and the dialogs recorded so
    // far are cleared so the second run starts with none.
    held.rollback();
    other.close();
    dialogs.clear();
    {
        ProgramRun run(args(server().testPassword(), server().sysdbaPassword()));
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(run.datosSesion.BaseDatos.connected());
    }
    // The second start records the step once and copies each line's NIF and key into the origin
    // columns: FR11111111111 and A.
    EXPECT_EQ(admin(QStringLiteral("SELECT VER FROM BDN7 WHERE VER = 2612350")).size(), 1U);
    const std::vector<fb::Row> origin =
        admin(QStringLiteral("SELECT NIF_ORIGEN_349, CLAVE_ORIGEN_349 FROM OPE_INTRACOMUNITARIAS_MOD_349"));
    ASSERT_EQ(origin.size(), 1U);
    EXPECT_EQ(origin[0].at(0).toString(), QStringLiteral("FR11111111111"));
    EXPECT_EQ(origin[0].at(1).toString(), QStringLiteral("A"));
}

} // namespace
