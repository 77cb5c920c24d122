/*
 * Gives each test its own database file, copied from a template kept under a key. The builder
 * passed to DatabaseTemplates::copy writes the template and returns the bytes of a summary, which
 * are kept with it and decoded for every copy. A prepared template starts from a TempDatabase of
 * the base template. prepare works on it, then its file is copied as the new template, so
 * preparations stack on plain templates. The other helpers open connections with the program's
 * parameters, and the destructor drops the file as the administrator.
 */
#include "support/TempDatabase.h"

#include "support/DatabaseTemplates.h"
#include "support/ErrorBaseDatos.h"

#include "DemoCompany.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Script.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Called from the member initializer, so m_dir must stay declared before m_path in the class.
QString freshPath(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        throw std::runtime_error("No temporary folder for the test database: " + dir.errorString().toStdString());
    return dir.filePath(QStringLiteral("company.fdb"));
}

// Names every option, so that no two companies share a template.
QString templateKey(const fixtures::DemoCompanyOptions &options)
{
    // An option added to the struct stops this from building until it joins the key.
    const auto &[seed, fiscalYear, vatBookEntries, cashMovements, periodReturns, cashCriterion, naturalPerson] = options;
    return QStringLiteral("company-s%1-y%2-e%3-c%4-r%5-cc%6-np%7")
        .arg(seed)
        .arg(fiscalYear)
        .arg(vatBookEntries)
        .arg(cashMovements)
        .arg(periodReturns)
        .arg(int(cashCriterion))
        .arg(int(naturalPerson));
}

// The path is left out because each copy has its own; summaryOf sets it back.
QByteArray keptSummary(const fixtures::DemoCompanySummary &summary)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << summary.companyName << summary.companyTaxId << summary.rowsPerTable;
    return bytes;
}

// Reads the fields in the order keptSummary wrote them.
fixtures::DemoCompanySummary summaryOf(const QByteArray &kept, const QString &path)
{
    fixtures::DemoCompanySummary summary;
    QDataStream in(kept);
    in >> summary.companyName >> summary.companyTaxId >> summary.rowsPerTable;
    summary.path = path;
    return summary;
}

// Writes at path a copy of the template of key: base, once prepare has
// worked on it, when this build has none yet.
QByteArray copyPrepared(const QString &key, const QString &path,
                        const std::function<std::unique_ptr<TempDatabase>()> &base,
                        const TempDatabase::Preparation &prepare)
{
    // The base database lives only inside the builder. Its summary is taken before it goes out of
    // scope, and its destructor then drops it.
    return DatabaseTemplates::copy(key, path, [&](const QString &target) {
        const std::unique_ptr<TempDatabase> made = base();
        prepare(*made);
        // The copy needs the file closed by prepare, which is why a preparation must close its
        // connections.
        if (!QFile::copy(made->path(), target))
            throw std::runtime_error("Could not copy the prepared database to " + target.toStdString());
        return keptSummary(made->summary());
    });
}

} // namespace

QString TempDatabase::carpetaTemporal()
{
    const QFileInfo memoria(QStringLiteral("/dev/shm"));
    const QString base = memoria.isDir() && memoria.isWritable() ? memoria.filePath() : QDir::tempPath();
    // QTemporaryDir replaces the XXXXXX with unique characters, so parallel guards get separate
    // folders.
    return base + QStringLiteral("/nubra-XXXXXX");
}

TempDatabase::TempDatabase() : m_path(freshPath(m_dir))
{
    // The schema template keeps an empty summary, so m_summary stays at its defaults apart from
    // the path.
    DatabaseTemplates::copy(QStringLiteral("schema"), m_path, [](const QString &path) {
        SinErrorBaseDatos([&] { fixtures::createSuiteDatabase(path); });
        return QByteArray();
    });
    m_summary.path = m_path;
}

