#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace fb {

class Transaction;
class DatabaseClient;

// One connection to a database, reopenable with new parameters, as the
// start-up needs it: set the name and the "name=value" parameters, open,
// close, change them, open again. A name that is a plain file path opens with
// the embedded engine; "host:path" goes to a server.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setDatabaseName(const QString &name) { m_databaseName = name; }
    const QString &databaseName() const { return m_databaseName; }
    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    void setSqlDialect(unsigned short dialect) { m_sqlDialect = dialect; }
    unsigned short sqlDialect() const { return m_sqlDialect; }

    void open();
    // Commits what its transactions left pending (rolls back when the commit
    // fails), releases their statements, then detaches. Never throws.
    void close();
    bool connected() const;

    // The user name of the open connection, as the parameters gave it.
    QString userName() const;

    // Creates a new database file (ISO8859_1, dialect 1) and leaves it
    // closed. Throws when it cannot (a file already there, for one).
    static void create(const QString &name, const QString &user, const QString &password,
                       int pageSize = 8192);
    // Drops the open database: closes it and removes its file.
    void drop();

    // Client-library handle (an isc_db_handle), for the layer's own classes.
    void *handle();

    // Transactions and statements tell the database they use it, so that
    // closing it ends them first.
    void attach(DatabaseClient *client);
    void detach(DatabaseClient *client);

private:
    void releaseClients();

    QString m_databaseName;
    QStringList m_params;
    unsigned short m_sqlDialect = 1;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    std::vector<DatabaseClient *> m_clients;
};

// Something that holds client-library handles of a database and must let go
// of them before the database closes.
class DatabaseClient {
public:
    virtual ~DatabaseClient() = default;
    // 0: statements, 1: transactions; statements are released first.
    virtual int releaseOrder() const = 0;
    virtual void databaseClosing() noexcept = 0;
    // The database object is being destroyed: forget it.
    virtual void databaseDestroyed() noexcept = 0;
};

} // namespace fb
