// Logins through the server: the embedded engine checks no password, so only
// a real server shows that the administrator's and the user's credentials
// are the ones used, and that a wrong one is refused without leaking it.
#include "support/FirebirdServerTest.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Runs in a transaction of its own, committed before returning, so the caller's connection holds
// nothing open afterwards. Exactly one row is expected, and at(0) is read regardless. The name is
// trimmed so it compares equal to the plain user name.
QString currentUser(fb::Database &database)
{
    fb::Transaction transaction(&database);
    fb::Statement statement(&database, &transaction);
    statement.setSql(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
    statement.execute();
    EXPECT_EQ(statement.rows().size(), 1u);
    const QString user = statement.rows().at(0).at(0).toString().trimmed();
    transaction.commit();
    return user;
}

// Closing first lets one database object be reused: it reopens under other credentials. The name
// and params must be set before open().
void connect(fb::Database &database, const QString &name, const QString &user, const QString &password)
{
    database.close();
    database.setDatabaseName(name);
    database.params() = FirebirdServer::connectParams(user, password);
    database.open();
}

// Each test gets a fresh database named "login", created as the server's administrator. Without a
// server the test is skipped. A creation error fails the test with the engine's details.
class LoginTest : public FirebirdServerTest {
protected:
    void SetUp() override
    {
        FirebirdServerTest::SetUp();
        if (IsSkipped())
            return;
        try {
            m_name = createDatabase(QStringLiteral("login"));
        } catch (const fb::Error &e) {
            FAIL() << e.details().toStdString();
        }
    }

    QString m_name;
};

TEST_F(LoginTest, AdministratorAndUserLogInWithTheirPasswords)
{
    fb::Database database;
    try {
        connect(database, m_name, QStringLiteral("SYSDBA"), server().sysdbaPassword());
        EXPECT_EQ(currentUser(database), QStringLiteral("SYSDBA"));
        // As at start-up: the administrator's connection closes and the same
        // database object opens again with the user's credentials.
        connect(database, m_name, server().testUser(), server().testPassword());
        EXPECT_EQ(currentUser(database), server().testUser());
    } catch (const fb::Error &e) {
        FAIL() << e.details().toStdString();
    }
}

TEST_F(LoginTest, LocalhostReachesTheSameServer)
{
    QString path = m_name;
    path.replace(0, server().address().size(), QStringLiteral("localhost/") + server().port());
    fb::Database database;
    try {
        connect(database, path, server().testUser(), server().testPassword());
        EXPECT_EQ(currentUser(database), server().testUser());
    } catch (const fb::Error &e) {
        FAIL() << e.details().toStdString();
    }
}

// Account and Secret are combined by each case, then turned into real strings by user() and
// password().
enum class Account { Administrator, TestUser, Unknown };
enum class Secret { Wrong, AdministratorPassword, UserPassword };

// The label is printed for the case and also becomes the test's name, so each label must be unique
// and usable in a test name.
struct WrongLogin {
    const char *label;
    Account account;
    Secret secret;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const WrongLogin &login, std::ostream *out)
{
    *out << login.label;
}

// Inherits LoginTest's SetUp, so every parameter runs against a freshly created database.
class WrongLoginTest : public LoginTest, public ::testing::WithParamInterface<WrongLogin> {
protected:
    // Unknown falls out of the switch to a name that the cases expect the server to refuse. The
    // return after the switch keeps a value on every path.
    QString user(Account account) const
    {
        switch (account) {
        case Account::Administrator:
            return QStringLiteral("SYSDBA");
        case Account::TestUser:
            return server().testUser();
        case Account::Unknown:
            break;
        }
        return QStringLiteral("N7NOBODY");
    }

    // Wrong falls out of the switch to a fixed password expected to match neither account.
    QString password(Secret secret) const
    {
        switch (secret) {
        case Secret::AdministratorPassword:
            return server().sysdbaPassword();
        case Secret::UserPassword:
            return server().testPassword();
        case Secret::Wrong:
            break;
        }
        return QStringLiteral("Wr0ngSecret7x");
    }
};

TEST_P(WrongLoginTest, FailsWithTheLoginErrorAndNoPasswordInIt)
{
    const WrongLogin &c = GetParam();
    // Kept in a local so the leak check below also looks for the exact string that was sent.
    const QString given = password(c.secret);
    fb::Database database;
    database.setDatabaseName(m_name);
    database.params() = FirebirdServer::connectParams(user(c.account), given);
    try {
        database.open();
        FAIL() << "logged in with wrong credentials";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.engineCode(), fb::codes::LoginFailed) << e.details().toStdString();
        // All three passwords are checked in both texts, so a crossed-credential case leaks
        // neither the one given nor the other account's real one.
        for (const QString &secret : {given, server().sysdbaPassword(), server().testPassword()}) {
            EXPECT_FALSE(e.details().contains(secret)) << "the error text shows a password";
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(secret)) << "the message shows a password";
        }
    }
    // Whether open() succeeded or threw, the object must not report a connection afterwards.
    EXPECT_FALSE(database.connected());
}

// The name generator turns each label into the instantiated test's suffix, for example
// Cases/WrongLoginTest.FailsWithTheLoginErrorAndNoPasswordInIt/UnknownUser.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongLoginTest,
    ::testing::Values(WrongLogin{"AdministratorWrongPassword", Account::Administrator, Secret::Wrong},
                      WrongLogin{"UserWrongPassword", Account::TestUser, Secret::Wrong},
                      // Credentials crossed between the two accounts.
                      WrongLogin{"AdministratorWithUserPassword", Account::Administrator, Secret::UserPassword},
                      WrongLogin{"UserWithAdministratorPassword", Account::TestUser, Secret::AdministratorPassword},
                      WrongLogin{"UnknownUser", Account::Unknown, Secret::UserPassword}),
    [](const ::testing::TestParamInfo<WrongLogin> &info) { return std::string(info.param.label); });

// Only the params change between the two opens. The database name and the object stay the same, so
// a refused open must leave nothing that blocks the next one.
TEST_F(LoginTest, RefusedLoginLeavesTheDatabaseReadyForTheRightOne)
{
    fb::Database database;
    database.setDatabaseName(m_name);
    database.params() = FirebirdServer::connectParams(server().testUser(), QStringLiteral("Wr0ngSecret7x"));
    EXPECT_THROW(database.open(), fb::Error);
    database.params() = FirebirdServer::connectParams(server().testUser(), server().testPassword());
    try {
        database.open();
        EXPECT_EQ(currentUser(database), server().testUser());
    } catch (const fb::Error &e) {
        FAIL() << e.details().toStdString();
    }
}

} // namespace
