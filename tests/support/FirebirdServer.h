#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The Firebird server that tests/support/firebird-server started on
// 127.0.0.1 (a port of its own) for the tests that need real logins (the embedded engine checks
// no password). Read from the env file that the script writes; the
// environment variable NUBRA_FBSERVER_ENV names it.
class FirebirdServer {
public:
    // The server of this test run, or nothing when no env file was given or
    // it is not there (no server: the caller skips). A file with lines
    // missing is a broken set-up and throws std::runtime_error.
    static std::optional<FirebirdServer> fromEnvironment();
    static std::optional<FirebirdServer> fromFile(const QString &envFile);
    // Why fromEnvironment() found nothing, for the skip message.
    static QString unavailableReason();

    const QString &host() const { return m_host; }
    const QString &port() const { return m_port; }
    // "<host>/<port>": the server part of a database name.
    QString address() const { return m_host + QLatin1Char('/') + m_port; }
    const QString &sysdbaPassword() const { return m_sysdbaPassword; }
    const QString &testUser() const { return m_testUser; }
    const QString &testPassword() const { return m_testPassword; }
    // A folder the server may read and write, for the tests' database files.
    const QString &dataDir() const { return m_dataDir; }

    // "127.0.0.1/<port>:<dataDir>/<fileName>": the name that reaches the file
    // through the server.
    QString databaseName(const QString &fileName) const;
    // Creates a fresh database through the server as SYSDBA (so the server's
    // user owns the file), named after stem, and returns its server name.
    QString createDatabase(const QString &stem = QStringLiteral("test")) const;
    // Drops a database that createDatabase made. Throws fb::Error.
    void dropDatabase(const QString &databaseName) const;

    // Connection parameters as the program passes them.
    static QStringList connectParams(const QString &user, const QString &password);

private:
    QString m_host;
    QString m_port;
    QString m_sysdbaPassword;
    QString m_testUser;
    QString m_testPassword;
    QString m_dataDir;
};