TempDatabase::TempDatabase(const fixtures::DemoCompanyOptions &options) : m_path(freshPath(m_dir))
{
    const QByteArray kept = DatabaseTemplates::copy(templateKey(options), m_path, [&](const QString &path) {
        return keptSummary(SinErrorBaseDatos([&] { return fixtures::createDemoCompany(path, options); }));
    });
    m_summary = summaryOf(kept, m_path);
}

TempDatabase::TempDatabase(const fixtures::DemoCompanyOptions &options, const QString &preparation,
                           const Preparation &prepare)
    : m_path(freshPath(m_dir))
{
    // The key is prefixed with the preparation: "upgrade" gives "upgrade-company-…", so the same
    // options prepared two ways get two templates.
    const QByteArray kept = copyPrepared(
        preparation + QLatin1Char('-') + templateKey(options), m_path,
        [&] { return std::make_unique<TempDatabase>(options); }, prepare);
    m_summary = summaryOf(kept, m_path);
}

TempDatabase::TempDatabase(const QString &preparation, const Preparation &prepare) : m_path(freshPath(m_dir))
{
    startFrom(preparation, prepare);
}

void TempDatabase::startFrom(const QString &preparation, const Preparation &prepare)
{
    // The old file must go first, and one that cannot be removed throws instead of silently
    // keeping its old contents.
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        throw std::runtime_error("Could not remove the test database " + m_path.toStdString());
    const QByteArray kept = copyPrepared(
        preparation + QStringLiteral("-schema"), m_path, [] { return std::make_unique<TempDatabase>(); }, prepare);
    m_summary = summaryOf(kept, m_path);
}

TempDatabase::~TempDatabase()
{
    try {
        // The drop runs as the administrator because the administrator owns the file; errors are
        // swallowed because a destructor must not throw.
        fb::Database admin;
        open(admin, adminName());
        admin.drop();
    } catch (const fb::Error &) {
        // A connection still open keeps the file; the folder goes anyway.
    }
}

void TempDatabase::open(fb::Database &database, const QString &user) const
{
    database.setDatabaseName(m_path);
    // Replaces any parameters already set on the connection.
    database.params() = connectParams(user);
    SinErrorBaseDatos([&] { database.open(); });
}

std::unique_ptr<fb::Database> TempDatabase::connect(const QString &user) const
{
    auto database = std::make_unique<fb::Database>();
    open(*database, user);
    return database;
}

void TempDatabase::run(const QString &script, const QString &user) const
{
    fb::Database database;
    open(database, user);
    fb::Transaction transaction(&database);
    transaction.params() = transactionParams();
    SinErrorBaseDatos([&] { fb::runScript(database, transaction, script); });
}

QList<fb::Row> TempDatabase::rows(const QString &sql, const QString &user) const
{
    // The connection closes when it goes out of scope at return, after the rows were copied out.
    const std::unique_ptr<fb::Database> database = connect(user);
    return rowsOn(*database, sql);
}

TempDatabase::Reader TempDatabase::reader(const QString &user) const
{
    // It is held as a shared_ptr so that the copyable std::function can keep it; it closes when
    // the last copy of the reader goes.
    const std::shared_ptr<fb::Database> database = connect(user);
    return [database](const QString &sql) { return rowsOn(*database, sql); };
}

QList<fb::Row> TempDatabase::rowsOn(fb::Database &database, const QString &sql)
{
    fb::Transaction transaction(&database);
    transaction.params() = transactionParams();
    fb::Statement statement(&database, &transaction);
    statement.setSql(sql);
    SinErrorBaseDatos([&] { statement.execute(); });
    // The rows are copied out before the commit, so the result does not depend on the statement or
    // the transaction.
    QList<fb::Row> result(statement.rows().begin(), statement.rows().end());
    transaction.commit();
    return result;
}

QStringList TempDatabase::connectParams(const QString &user)
{
    return {QStringLiteral("user_name=") + user, QStringLiteral("lc_ctype=ISO8859_1")};
}

QStringList TempDatabase::transactionParams()
{
    // With nowait, a lock conflict fails at once instead of waiting; read_committed with
    // rec_version reads the latest committed version.
    return {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
}
