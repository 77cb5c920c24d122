#include "platform/sqldataset/EditableSqlDataSet.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/RowChanged.h"
#include "platform/firebird/Generator.h"
#include "platform/firebird/Statement.h"

namespace ds {

namespace {

const QString oldPrefix = QStringLiteral("OLD_");

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    return isNull(a) || isNull(b) ? isNull(a) == isNull(b) : a == b;
}
const QString noRowText =
    QStringLiteral("El registro ya no existe o este usuario no puede cambiarlo: no se ha guardado nada");

} // namespace

EditableSqlDataSet::EditableSqlDataSet(QObject *parent) : SqlDataSet(parent) {}

EditableSqlDataSet::~EditableSqlDataSet() = default;

void EditableSqlDataSet::prepareStatement(fb::Statement &statement, const QString &sql, Binding binding) const
{
    statement.setDatabase(database());
    statement.setTransaction(transaction());
    statement.setSql(sql);
    for (const QString &name : statement.paramNames()) {
        const bool old = name.startsWith(oldPrefix, Qt::CaseInsensitive);
        if (!findField(old ? name.mid(oldPrefix.size()) : name)) {
            if (const Param *param = params().findParam(name)) {
                statement.setParam(name, param->value());
                continue;
            }
        }
        const Field &field = fieldByName(old ? name.mid(oldPrefix.size()) : name);
        QVariant value;
        switch (binding) {
        case Binding::Posting:
            value = old ? field.oldValue() : field.value();
            break;
        case Binding::Stored:
            value = field.oldValue();
            break;
        case Binding::Current:
            value = field.value();
            break;
        }
        statement.setParam(name, value);
    }
}

void EditableSqlDataSet::writeRecord(bool inserting)
{
    m_postedAsNew = false;
    const QString &sql = inserting ? m_insertSql : m_modifySql;
    if (sql.trimmed().isEmpty())
        throw DataSetError(errorText(inserting ? QStringLiteral("No se puede insertar: no hay sentencia de inserción")
                                               : QStringLiteral("No se puede modificar: no hay sentencia de modificación")));
    fb::Statement statement;
    prepareStatement(statement, sql, Binding::Posting);
    statement.execute();
    // A row written once the user chose what to do with another user's
    // change needs no more checks.
    if (!inserting && !resolvedRowConflict(statement))
        requireRow(statement);

    if ((m_forcedRefresh || m_checksRowAsRead) && !m_refreshSql.trimmed().isEmpty()) {
        if (std::optional<RecordValues> values = readRecord())
            setRecordValues(*values);
    }
}

void EditableSqlDataSet::deleteRecord()
{
    if (m_deleteSql.trimmed().isEmpty())
        throw DataSetError(errorText(QStringLiteral("No se puede borrar: no hay sentencia de borrado")));
    fb::Statement statement;
    prepareStatement(statement, m_deleteSql, Binding::Stored);
    statement.execute();
    requireRow(statement);
}

void EditableSqlDataSet::requireRow(const fb::Statement &statement) const
{
    if (m_rowRequired && statement.rowsAffected() == 0)
        throw DataSetError(noRowText); // the user's words: no dataset named
}

bool EditableSqlDataSet::resolvedRowConflict(const fb::Statement &modify)
{
    if (!m_checksRowAsRead || modify.rowsAffected() > 0)
        return false;
    // What this user changed: the columns typed otherwise than read. Only
    // those are stored over the other user's row, so that what the other
    // stored in the rest stays.
    const RecordValues asRead = storedValues(recNo() - 1);
    const RecordValues typed = recordValues();
    QList<int> changed;
    for (int i = 0; i < typed.size() && i < asRead.size(); ++i) {
        if (!sameValue(typed.at(i), asRead.at(i)))
            changed << i;
    }
    for (;;) {
        const std::optional<RecordValues> stored = readRecord(Binding::Stored);
        // Found as read: another condition of the statement kept it out, and
        // that is no success either.
        if (stored && storedAsRead(modify, *stored))
            throw DataSetError(noRowText); // the user's words: no dataset named
        QList<int> both;
        if (stored) {
            for (int i : changed) {
                if (!sameValue(stored->at(i), asRead.at(i)) && !sameValue(stored->at(i), typed.at(i)))
                    both << i;
            }
        }
        bool told = false;
        switch (resolveRowConflict(!stored, fieldsOf(both), &told)) {
        case RowConflict::StoreOver: {
            if (!stored) {
                executeWrite(m_insertSql);
                return true;
            }
            // This user's changes over the row as it is stored now; changed
            // once more meanwhile, the user is asked again.
            RecordValues merged = *stored;
            for (int i : changed)
                merged[i] = typed.at(i);
            setRecordValues(merged);
            replaceStoredValues(*stored);
            if (executeWrite(m_modifySql) > 0)
                return true;
            continue;
        }
        case RowConflict::StoreAsNew:
            applyGenerator();
            executeWrite(m_insertSql);
            m_postedAsNew = true;
            // The other user's row stays beside it, as stored now; a row
            // deleted gives way to the new one.
            if (stored)
                postAsNewRecord(*stored);
            return true;
        case RowConflict::KeepTyping:
            throw DataSetError::aborted();
        case RowConflict::Drop:
            break;
        }
        cancel();
        if (stored)
            refreshRecord();
        else
            forgetCurrentRecord();
        throw RowChanged(!stored, told);
    }
}

