/*
 * A read-only dataset over one select: setSql rebuilds the parameter list from the names the
 * statement finds in the text, and openCursor binds those values, runs the statement, turns each
 * column into a field definition through fieldDefOf and takes its rows as records. Changing the
 * database or the text closes the dataset first. Writes and deletes fail with DataSetError and
 * readRecord returns nothing, so a subclass with its own statements overrides them.
 */
#include "platform/sqldataset/SqlDataSet.h"

#include "platform/dataset/DataSetError.h"

#include <utility>

namespace ds {

SqlDataSet::SqlDataSet(QObject *parent) : DataSet(parent) {}

SqlDataSet::~SqlDataSet() = default;

void SqlDataSet::setDatabase(fb::Database *database)
{
    close();
    m_statement.setDatabase(database);
}

void SqlDataSet::setTransaction(fb::Transaction *transaction)
{
    m_statement.setTransaction(transaction);
}

void SqlDataSet::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    m_statement.setSql(lines.join(QLatin1Char('\n')));
    // The new list starts from the new text's names; m_params must still hold the old list when
    // assignValues runs, which is why it is replaced only afterwards.
    Params params;
    for (const QString &name : m_statement.paramNames())
        params.add(name);
    params.assignValues(m_params);
    m_params = std::move(params);
}

void SqlDataSet::setSql(const QString &text)
{
    // Splitting on newlines and the join above give back the same text.
    setSql(text.split(QLatin1Char('\n')));
}

void SqlDataSet::prepare()
{
    m_statement.prepare();
}

void SqlDataSet::unprepare()
{
    m_statement.unprepare();
}

void SqlDataSet::openCursor(QList<FieldDef> &defs, std::vector<RecordValues> &rows)
{
    // Every parameter is bound by name again before each execute, so values changed since the last
    // open take effect.
    for (int i = 0; i < m_params.count(); ++i)
        m_statement.setParam(m_params.at(i).name(), m_params.at(i).value());
    m_statement.execute();
    for (const fb::Column &column : m_statement.columns())
        defs << fieldDefOf(column);
    rows = m_statement.takeRows();
}

QList<FieldDef> SqlDataSet::describeColumns()
{
    // With no database or transaction nothing is prepared: the result is an empty list, not an
    // error.
    if (!m_statement.database() || !m_statement.transaction())
        return {};
    m_statement.prepare();
    QList<FieldDef> defs;
    for (const fb::Column &column : m_statement.columns())
        defs << fieldDefOf(column);
    return defs;
}

void SqlDataSet::writeRecord(bool)
{
    throw DataSetError(errorText(QStringLiteral("No se pueden modificar los datos de una consulta")));
}

void SqlDataSet::deleteRecord()
{
    throw DataSetError(errorText(QStringLiteral("No se pueden borrar los datos de una consulta")));
}

std::optional<RecordValues> SqlDataSet::readRecord()
{
    // A query has no statement for one record: it keeps what it read.
    return std::nullopt;
}

FieldDef fieldDefOf(const fb::Column &column)
{
    FieldDef def;
    // The alias wins over the column name, as in the refresh read, so a column selected "AS X" is
    // the field X.
    def.name = column.alias.isEmpty() ? column.name : column.alias;
    def.origin = column.origin();
    def.required = !column.nullable;
    switch (column.type) {
    case fb::ColumnType::Char:
    case fb::ColumnType::VarChar:
        def.type = FieldType::String;
        def.size = column.length;
        break;
    case fb::ColumnType::SmallInt:
        def.type = FieldType::SmallInt;
        break;
    case fb::ColumnType::Integer:
        def.type = FieldType::Integer;
        break;
    case fb::ColumnType::BigInt:
        def.type = FieldType::LargeInt;
        break;
    // Numeric, Float and Double all become Float; only the text types carry a size.
    case fb::ColumnType::Numeric:
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        def.type = FieldType::Float;
        break;
    case fb::ColumnType::Timestamp:
        def.type = FieldType::DateTime;
        break;
    case fb::ColumnType::Date:
        def.type = FieldType::Date;
        break;
    case fb::ColumnType::Time:
        def.type = FieldType::Time;
        break;
    case fb::ColumnType::TextBlob:
        def.type = FieldType::Memo;
        break;
    case fb::ColumnType::Blob:
        def.type = FieldType::Blob;
        break;
    case fb::ColumnType::Boolean:
        def.type = FieldType::Boolean;
        break;
    case fb::ColumnType::Null:
        def.type = FieldType::Unknown;
        break;
    }
    return def;
}

} // namespace ds
