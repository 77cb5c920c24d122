#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace fb {

// An error of the database layer. what() is the engine's own text, which is
// what the program shows to the user; the operation and the SQL text are kept
// apart for logs and tests. Passwords never reach any of the three.
class Error : public std::runtime_error {
public:
    Error(QString operation, QString engineMessage, long engineCode = 0, int sqlCode = 0,
          QString sql = {}, QList<long> engineCodes = {});

    // Engine (ISC/GDS) error code, e.g. 335544345 for a lock conflict; 0 when
    // the error comes from this layer and not from the engine.
    long engineCode() const { return m_engineCode; }
    // Every engine code of the error, the first one included.
    const QList<long> &engineCodes() const { return m_engineCodes; }
    // The names and values the engine gave with its codes, in order: the
    // constraint and table of a violated key, the object of a conflict.
    const QStringList &engineArguments() const { return m_engineArguments; }
    void setEngineArguments(QStringList arguments) { m_engineArguments = std::move(arguments); }
    // The same error told with another text: codes and arguments kept.
    Error withMessage(QString engineMessage) const;
    // A write to a record that another transaction holds. Firebird 3 reports
    // it to a no-wait transaction as a deadlock with an update conflict
    // rather than as a lock conflict; both mean the same to the user, as
    // does a transaction that waited for the record and gave up.
    bool isLockConflict() const;
    // An attachment to a file that is no database: one too short for a
    // database header (an empty or small file) or one without a database's
    // header (any other file).
    bool isNotADatabase() const;
    // The attachment is gone: the network failed, the server stopped, or an
    // administrator ended the attachment. Nothing more reaches the database
    // on it; what was not committed is lost there.
    bool isConnectionLost() const;
    int sqlCode() const { return m_sqlCode; }
    const QString &operation() const { return m_operation; }
    const QString &engineMessage() const { return m_engineMessage; }
    const QString &sql() const { return m_sql; }
    // Operation, message and SQL in one text, for logs and test failures.
    QString details() const;

private:
    QString m_operation;
    QString m_engineMessage;
    long m_engineCode;
    int m_sqlCode;
    QString m_sql;
    QList<long> m_engineCodes;
    QStringList m_engineArguments;
};

// Engine error codes the program reacts to.
namespace codes {
inline constexpr long LockConflict = 335544345;
inline constexpr long LockTimeout = 335544510; // a waiting transaction gave up
inline constexpr long Deadlock = 335544336;
inline constexpr long UpdateConflict = 335544451;
inline constexpr long LoginFailed = 335544472;
inline constexpr long UniqueKeyViolation = 335544665;
inline constexpr long ForeignKeyViolation = 335544466;
inline constexpr long NoSuchTable = 335544580;
inline constexpr long BadDatabaseFormat = 335544323;
inline constexpr long IoError = 335544344;
inline constexpr long ShortFile = 335544382; // the engine's free text: a file shorter than expected
inline constexpr long ConnectionLost = 335544648;   // isc_conn_lost
inline constexpr long NetworkError = 335544721;     // isc_network_error
inline constexpr long NetReadError = 335544726;     // isc_net_read_err
inline constexpr long NetWriteError = 335544727;    // isc_net_write_err
inline constexpr long LostDbConnection = 335544741; // isc_lost_db_connection
inline constexpr long AttachmentShutdown = 335544856; // isc_att_shutdown
} // namespace codes

} // namespace fb
