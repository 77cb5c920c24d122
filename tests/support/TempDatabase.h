#pragma once

#include "DemoCompanyOptions.h"
#include "DemoCompanySummary.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace fb {
class Database;
using Row = QList<QVariant>;
}

// A fresh company database in a temporary folder, made with the embedded
// engine (the suite schema alone, or a demo company) and dropped when the
// guard goes. Each is a copy of a template this build of the test program
// made once (DatabaseTemplates), so a test's own rows never reach another. With the embedded engine any user name opens it without a
// password and rights come from the PUBLIC grants, so tests connect as an
// ordinary user, as the program does after start-up.
//
// Declare the guard before the connections opened on it, so that they close
// first. Failures throw std::runtime_error with the layer's operation,
// message and SQL.
class TempDatabase {
public:
    // The suite schema and no rows.
    TempDatabase();
    // A demo company of these options.
    explicit TempDatabase(const fixtures::DemoCompanyOptions &options);
    // A demo company of these options that prepare has then worked on (the
    // program's upgrade, say). The result is kept as the template of the
    // preparation's name and the options, so prepare must always do the same
    // under one name; it closes the connections it opens.
    using Preparation = std::function<void(const TempDatabase &)>;
    TempDatabase(const fixtures::DemoCompanyOptions &options, const QString &preparation, const Preparation &prepare);
    // The suite schema that prepare has then worked on (a company's rows, the
    // upgrade up to a point), kept the same way under the preparation's name.
    TempDatabase(const QString &preparation, const Preparation &prepare);
    // Starts this database again as that prepared schema, while no
    // connection is open on it: for a test whose fixture made it plain.
    void startFrom(const QString &preparation, const Preparation &prepare);
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    const QString &path() const { return m_path; }
    // Rows written per table (all zero for the schema alone).
    const fixtures::DemoCompanySummary &summary() const { return m_summary; }

    // Sets name and parameters and opens the connection.
    void open(fb::Database &database, const QString &user = userName()) const;
    std::unique_ptr<fb::Database> connect(const QString &user = userName()) const;
    // Runs a script of ";"-terminated statements (the rows a test needs) in
    // one connection of that user, and commits.
    void run(const QString &script, const QString &user = userName()) const;
    // The rows of one select, read and committed in a connection of that user.
    QList<fb::Row> rows(const QString &sql, const QString &user = userName()) const;
    // The rows of each select given, on one connection of that user kept as
    // long as the function: each select read and committed in a transaction
    // of its own, so that it sees what is committed when it runs. For checks
    // that run many selects in a row, where a connection for each would cost
    // more than the selects.
    using Reader = std::function<QList<fb::Row>(const QString &sql)>;
    Reader reader(const QString &user = userName()) const;

    // An ordinary user, and the administrator who owns the database.
    static QString userName() { return QStringLiteral("N7USER"); }
    static QString adminName() { return QStringLiteral("SYSDBA"); }
    // Connection parameters as the program passes them (no password).
    static QStringList connectParams(const QString &user);
    // The program's transaction parameters.
    static QStringList transactionParams();

private:
    static QList<fb::Row> rowsOn(fb::Database &database, const QString &sql);

    // The template of the temporary folder: under /dev/shm when it is there
    // and writable, else under the system's temporary folder.
    static QString carpetaTemporal();

    // In memory where the machine has a memory-backed folder: the engine
    // writes each new database whole, and disks make that the slow part.
    QTemporaryDir m_dir{carpetaTemporal()};
    QString m_path;
    fixtures::DemoCompanySummary m_summary;
};
