/*
 * Wraps one client-library transaction handle, which is active while nonzero. start() builds a
 * parameter block from params() and begins the transaction on the attached database. Commit and
 * rollback, plain or retaining, turn a failed status into fb::Error. The transaction attaches to
 * its Database, so closing the database commits what is pending, and destruction rolls it back.
 * TransactionGuard starts the transaction when it is built and rolls it back when it is destroyed,
 * unless commit() ran first.
 */
#include "platform/firebird/Transaction.h"

#include "platform/firebird/Error.h"
#include "platform/firebird/ParameterBlocks_p.h"
#include "platform/firebird/Status_p.h"

#include <ibase.h>

namespace fb {

struct Transaction::Handle {
    isc_tr_handle value = 0;
};

Transaction::Transaction(Database *database) : m_handle(std::make_unique<Handle>())
{
    setDatabase(database);
}

namespace {
// Process-wide count of transactions whose commits are held, read through heldCount().
int unidadesRetenidas = 0;
} // namespace

void Transaction::setCommitsHeld(bool held)
{
    // Only a real change moves the count, so setting the same value twice cannot count one
    // transaction twice.
    if (held != m_commitsHeld)
        unidadesRetenidas += held ? 1 : -1;
    m_commitsHeld = held;
}

int Transaction::heldCount()
{
    return unidadesRetenidas;
}

Transaction::~Transaction()
{
    // Drops the hold first so a destroyed holder leaves the count, then rolls back an active
    // transaction and ignores any failure.
    setCommitsHeld(false);
    if (active()) {
        detail::StatusVector status;
        isc_rollback_transaction(status.get(), &m_handle->value);
    }
    if (m_database)
        m_database->detach(this);
}

void Transaction::setDatabase(Database *database)
{
    if (m_database == database)
        return;
    // The handle belongs to the database it was started on, so the database cannot change while
    // the transaction is active.
    if (active())
        throw Error(QStringLiteral("Error al cambiar la base de datos de una transacción"),
                    QStringLiteral("La transacción está activa"));
    if (m_database)
        m_database->detach(this);
    m_database = database;
    if (m_database)
        m_database->attach(this);
}

bool Transaction::active() const
{
    return m_handle->value != 0;
}

void *Transaction::handle()
{
    return &m_handle->value;
}

void Transaction::start()
{
    const QString operation = QStringLiteral("Error al iniciar la transacción");
    if (active())
        throw Error(operation, QStringLiteral("La transacción ya está activa"));
    if (!m_database || !m_database->connected())
        throw Error(operation, QStringLiteral("La base de datos no está conectada"));
    const QByteArray tpb = detail::buildTpb(m_params);
    detail::StatusVector status;
    isc_start_transaction(status.get(), &m_handle->value, 1,
                          static_cast<isc_db_handle *>(m_database->handle()),
                          static_cast<unsigned short>(tpb.size()), tpb.constData());
    status.check(operation);
}

void Transaction::ensureStarted()
{
    if (!active())
        start();
}

void Transaction::requireActive(const QString &operation) const
{
    if (!active())
        throw Error(operation, QStringLiteral("La transacción no está activa"));
}

void Transaction::commit()
{
    const QString operation = QStringLiteral("Error al confirmar la transacción");
    requireActive(operation);
    detail::StatusVector status;
    isc_commit_transaction(status.get(), &m_handle->value);
    status.check(operation);
}

void Transaction::commitRetaining()
{
    // While commits are held, this returns without checking that the transaction is active, so the
    // datasets' own commits are deferred to the holder.
    if (m_commitsHeld)
        return;
    const QString operation = QStringLiteral("Error al confirmar la transacción");
    requireActive(operation);
    detail::StatusVector status;
    isc_commit_retaining(status.get(), &m_handle->value);
    status.check(operation);
}

void Transaction::rollback()
{
    const QString operation = QStringLiteral("Error al cancelar la transacción");
    requireActive(operation);
    detail::StatusVector status;
    isc_rollback_transaction(status.get(), &m_handle->value);
    status.check(operation);
}

void Transaction::rollbackRetaining()
{
    const QString operation = QStringLiteral("Error al cancelar la transacción");
    requireActive(operation);
    detail::StatusVector status;
    isc_rollback_retaining(status.get(), &m_handle->value);
    status.check(operation);
}

void Transaction::databaseClosing() noexcept
{
    if (!active())
        return;
    // What is pending is committed on close, as the program's connections
    // are set to do; a commit that fails is rolled back so the handle goes.
    detail::StatusVector status;
    isc_commit_transaction(status.get(), &m_handle->value);
    // A successful commit clears the handle in the library. After a failed commit, a rollback is
    // tried and the handle is zeroed whether or not it succeeds, so active() turns false.
    if (status.failed()) {
        detail::StatusVector rollbackStatus;
        isc_rollback_transaction(rollbackStatus.get(), &m_handle->value);
        m_handle->value = 0;
    }
}

TransactionGuard::TransactionGuard(Transaction &transaction, Mode mode) : m_transaction(transaction), m_mode(mode)
{
    m_transaction.ensureStarted();
}

TransactionGuard::~TransactionGuard()
{
    // Rolls back only when commit() never completed and the transaction is still active; a
    // transaction ended elsewhere is left alone.
    if (!m_done && m_transaction.active()) {
        try {
            if (m_mode == Mode::Retaining)
                m_transaction.rollbackRetaining();
            else
                m_transaction.rollback();
        } catch (...) {
            // Nothing more to do from a destructor: the error that ended the
            // guarded work is the one to report.
        }
    }
}

void TransactionGuard::commit()
{
    if (m_mode == Mode::Retaining)
        m_transaction.commitRetaining();
    else
        m_transaction.commit();
    // This is set only after the commit returns, so a commit that throws still leaves the
    // destructor to roll back.
    m_done = true;
}

} // namespace fb