QList<const Field *> EditableSqlDataSet::fieldsOf(const QList<int> &columns) const
{
    QList<const Field *> fields;
    for (int i : columns) {
        if (const Field *field = findField(fieldDefs().at(i).name))
            fields << field;
    }
    return fields;
}

int EditableSqlDataSet::executeWrite(const QString &sql)
{
    fb::Statement statement;
    prepareStatement(statement, sql, Binding::Posting);
    statement.execute();
    return statement.rowsAffected();
}

EditableSqlDataSet::RowConflict EditableSqlDataSet::resolveRowConflict(bool, const QList<const Field *> &, bool *)
{
    return RowConflict::Drop;
}

bool EditableSqlDataSet::storedAsRead(const fb::Statement &modify, const RecordValues &stored) const
{
    for (const QString &name : modify.paramNames()) {
        if (!name.startsWith(oldPrefix, Qt::CaseInsensitive))
            continue;
        const Field *field = findField(name.mid(oldPrefix.size()));
        if (!field)
            continue;
        for (int i = 0; i < fieldDefs().size(); ++i) {
            if (fieldDefs()[i].name.compare(field->fieldName(), Qt::CaseInsensitive) != 0)
                continue;
            if (!sameValue(stored.at(i), field->oldValue()))
                return false;
        }
    }
    return true;
}

std::optional<RecordValues> EditableSqlDataSet::readRecord()
{
    return readRecord(Binding::Current);
}

std::optional<RecordValues> EditableSqlDataSet::readRecord(Binding binding)
{
    if (m_refreshSql.trimmed().isEmpty())
        throw DataSetError(errorText(QStringLiteral("No se puede releer el registro: no hay sentencia de refresco")));
    fb::Statement statement;
    prepareStatement(statement, m_refreshSql, binding);
    statement.execute();
    if (statement.rows().empty())
        return std::nullopt;

    // The refresh gives the select's columns by name; one it leaves out keeps
    // the value the record has.
    const fb::Row &row = statement.rows().front();
    const QList<fb::Column> &columns = statement.columns();
    RecordValues values;
    for (const FieldDef &def : fieldDefs()) {
        int found = -1;
        for (int i = 0; found < 0 && i < columns.size(); ++i) {
            const QString name = columns[i].alias.isEmpty() ? columns[i].name : columns[i].alias;
            if (name.compare(def.name, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found >= 0)
            values.append(row.value(found));
        else if (const Field *field = findField(def.name))
            values.append(field->value());
        else
            values.append(QVariant());
    }
    return values;
}

void EditableSqlDataSet::reloadCurrentRecord()
{
    if (m_refreshSql.trimmed().isEmpty())
        refresh();
    else
        refreshRecord();
}

void EditableSqlDataSet::forgetCurrentRecord()
{
    if (state() != DataSetState::Browse || isEmpty())
        return;
    const int current = recNo() - 1;
    std::vector<RecordValues> rows;
    rows.reserve(size_t(recordCount()));
    for (int i = 0; i < recordCount(); ++i) {
        if (i != current)
            rows.push_back(storedValues(i));
    }
    replaceRows(std::move(rows));
}

void EditableSqlDataSet::applyGenerator()
{
    Field &key = fieldByName(m_generatorField.field);
    if (!database() || !transaction())
        throw DataSetError(errorText(QStringLiteral("No hay conexión para el generador %1").arg(m_generatorField.generator)));
    key.setValue(qlonglong(
        fb::nextGeneratorValue(*database(), *transaction(), m_generatorField.generator, m_generatorField.increment)));
}

void EditableSqlDataSet::doOnNewRecord()
{
    if (m_generatorField.enabled() && m_generatorField.apply == GeneratorField::Apply::OnNewRecord)
        applyGenerator();
    SqlDataSet::doOnNewRecord();
}

void EditableSqlDataSet::doBeforePost()
{
    SqlDataSet::doBeforePost();
    if (state() == DataSetState::Insert && m_generatorField.enabled()
        && m_generatorField.apply == GeneratorField::Apply::OnPost
        && fieldByName(m_generatorField.field).isNull())
        applyGenerator();
}

} // namespace ds
