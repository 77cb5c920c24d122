/*
 * Reads the key=value env file that describes the test Firebird server into a FirebirdServer, and
 * from it builds the server-side database names, databases and login parameters the tests use.
 * fromEnvironment finds the file through one environment variable and passes it to fromFile;
 * unavailableReason reads the same variable to explain an empty result. createDatabase and
 * dropDatabase both log in as SYSDBA, so a database made by one can be dropped by the other.
 */
#include "support/FirebirdServer.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Dialect.h"

#include <QFile>
#include <QHash>
#include <QUuid>

#include <stdexcept>

namespace {

const char *const EnvVariable = "NUBRA_FBSERVER_ENV";

QString envFileFromEnvironment()
{
    return qEnvironmentVariable(EnvVariable);
}

} // namespace

std::optional<FirebirdServer> FirebirdServer::fromEnvironment()
{
    const QString file = envFileFromEnvironment();
    // An unset or empty variable means this run has no server, not an error.
    if (file.isEmpty())
        return std::nullopt;
    return fromFile(file);
}

QString FirebirdServer::unavailableReason()
{
    const QString file = envFileFromEnvironment();
    if (file.isEmpty())
        return QStringLiteral("no Firebird server for this test: %1 is not set (ctest sets it and starts "
                              "the server through tests/support/firebird-server)")
            .arg(QLatin1String(EnvVariable));
    return QStringLiteral("no Firebird server for this test: %1 is missing (start one with "
                          "tests/support/firebird-server start <folder>)")
        .arg(file);
}

std::optional<FirebirdServer> FirebirdServer::fromFile(const QString &envFile)
{
    QFile file(envFile);
    // A missing file gives nothing, so the tests skip; a file that exists but cannot be read
    // throws, as a broken set-up.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + envFile.toStdString() + ": " + file.errorString().toStdString());

    QHash<QString, QString> values;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Blank lines, lines starting with '#', and lines with no '=' or with '=' first are
        // skipped. The key is everything before the first '=', so "A=b=c" stores "b=c" under A,
        // and a repeated key keeps its last value.
        if (line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        values.insert(line.left(eq), line.mid(eq + 1));
    }
    // Every key must be present with a non-empty value, or the whole file is refused.
    const auto take = [&](const char *key) {
        const QString value = values.value(QLatin1String(key));
        if (value.isEmpty())
            throw std::runtime_error(envFile.toStdString() + " has no " + key);
        return value;
    };

    FirebirdServer server;
    server.m_host = take("FB_SERVER_HOST");
    server.m_port = take("FB_SERVER_PORT");
    server.m_sysdbaPassword = take("FB_SYSDBA_PASSWORD");
    server.m_testUser = take("FB_TEST_USER");
    server.m_testPassword = take("FB_TEST_PASSWORD");
    server.m_dataDir = take("FB_SERVER_DATA_DIR");
    return server;
}

QString FirebirdServer::databaseName(const QString &fileName) const
{
    // With host "h", port "p" and data folder "/d", the file name "x.fdb" becomes "h/p:/d/x.fdb".
    return address() + QLatin1Char(':') + m_dataDir + QLatin1Char('/') + fileName;
}

QString FirebirdServer::createDatabase(const QString &stem) const
{
    // Test programs may run side by side on one server: names never repeat.
    const QString name =
        databaseName(stem + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
    fb::Database::create(name, QStringLiteral("SYSDBA"), m_sysdbaPassword);
    return name;
}

void FirebirdServer::dropDatabase(const QString &databaseName) const
{
    fb::Database database;
    database.setDatabaseName(databaseName);
    database.params() = connectParams(QStringLiteral("SYSDBA"), m_sysdbaPassword);
    database.drop();
}

QStringList FirebirdServer::connectParams(const QString &user, const QString &password)
{
    return {QStringLiteral("user_name=") + user, QStringLiteral("password=") + password,
            QStringLiteral("lc_ctype=") + QLatin1String(fb::dialect::CharacterSet)};
}
