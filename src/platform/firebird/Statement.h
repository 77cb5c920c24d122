#pragma once

#include "platform/firebird/Column.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/RowView.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fb {

class Transaction;

using Row = QList<QVariant>;

enum class StatementType { Unknown, Select, Insert, Update, Delete, Ddl, ExecProcedure, Other };

// One SQL statement on a database and a transaction. Named ":Param" markers
// are bound by name (case-insensitive; a name written twice takes one value).
// The rows of a select are read to the end and kept: the engine has no
// scrollable cursors, and the datasets move freely over the rows.
//
// Values are QVariant: an invalid QVariant is NULL. Text columns give
// QString, integers int or qlonglong, fixed-point and floating columns
// double, timestamps QDateTime, dates QDate, times QTime, text blobs QString,
// binary blobs QByteArray.
class Statement : public DatabaseClient {
public:
    Statement(Database *database = nullptr, Transaction *transaction = nullptr);
    ~Statement() override;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void setDatabase(Database *database);
    void setTransaction(Transaction *transaction);
    Database *database() const { return m_database; }
    Transaction *transaction() const { return m_transaction; }

    // Setting the text unprepares the statement and forgets its parameters.
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    // Off: the text goes to the engine as it is (trigger and procedure
    // bodies use ":name" for their own variables).
    void setParamCheck(bool on);

    void prepare();
    void unprepare();
    bool prepared() const;
    StatementType type() const;

    // Parameter names in order of first appearance, as written.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    // Throws fb::Error when the statement has no such parameter.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    // Runs the statement (prepares it first when needed, starts the
    // transaction when it is not active).
    void execute();
    // Runs a select and hands each row to eachRow as it is fetched, read in
    // place and kept nowhere (rows() stays empty): a long result passes
    // through in constant memory.
    void execute(const std::function<void(const RowView &)> &eachRow);

    // Result columns (after prepare) and rows (after execute of a select or
    // of a statement that returns values).
    const QList<Column> &columns() const;
    const std::vector<Row> &rows() const { return m_rows; }
    std::vector<Row> takeRows();
    // Rows inserted, updated or deleted by the last execute.
    int rowsAffected() const { return m_rowsAffected; }

    int releaseOrder() const override { return 0; }
    void databaseClosing() noexcept override;
    void databaseDestroyed() noexcept override { m_database = nullptr; }

private:
    int parameterIndex(const QString &name) const;
    void run(const std::function<void(const RowView &)> &eachRow);
    void requireConnection(const QString &operation) const;

    Database *m_database = nullptr;
    Transaction *m_transaction = nullptr;
    QString m_sql;
    bool m_paramCheck = true;
    QStringList m_positionNames;      // name of each "?", in order
    QStringList m_distinctNames;      // first appearance order
    QList<QVariant> m_values;         // one per distinct name
    std::vector<Row> m_rows;
    int m_rowsAffected = 0;

    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
};

} // namespace fb
