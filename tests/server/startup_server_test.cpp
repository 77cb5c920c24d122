// The start-up against a real server, where passwords are checked: the
// administrator's login upgrades, the user's login is the one the program
// keeps, and a wrong password ends in an error and no connection.
#include "support/FirebirdServerTest.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"

#include "SuiteSchema.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Termination.h"

#include <gtest/gtest.h>

namespace {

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
            fixtures::SuiteSchema::create(admin, tr);
            fb::Statement company(&admin, &tr);
            company.setSql(QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NUMDECIMALES_EMP) VALUES (\"PRUEBAS\", 2)"));
            company.execute();
            tr.commit();
        } catch (const fb::Error &e) {
            FAIL() << e.details().toStdString();
        }
    }

    QStringList args(const QString &userPassword, const QString &adminPassword) const
    {
        return ProgramRun::arguments(m_name, server().testUser(), userPassword, QStringLiteral("2016"), 3,
                                     adminPassword);
    }

    QString m_name;
    ScriptedDialogs dialogs;
};

TEST_F(StartUpServerTest, TheProgramWorksWithTheUsersCredentials)
{
    ProgramRun run(args(server().testPassword(), server().sysdbaPassword()));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(run.datosSesion.BaseDatos.connected());
    fb::Statement who(&run.datosSesion.BaseDatos, &run.datosSesion.IBTransaccion);
    who.setSql(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
    who.execute();
    EXPECT_EQ(who.rows().at(0).at(0).toString().trimmed(), server().testUser());
    EXPECT_TRUE(run.datos.tEmpresas.active());
}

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
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Error")});
    const QString text = dialogs.shown()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(wrong));
    EXPECT_FALSE(text.contains(server().sysdbaPassword()));
    // No window goes on working, least of all as the administrator.
    EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
    EXPECT_FALSE(termination::terminationRequested());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpWrongPasswordTest,
                         ::testing::Values(WrongPassword{"User", true, false},
                                           WrongPassword{"Administrator", false, true}),
                         [](const ::testing::TestParamInfo<WrongPassword> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
