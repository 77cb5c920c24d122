#include "support/TempDatabase.h"

#include "support/ErrorBaseDatos.h"

#include "DemoCompany.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Script.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

QString freshPath(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        throw std::runtime_error("No temporary folder for the test database: " + dir.errorString().toStdString());
    return dir.filePath(QStringLiteral("company.fdb"));
}

} // namespace

QString TempDatabase::carpetaTemporal()
{
    const QFileInfo memoria(QStringLiteral("/dev/shm"));
    const QString base = memoria.isDir() && memoria.isWritable() ? memoria.filePath() : QDir::tempPath();
    return base + QStringLiteral("/nubra-XXXXXX");
}

TempDatabase::TempDatabase() : m_path(freshPath(m_dir))
{
    SinErrorBaseDatos([&] { fixtures::createSuiteDatabase(m_path); });
    m_summary.path = m_path;
}

TempDatabase::TempDatabase(const fixtures::DemoCompanyOptions &options) : m_path(freshPath(m_dir))
{
    SinErrorBaseDatos([&] { m_summary = fixtures::createDemoCompany(m_path, options); });
}

TempDatabase::~TempDatabase()
{
    try {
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
    const std::unique_ptr<fb::Database> database = connect(user);
    fb::Transaction transaction(database.get());
    transaction.params() = transactionParams();
    fb::Statement statement(database.get(), &transaction);
    statement.setSql(sql);
    SinErrorBaseDatos([&] { statement.execute(); });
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
    return {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
}
