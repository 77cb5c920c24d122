/*
 * Wraps one client-library attachment behind a Handle whose value is zero while closed. open
 * builds the parameter block and the name bytes, attaches, and stores the handle only once the
 * status check passes. close and drop first make attached DatabaseClients let go, statements
 * before transactions, then detach or drop and zero the handle. The destructor closes, then tells
 * every client still registered that the object is gone. create is static and uses a handle of its
 * own.
 */
#include "platform/firebird/Database.h"

#include "platform/firebird/Dialect.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/ParameterBlocks_p.h"
#include "platform/firebird/Status_p.h"

#include <ibase.h>

#include <algorithm>
#include <utility>

namespace fb {

namespace {

// Doubles embedded quotes: a'b becomes 'a''b'.
QString quotedForDdl(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// Keeps ibase.h types out of the header; zero means no connection.
struct Database::Handle {
    isc_db_handle value = 0;
};

Database::Database() : m_handle(std::make_unique<Handle>()) {}

bool Database::connected() const
{
    return m_handle->value != 0;
}

// Gives the address so that library calls can fill in or zero the handle itself.
void *Database::handle()
{
    return &m_handle->value;
}

Database::~Database()
{
    close();
    // Whoever outlives the database must not reach it any more.
    const std::vector<DatabaseClient *> clients = std::exchange(m_clients, {});
    for (DatabaseClient *client : clients)
        client->databaseDestroyed();
}

void Database::open()
{
    if (connected())
        return;
    // The same operation text is the context for every error this open reports.
    const QString operation = QStringLiteral("Error al conectar con la base de datos %1").arg(m_databaseName);
    if (m_databaseName.isEmpty())
        throw Error(operation, QStringLiteral("No se ha indicado la base de datos"));
    const QByteArray dpb = detail::buildDpb(m_params, m_sqlDialect);
    const QByteArray name = dialect::toDatabase(m_databaseName, operation);
    detail::StatusVector status;
    isc_db_handle handle = 0;
    isc_attach_database(status.get(), short(name.size()), name.constData(), &handle,
                        short(dpb.size()), dpb.constData());
    // Throws before the handle is stored, so a failed attach leaves the database closed.
    status.check(operation);
    m_handle->value = handle;
}

void Database::close()
{
    if (!connected())
        return;
    releaseClients();
    // The detach status is never checked, so close does not throw from it, and the handle is
    // zeroed either way.
    detail::StatusVector status;
    isc_detach_database(status.get(), &m_handle->value);
    m_handle->value = 0;
}

QString Database::userName() const
{
    for (const QString &param : m_params) {
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        // The key is trimmed and matched without regard to case, and the value is returned
        // untrimmed: "user_name=x" gives "x". An entry starting with "=" is skipped.
        if (eq > 0 && param.left(eq).trimmed().compare(QLatin1String("user_name"), Qt::CaseInsensitive) == 0)
            return param.mid(eq + 1);
    }
    return {};
}

void Database::create(const QString &name, const QString &user, const QString &password, int pageSize)
{
    const QString operation = QStringLiteral("Error al crear la base de datos %1").arg(name);
    QString ddl = QStringLiteral("CREATE DATABASE %1 USER %2")
                      .arg(quotedForDdl(name), quotedForDdl(user));
    if (!password.isEmpty())
        ddl += QStringLiteral(" PASSWORD ") + quotedForDdl(password);
    ddl += QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2")
               .arg(pageSize)
               .arg(QLatin1String(dialect::CharacterSet));
    const QByteArray text = dialect::toDatabase(ddl, operation);
    detail::StatusVector status;
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    // Zero handles let the statement attach to the database it creates, so the new database is
    // detached at once to leave it closed.
    isc_dsql_execute_immediate(status.get(), &handle, &transaction, 0, text.constData(),
                               dialect::SqlDialect, nullptr);
    // The password is in the statement: report the operation without it.
    status.check(operation);
    // A failed detach is not reported; the database already exists by then.
    detail::StatusVector detachStatus;
    isc_detach_database(detachStatus.get(), &handle);
}

void Database::drop()
{
    // Opens a closed database first, so that drop also works when it is closed.
    if (!connected())
        open();
    releaseClients();
    detail::StatusVector status;
    isc_drop_database(status.get(), &m_handle->value);
    status.check(QStringLiteral("Error al borrar la base de datos %1").arg(m_databaseName));
    // Zeroed only after the check passes; a failed drop leaves the connection open.
    m_handle->value = 0;
}

void Database::attach(DatabaseClient *client)
{
    // A client already attached is not added twice.
    if (std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
}

void Database::detach(DatabaseClient *client)
{
    // Detaching a client that is not attached does nothing.
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

void Database::releaseClients()
{
    // Copy: a client may detach itself while it lets go.
    std::vector<DatabaseClient *> clients = m_clients;
    // stable_sort keeps attach order among clients of the same release order.
    std::stable_sort(clients.begin(), clients.end(), [](DatabaseClient *a, DatabaseClient *b) {
        return a->releaseOrder() < b->releaseOrder();
    });
    for (DatabaseClient *client : clients)
        client->databaseClosing();
}

} // namespace fb
