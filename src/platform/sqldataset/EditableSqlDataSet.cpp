#include "platform/sqldataset/EditableSqlDataSet.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/RowChanged.h"
#include "platform/dataset/UnsetFieldsWritten.h"
#include "platform/firebird/Generator.h"
#include "platform/firebird/Statement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace ds {

namespace {

const QString oldPrefix = QStringLiteral("OLD_");

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// An empty text is no text: a column read as "" holds what one stored as
// NULL holds (a post stores every empty text as NULL).
bool noText(const QVariant &v)
{
    if (isNull(v))
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    return isNull(a) || isNull(b) ? isNull(a) == isNull(b) : a == b;
}

bool isReal(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The same to the user's eyes. Two amounts apart only in their last bits
// (a sum read back, a figure read from the text that shows it) are one
// figure: no box shows them otherwise.
bool sameSeen(const QVariant &a, const QVariant &b)
{
    if (noText(a) || noText(b))
        return noText(a) == noText(b);
    if (isReal(a) && isReal(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x == y || std::fabs(x - y) <= 4 * DBL_EPSILON * std::max(std::fabs(x), std::fabs(y));
    }
    return a == b;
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
    // A post starts without answers; one written again after a question
    // writes what the user answered.
    if (!writingAgain()) {
        m_pending = Pending::None;
        m_conflict.reset();
        m_answer.reset();
        m_confirmed = false;
        m_writeDeclined = false;
    }
    if (m_writeDeclined)
        return;

    int written = -1;
    if (m_answer) {
        written = writeAnswer() ? 1 : 0;
    } else {
        // Where the user is asked before the write, this one is a trial:
        // what the database refuses (another user's lock, a row this user
        // may not change, another user's change) is told or asked about
        // first, and no question comes for a write that cannot be made.
        // A write that a failed post cannot take back (a unit of work holds
        // the commits) is asked about first, so that it is made once.
        if (asksBeforeWriting() && !m_confirmed && !failedWriteUndone()) {
            m_pending = Pending::Confirm;
            throw AskFirst{};
        }
        written = executeWrite(sql);
    }
    if (!inserting && m_checksRowAsRead) {
        // Found no row: another user changed or deleted it since it was
        // read, or another condition of the statement kept it out.
        while (written == 0) {
            const std::optional<RecordValues> stored = readRecord(Binding::Stored);
            if (stored && storedAsRead(*stored, Compare::Exact))
                throw DataSetError(noRowText); // the user's words: no dataset named
            if (settledRowConflict(stored))
                return;
            written = executeWrite(m_modifySql);
        }
    } else if (!inserting && m_rowRequired && written == 0) {
        throw DataSetError(noRowText);
    }
    if (asksBeforeWriting() && !m_confirmed) {
        // The trial went through: the post ends its transaction, and the
        // row's lock with it, before the question; a yes writes again,
        // over the row as read.
        m_pending = Pending::Confirm;
        throw AskFirst{};
    }
    if (onWritten)
        onWritten(*this);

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
    if (onWritten)
        onWritten(*this);
}

void EditableSqlDataSet::requireRow(const fb::Statement &statement) const
{
    if (m_rowRequired && statement.rowsAffected() == 0)
        throw DataSetError(noRowText); // the user's words: no dataset named
}

QList<int> EditableSqlDataSet::changedByUser() const
{
    // Only a field this edit set (typed, or given by the program's rules as
    // it was typed) is this user's change, and only where it holds
    // otherwise than read. A field the edit never set is never the user's,
    // whatever the copy "as read" holds by then (taken from the row as
    // stored at an earlier question, recounted, read again): storing over
    // another user's change must not bring it back as it was.
    const RecordValues asRead = storedValues(recNo() - 1);
    const RecordValues &typed = recordValues();
    QList<int> changed;
    for (int i = 0; i < typed.size() && i < asRead.size(); ++i) {
        if (setInThisEdit(i) && !sameSeen(typed.at(i), asRead.at(i)))
            changed << i;
    }
    return changed;
}

void EditableSqlDataSet::checkOnlySetFieldsWritten() const
{
    // Every modify writes, beside the row as read, only what this edit set:
    // the rest goes back as it was read, so that the row found as read is
    // written unchanged there.
    if (state() != DataSetState::Edit || isEmpty())
        return;
    const RecordValues &asRead = storedValues(recNo() - 1);
    const RecordValues &typed = recordValues();
    QStringList unset;
    for (int i = 0; i < typed.size() && i < asRead.size(); ++i) {
        if (!setInThisEdit(i) && !sameSeen(typed.at(i), asRead.at(i)))
            unset << fieldDefs().at(i).name;
    }
    if (!unset.isEmpty())
        reportUnsetFieldsWritten(objectName(), unset);
}

bool EditableSqlDataSet::settledRowConflict(std::optional<RecordValues> stored)
{
    // What this user changed: the columns typed otherwise than read, as the
    // user sees them. Only those are stored over the other user's row, so
    // that what the other stored in the rest stays.
    const RecordValues asRead = storedValues(recNo() - 1);
    const RecordValues typed = recordValues();
    const QList<int> changed = changedByUser();
    QList<int> seen;
    for (int i : changed) {
        const Field *field = findField(fieldDefs().at(i).name);
        if (!field || seenByUser(*field))
            seen << i;
    }
    if (!stored && seen.isEmpty()) {
        // Deleted, and nothing of this user's to keep: it goes, told.
        cancel();
        forgetCurrentRecord();
        throw RowChanged(true, false);
    }
    if (stored && (seen.isEmpty() || storedAsRead(*stored, Compare::Seen))) {
        // The other user changed nothing this user sees (a stamp, an empty
        // text for none), or this user nothing at all: this user's changes
        // go over the row as stored now, without a question.
        RecordValues merged = *stored;
        for (int i : changed)
            merged[i] = typed.at(i);
        setRecordValues(merged);
        replaceStoredValues(*stored);
        return changed.isEmpty();
    }
    QList<int> both;
    if (stored) {
        for (int i : seen) {
            if (!sameSeen(stored->at(i), asRead.at(i)) && !sameSeen(stored->at(i), typed.at(i)))
                both << i;
        }
    }
    m_conflict = Conflict{std::move(stored), changed, both};
    m_pending = Pending::Conflict;
    throw AskFirst{};
}

void EditableSqlDataSet::askBeforeWriting()
{
    const Pending pending = std::exchange(m_pending, Pending::None);
    if (pending == Pending::Confirm) {
        if (confirmWrite())
            m_confirmed = true;
        else
            m_writeDeclined = true;
        return;
    }
    if (pending != Pending::Conflict || !m_conflict)
        return;
    const bool deleted = !m_conflict->stored;
    bool told = false;
    const RowConflict answer = resolveRowConflict(deleted, fieldsOf(m_conflict->both), &told);
    switch (answer) {
    case RowConflict::StoreOver:
    case RowConflict::StoreAsNew:
        // Whatever confirmation the dataset asks for is in this answer.
        m_answer = answer;
        m_confirmed = true;
        return;
    case RowConflict::KeepTyping:
        m_conflict.reset();
        throw DataSetError::aborted();
    case RowConflict::Drop:
        break;
    }
    m_conflict.reset();
    cancel();
    if (!deleted)
        refreshRecord();
    else
        forgetCurrentRecord();
    throw RowChanged(deleted, told);
}

bool EditableSqlDataSet::writeAnswer()
{
    const RowConflict answer = *std::exchange(m_answer, std::nullopt);
    const Conflict asked = *std::exchange(m_conflict, std::nullopt);
    if (answer == RowConflict::StoreAsNew) {
        applyGenerator();
        executeWrite(m_insertSql);
        m_postedAsNew = true;
        // The other user's row stays beside it, as stored then; a row
        // deleted gives way to the new one.
        if (asked.stored)
            postAsNewRecord(*asked.stored);
        return true;
    }
    if (!asked.stored) {
        executeWrite(m_insertSql);
        return true;
    }
    // This user's changes over the row as it was stored when asked; changed
    // once more since, the user is asked again.
    RecordValues merged = *asked.stored;
    const RecordValues typed = recordValues();
    for (int i : asked.changed)
        merged[i] = typed.at(i);
    setRecordValues(merged);
    replaceStoredValues(*asked.stored);
    return executeWrite(m_modifySql) > 0;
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
    if (&sql == &m_modifySql)
        checkOnlySetFieldsWritten();
    fb::Statement statement;
    prepareStatement(statement, sql, Binding::Posting);
    statement.execute();
    return statement.rowsAffected();
}

EditableSqlDataSet::RowConflict EditableSqlDataSet::resolveRowConflict(bool, const QList<const Field *> &, bool *)
{
    return RowConflict::Drop;
}

bool EditableSqlDataSet::storedAsRead(const RecordValues &stored, Compare compare) const
{
    fb::Statement modify;
    modify.setSql(m_modifySql);
    for (const QString &name : modify.paramNames()) {
        if (!name.startsWith(oldPrefix, Qt::CaseInsensitive))
            continue;
        const Field *field = findField(name.mid(oldPrefix.size()));
        if (!field || (compare == Compare::Seen && !seenByUser(*field)))
            continue;
        for (int i = 0; i < fieldDefs().size(); ++i) {
            if (fieldDefs()[i].name.compare(field->fieldName(), Qt::CaseInsensitive) != 0)
                continue;
            if (compare == Compare::Seen ? !sameSeen(stored.at(i), field->oldValue())
                                         : !sameValue(stored.at(i), field->oldValue()))
                return false;
        }
    }
    return true;
}

void EditableSqlDataSet::takeStoredColumns(const QStringList &columns)
{
    if (!active() || isEmpty() || state() == DataSetState::Insert)
        return;
    const std::optional<RecordValues> stored = readRecord(Binding::Stored);
    if (!stored)
        return;
    QList<int> indexes;
    for (int i = 0; i < fieldDefs().size(); ++i)
        for (const QString &c : columns)
            if (fieldDefs()[i].name.compare(c, Qt::CaseInsensitive) == 0)
                indexes << i;
    DataSet::takeStoredColumns(*stored, indexes);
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
