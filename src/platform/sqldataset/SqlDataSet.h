#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Params.h"
#include "platform/firebird/Statement.h"

#include <QStringList>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace ds {

// A dataset over a select statement of the database: its rows are read to
// the end when it opens and kept. The statement is kept as lines, as the
// list windows edit it line by line. Parameters are set by name and keep
// their values when the text changes.
class SqlDataSet : public DataSet {
    Q_OBJECT
public:
    explicit SqlDataSet(QObject *parent = nullptr);
    ~SqlDataSet() override;

    void setDatabase(fb::Database *database);
    void setTransaction(fb::Transaction *transaction);
    fb::Database *database() const { return m_statement.database(); }
    fb::Transaction *transaction() const { return m_statement.transaction(); }

    // Changing the text closes the dataset and unprepares the statement.
    void setSql(const QStringList &lines);
    void setSql(const QString &text);
    const QStringList &sql() const { return m_sql; }

    void prepare();
    void unprepare();
    bool prepared() const { return m_statement.prepared(); }

    // The statement's parameters, one per name; a change of text keeps the
    // values of the names that stay.
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    // Throws DataSetError when the statement has no such parameter.
    Param &paramByName(const QString &name) { return m_params.paramByName(name); }

protected:
    void openCursor(QList<FieldDef> &defs, std::vector<RecordValues> &rows) override;
    // The select's columns as the engine prepares it (nothing is fetched);
    // none without a database and transaction to prepare it on.
    QList<FieldDef> describeColumns() override;
    void writeRecord(bool inserting) override;
    void deleteRecord() override;
    std::optional<RecordValues> readRecord() override;

    fb::Statement &statement() { return m_statement; }

private:
    QStringList m_sql;
    fb::Statement m_statement;
    Params m_params;
};

// How a column of the engine is held in a field.
FieldDef fieldDefOf(const fb::Column &column);

} // namespace ds
