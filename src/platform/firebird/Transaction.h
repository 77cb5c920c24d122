#pragma once

#include "platform/firebird/Database.h"

#include <QStringList>

#include <memory>

namespace fb {

// A transaction of one database, started and ended as often as needed: the
// program keeps one for all its datasets and commits it retaining.
class Transaction : public DatabaseClient {
public:
    explicit Transaction(Database *database = nullptr);
    ~Transaction() override;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void setDatabase(Database *database);
    Database *database() const { return m_database; }
    // Names such as "read_committed", "rec_version", "nowait".
    QStringList &params() { return m_params; }

    bool active() const;
    void start();
    // Starts it when it is not active.
    void ensureStarted();
    void commit();
    void commitRetaining();
    void rollback();
    // While held, commitRetaining() does nothing: a unit of work spread over
    // several datasets (each committing after its own post, open or delete)
    // is committed once, by its holder, after releasing it, or rolled back.
    void setCommitsHeld(bool held);
    bool commitsHeld() const { return m_commitsHeld; }
    // How many transactions of the process hold their commits now: units of
    // work under way, whose writes and locks wait for their holder.
    static int heldCount();
    void rollbackRetaining();

    // Client-library handle (an isc_tr_handle), for the layer's own classes.
    void *handle();

    int releaseOrder() const override { return 1; }
    void databaseClosing() noexcept override;
    void databaseDestroyed() noexcept override { m_database = nullptr; }

private:
    void requireActive(const QString &operation) const;

    Database *m_database = nullptr;
    QStringList m_params;
    bool m_commitsHeld = false;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

// Rolls back the transaction it guards unless commit() was called. A
// retaining guard commits and rolls back retaining, so the datasets that
// share the transaction stay open.
class TransactionGuard {
public:
    enum class Mode { Hard, Retaining };

    explicit TransactionGuard(Transaction &transaction, Mode mode = Mode::Hard);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    void commit();

private:
    Transaction &m_transaction;
    Mode m_mode;
    bool m_done = false;
};

} // namespace fb
