/*
 * Keeps records in memory as rows read by openCursor and shows them through fields. A field is
 * bound either to a column or to a slot in the row's cached calculated values. A browse cursor
 * (m_current) walks the stored rows. Edit, Insert and SetKey work on a separate buffer that post
 * moves into the rows once writeRecord succeeds, or that cancel drops. Every change is announced
 * to the sources through notify unless controls are disabled. open binds the fields to the
 * cursor's columns and close unbinds them, so fields may be added or removed only while the
 * dataset is closed.
 */
#include "platform/dataset/DataSet.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/UnsavedChanges.h"
#include "platform/dataset/ValueConversion.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace ds {

namespace {

// Puts a value back when the scope is left, whatever happens.
template <typename T>
class Restore {
public:
    // Saves the current value and sets the new one. The destructor puts the saved value back, even
    // when an exception leaves the scope.
    Restore(T &target, T value)
        : m_target(target)
        , m_saved(target)
    {
        m_target = value;
    }
    ~Restore() { m_target = m_saved; }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    T &m_target;
    T m_saved;
};

QString upper(const QString &name)
{
    return name.trimmed().toUpper();
}

// The names of the automatic fields of these columns, one per column; a
// repeated column name gets a suffix ("NAME_1") so that every field can be
// found by name.
QStringList automaticNames(const QList<FieldDef> &defs)
{
    QStringList names;
    QSet<QString> taken;
    for (const FieldDef &def : defs) {
        QString name = def.name;
        // Suffixes count up until a free name is found, compared without regard to case. Columns
        // NAME, name and NAME give NAME, name_1 and NAME_2. Columns A, A_1 and A give A, A_1 and
        // A_2.
        for (int n = 1; taken.contains(upper(name)); ++n)
            name = def.name + QLatin1Char('_') + QString::number(n);
        taken.insert(upper(name));
        names.append(name);
    }
    return names;
}

} // namespace

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
}

DataSet::~DataSet()
{
    // Derived parts are gone: no events, just let go of the sources, whose
    // links then see an inactive dataset.
    m_state = DataSetState::Inactive;
    // The state is set to Inactive first, so links reading it see a closed dataset. The list is
    // copied because it is cleared before the sources are told.
    const QList<DataSource *> sources = m_sources;
    m_sources.clear();
    for (DataSource *source : sources)
        source->dataSetDestroyed();
}

QString DataSet::errorText(const QString &message) const
{
    // Messages are prefixed with the object name when it has one, as in "Clientes: Record not
    // found".
    return objectName().isEmpty() ? message : objectName() + QStringLiteral(": ") + message;
}

// --- Fields ---

Field &DataSet::addField(const QString &name, FieldType type, int size, FieldKind kind)
{
    // Fields change only while the dataset is closed. Names are trimmed and must be unique without
    // regard to case.
    if (active())
        throw DataSetError(errorText(QStringLiteral("Cannot add field '%1' to an open dataset").arg(name)));
    if (name.trimmed().isEmpty())
        throw DataSetError(errorText(QStringLiteral("A field needs a name")));
    if (findField(name))
        throw DataSetError(errorText(QStringLiteral("Duplicate field name '%1'").arg(name)));
    m_fields.push_back(std::unique_ptr<Field>(new Field(this, name.trimmed(), type, size, kind)));
    Field &added = *m_fields.back();
    // The index is the field's position in m_fields.
    added.m_index = int(m_fields.size()) - 1;
    // The key is the trimmed, upper-cased name, the same form findField looks up.
    m_fieldsByName.insert(upper(name), &added);
    return added;
}

void DataSet::clearFields()
{
    if (active())
        throw DataSetError(errorText(QStringLiteral("Cannot remove the fields of an open dataset")));
    m_fieldsByName.clear();
    m_fields.clear();
    // After this, the next bind creates automatic fields again.
    m_automaticFields = false;
}

Field &DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DataSetError(errorText(QStringLiteral("Field index %1 out of range").arg(index)));
    return *m_fields[size_t(index)];
}

QList<Field *> DataSet::fields() const
{
    QList<Field *> result;
    result.reserve(fieldCount());
    for (const auto &f : m_fields)
        result.append(f.get());
    return result;
}

Field *DataSet::findField(const QString &name) const
{
    return m_fieldsByName.value(upper(name), nullptr);
}

QStringList DataSet::declaredFieldNames()
{
    QStringList names;
    // Declared fields win. Without any, the names are those bindFields would give the described
    // columns.
    if (!m_fields.empty()) {
        for (const auto &f : m_fields)
            names.append(f->fieldName());
        return names;
    }
    return automaticNames(describeColumns());
}

Field &DataSet::fieldByName(const QString &name) const
{
    Field *found = findField(name);
    if (!found)
        throw DataSetError(errorText(QStringLiteral("Field '%1' not found").arg(name)));
    return *found;
}

QList<Field *> DataSet::fieldList(const QString &names) const
{
    QList<Field *> result;
    // Names are separated by ";" and empty parts are skipped, so "A;;B" yields two fields. An
    // unknown name throws through fieldByName.
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result.append(&fieldByName(name));
    if (result.isEmpty())
        throw DataSetError(errorText(QStringLiteral("No field names given")));
    return result;
}

void DataSet::bindFields()
{
    // Calculated slots are numbered anew on every bind.
    m_calcSlots = 0;
    // With no declared fields, one data field per column is created and flagged, so unbindFields
    // removes them again.
    if (m_fields.empty()) {
        // Automatic fields, one per column.
        m_automaticFields = true;
        const QStringList names = automaticNames(m_defs);
        for (int i = 0; i < m_defs.size(); ++i) {
            const FieldDef &def = m_defs[i];
            Field &f = addField(names[i], def.type, def.size);
            f.m_required = def.required;
            f.m_origin = def.origin;
            f.m_column = i;
        }
        return;
    }

    QHash<QString, int> columns;
    for (int i = 0; i < m_defs.size(); ++i) {
        // When column names repeat, the first column of that name is the one a declared field
        // binds to.
        if (!columns.contains(upper(m_defs[i].name)))
            columns.insert(upper(m_defs[i].name), i);
    }
    for (const auto &f : m_fields) {
        // Calculated and lookup fields take consecutive slots in declaration order. Fields Data,
        // Calc, Data and Lookup get slots 0 and 1.
        if (f->m_fieldKind != FieldKind::Data) {
            f->m_column = -1;
            f->m_calcSlot = m_calcSlots++;
            continue;
        }
        // A data field with no matching column throws, leaving the binding half done. open's
        // handler undoes it.
        const auto column = columns.constFind(upper(f->m_fieldName));
        if (column == columns.constEnd())
            throw DataSetError(errorText(QStringLiteral("Field '%1' not found").arg(f->m_fieldName)));
        const FieldDef &def = m_defs[*column];
        if (!typesCompatible(f->m_dataType, def.type))
            throw DataSetError(errorText(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                                             .arg(f->m_fieldName, fieldTypeName(f->m_dataType),
                                                  fieldTypeName(def.type))));
        f->m_column = *column;
        f->m_calcSlot = -1;
        // A string field declared with size 0 takes the column's size. The origin is filled only
        // when the field has none.
        if (f->m_size == 0 && f->m_dataType == FieldType::String)
            f->m_size = def.size;
        if (f->m_origin.isEmpty())
            f->m_origin = def.origin;
    }

    // Lookup definitions are checked once every field is bound, so their key fields can be
    // resolved by name.
    for (const auto &f : m_fields) {
        if (f->m_fieldKind != FieldKind::Lookup)
            continue;
        if (!f->lookupDataSet() || f->m_keyFields.isEmpty() || f->m_lookupKeyFields.isEmpty()
            || f->m_lookupResultField.isEmpty())
            throw DataSetError(errorText(QStringLiteral("Lookup information for field '%1' is incomplete")
                                             .arg(f->m_fieldName)));
        // Only the key fields are resolved here. The result field and lookup key fields are names
        // in the other dataset and are used only when a lookup runs.
        fieldList(f->m_keyFields); // throws when a key field is missing
    }
}

void DataSet::unbindFields()
{
    // Automatic fields are removed. Declared ones stay but lose their column and slot.
    if (m_automaticFields) {
        m_fieldsByName.clear();
        m_fields.clear();
        m_automaticFields = false;
    }
    for (const auto &f : m_fields) {
        f->m_column = -1;
        f->m_calcSlot = -1;
    }
    m_calcSlots = 0;
}

// --- Values ---

const DataSet::Row *DataSet::activeRow() const
{
    // Picks the row that field reads see. In Browse that is the viewed row set by displayTextAt or
    // else the current row. In the editing states it is the buffer, and during a calculation it is
    // the row being calculated.
    switch (m_state) {
    case DataSetState::Browse:
        if (m_viewRow)
            return m_viewRow;
        return m_current >= 0 ? &m_rows[size_t(m_current)] : nullptr;
    case DataSetState::Edit:
    case DataSetState::Insert:
    case DataSetState::SetKey:
        return &m_buffer;
    case DataSetState::CalcFields:
        return m_calcRow;
    case DataSetState::Inactive:
        break;
    }
    return nullptr;
}

QVariant DataSet::rowValue(const Row &row, const Field &field) const
{
    // QList::value gives NULL for a column index past the row's end.
    if (field.m_column >= 0)
        return row.data.value(field.m_column);
    // A non-data field that is not bound reads NULL.
    if (field.m_calcSlot < 0)
        return {};
    // Outside a calculation the cache is filled on the first read. During one, slots not yet
    // worked out read NULL, because calculate reset them.
    if (m_state != DataSetState::CalcFields)
        ensureCalculated(row);
    return row.calc.value(field.m_calcSlot);
}

QVariant DataSet::fieldValue(const Field &field) const
{
    const Row *row = activeRow();
    return row ? rowValue(*row, field) : QVariant();
}

QVariant DataSet::fieldOldValue(const Field &field) const
{
    // In Edit the old value is the stored row's. A record being inserted has none.
    switch (m_state) {
    case DataSetState::Edit:
        return rowValue(m_rows[size_t(m_current)], field);
    case DataSetState::Insert:
        return {};
    default:
        return fieldValue(field);
    }
}

void DataSet::checkFieldWritable(const Field &field) const
{
    // During a calculation only calculated and lookup fields can be written, by the lookups and
    // onCalcFields.
    if (m_state == DataSetState::CalcFields) {
        if (field.m_fieldKind == FieldKind::Data)
            throw DataSetError(errorText(QStringLiteral("Field '%1' cannot be modified").arg(field.m_fieldName)));
        return;
    }
    if (!isEditState(m_state))
        throw DataSetError(errorText(QStringLiteral("Dataset not in edit or insert mode")));
    // In set-key state any data field can take a key, read-only or not.
    if (m_state == DataSetState::SetKey) {
        if (field.m_fieldKind != FieldKind::Data)
            throw DataSetError(errorText(QStringLiteral("Field '%1' cannot be modified").arg(field.m_fieldName)));
        return;
    }
    // In Edit and Insert, read-only and calculated fields are refused. Lookup fields are allowed
    // and go to their key fields.
    if (field.m_readOnly || field.m_fieldKind == FieldKind::Calculated)
        throw DataSetError(errorText(QStringLiteral("Field '%1' cannot be modified").arg(field.m_fieldName)));
}

void DataSet::setFieldValue(Field &field, const QVariant &value)
{
    // A field with neither a column nor a slot belongs to no open binding.
    if (field.m_column < 0 && field.m_calcSlot < 0)
        throw DataSetError(errorText(QStringLiteral("Dataset not in edit or insert mode")));
    checkFieldWritable(field);
    // Writing a lookup field outside a calculation writes the matching key into the key fields
    // instead.
    if (field.m_fieldKind == FieldKind::Lookup && m_state != DataSetState::CalcFields) {
        setLookupValue(field, value);
        return;
    }
    QVariant converted;
    try {
        // A conversion error gets the field's caption before it goes on.
        converted = value::toType(value, field.m_dataType, field.m_size, field.m_fieldName);
    } catch (DataSetError &e) {
        // The field's caption, for a notice that names what the user sees.
        e.setEtiquetaCampo(field.displayLabel());
        throw;
    }

    if (m_state == DataSetState::CalcFields) {
        m_calcRow->calc[field.m_calcSlot] = converted;
        return;
    }
    if (m_state == DataSetState::SetKey) {
        // Key values skip validation, onChange and the modified flag.
        m_buffer.data[field.m_column] = converted;
        notify(DataEvent::RecordChanged, &field);
        return;
    }

    QVariant &slot = m_buffer.data[field.m_column];
    // The previous value is kept so that a throwing onValidate or calculation puts the cell back.
    // Its cache is then marked stale.
    const QVariant previous = slot;
    slot = converted;
    try {
        if (field.onValidate)
            field.onValidate(field);
        if (m_autoCalcFields)
            calculate(m_buffer);
    } catch (...) {
        m_buffer.data[field.m_column] = previous;
        m_buffer.calcValid = false;
        throw;
    }
    // The buffer is marked modified, and this column as set in this edit, for setInThisEdit.
    m_modified = true;
    m_setInEdit.resize(m_defs.size(), false);
    m_setInEdit[size_t(field.m_column)] = true;
    // Links are told and onChange runs only once the value has passed validation and calculation.
    notify(DataEvent::RecordChanged, &field);
    if (field.onChange)
        field.onChange(field);
}

void DataSet::setLookupValue(Field &field, const QVariant &value)
{
    // Writing a lookup field chooses the record of the lookup dataset whose
    // result is the value, and writes its key into the key fields.
    DataSet *lookupSet = field.lookupDataSet();
    if (!lookupSet)
        throw DataSetError(errorText(QStringLiteral("Lookup information for field '%1' is incomplete")
                                         .arg(field.m_fieldName)));
    const QList<Field *> keys = fieldList(field.m_keyFields);
    // Finds the lookup record whose result field equals the value and returns its key values. An
    // invalid value clears the keys.
    const QVariant found = value.isValid()
        ? lookupSet->lookup(field.m_lookupResultField, value, field.m_lookupKeyFields)
        : QVariant();
    // One key field takes the found value directly. Several take the list's items by position, and
    // items that are missing give NULL, so a failed lookup clears every key.
    if (keys.size() == 1) {
        keys.first()->setValue(found);
        return;
    }
    const QVariantList values = found.toList();
    for (int i = 0; i < keys.size(); ++i)
        keys[i]->setValue(values.value(i));
}

// --- Calculated and lookup fields ---

void DataSet::calculate(Row &row)
{
    // The cache is reset to NULLs and marked valid up front. A failure below marks it stale again.
    row.calc = RecordValues(m_calcSlots);
    row.calcValid = true;
    if (m_calcSlots == 0)
        return;

    // For the run, the state and the calculated row are switched, so field writes land in this
    // row's slots. Both are put back on any exit.
    Restore<DataSetState> state(m_state, DataSetState::CalcFields);
    Restore<Row *> calcRow(m_calcRow, &row);
    try {
        for (const auto &f : m_fields) {
            if (f->m_fieldKind != FieldKind::Lookup)
                continue;
            DataSet *lookupSet = f->lookupDataSet();
            // A missing or closed lookup dataset leaves the field NULL.
            if (!lookupSet || !lookupSet->active())
                continue;
            const QList<Field *> keys = fieldList(f->m_keyFields);
            QVariantList keyValues;
            bool anyNull = false;
            for (Field *key : keys) {
                keyValues.append(rowValue(row, *key));
                anyNull = anyNull || !keyValues.last().isValid();
            }
            // Any NULL key leaves the lookup field NULL without searching.
            if (anyNull)
                continue;
            // One key is passed as a plain value and several as a list, the two forms keyList
            // accepts.
            const QVariant keyValue = keys.size() == 1 ? keyValues.first() : QVariant(keyValues);
            row.calc[f->m_calcSlot] = value::toType(
                lookupSet->lookup(f->m_lookupKeyFields, keyValue, f->m_lookupResultField), f->m_dataType,
                f->m_size, f->m_fieldName);
        }
        // onCalcFields runs after every lookup, so it can read their results.
        doCalcFields();
    } catch (...) {
        // A failed calculation leaves the cache stale, so the next read tries again.
        row.calcValid = false;
        throw;
    }
}

// Reading a field from a const method may fill the row's cache, which is why the const is cast
// away.
void DataSet::ensureCalculated(const Row &row) const
{
    // The calculated values are a cache of the row, filled when first read.
    if (!row.calcValid)
        const_cast<DataSet *>(this)->calculate(const_cast<Row &>(row));
}

// --- Records ---

DataSet::Row DataSet::blankRow() const
{
    Row row;
    // Holds one NULL per column and per calculated slot.
    row.data = RecordValues(m_defs.size());
    row.calc = RecordValues(m_calcSlots);
    return row;
}

DataSet::Row DataSet::makeRow(RecordValues &&values)
{
    Row row;
    // Ids only ever increase, so a bookmark never matches a later row by accident.
    row.id = m_nextId++;
    row.data = std::move(values);
    return row;
}

void DataSet::checkWidth(const RecordValues &values) const
{
    // Every row must have exactly one value per column, or field column indexes would point past
    // it.
    if (values.size() != m_defs.size())
        throw DataSetError(errorText(QStringLiteral("A record has %1 values for %2 columns")
                                         .arg(values.size())
                                         .arg(m_defs.size())));
}

bool DataSet::setInThisEdit(int column) const
{
    // False outside the editing states and for a column index out of range.
    return isEditState(m_state) && column >= 0 && size_t(column) < m_setInEdit.size() && m_setInEdit[size_t(column)];
}

const RecordValues &DataSet::storedValues(int row) const
{
    if (row < 0 || row >= recordCount())
        throw DataSetError(errorText(QStringLiteral("Record %1 out of range").arg(row)));
    return m_rows[size_t(row)].data;
}

void DataSet::setRecordValues(const RecordValues &values)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DataSetError(errorText(QStringLiteral("Dataset not in edit or insert mode")));
    checkWidth(values);
    // Replaces the whole edit buffer without notifying links. The buffer's calculated values must
    // be worked out again.
    m_buffer.data = values;
    m_buffer.calcValid = false;
}

void DataSet::replaceStoredValues(const RecordValues &values)
{
    if (m_current < 0 || m_current >= recordCount())
        throw DataSetError(errorText(QStringLiteral("No current record")));
    checkWidth(values);
    // Overwrites the stored current row directly, without writing it anywhere or telling links.
    m_rows[size_t(m_current)].data = values;
    m_rows[size_t(m_current)].calcValid = false;
}

void DataSet::takeStoredColumns(const RecordValues &values, const QList<int> &columns)
{
    // Does nothing with no current record or while inserting.
    if (m_current < 0 || m_current >= recordCount() || m_state == DataSetState::Insert)
        return;
    checkWidth(values);
    Row &row = m_rows[size_t(m_current)];
    const bool editing = m_state == DataSetState::Edit;
    for (int i : columns) {
        // The columns are copied into the stored row and, in Edit, into the buffer too, so the
        // other columns being edited are kept.
        row.data[i] = values.at(i);
        if (editing)
            m_buffer.data[i] = values.at(i);
    }
    row.calcValid = false;
    m_buffer.calcValid = false;
    // Links are told once per column whose name finds a field.
    for (int i : columns)
        if (Field *field = findField(m_defs.at(i).name))
            notify(DataEvent::RecordChanged, field);
}

void DataSet::postAsNewRecord(const RecordValues &storedNow)
{
    if (m_state != DataSetState::Edit)
        throw DataSetError(errorText(QStringLiteral("Dataset not in edit mode")));
    // The stored row takes what is stored now, and post then inserts the edited buffer after it as
    // a new row.
    replaceStoredValues(storedNow);
    m_postAsNew = true;
}

void DataSet::replaceRows(std::vector<RecordValues> rows)
{
    // Every row is checked before any replaces the old ones, so a bad row leaves the set as it
    // was.
    for (const RecordValues &values : rows)
        checkWidth(values);
    std::vector<Row> fresh;
    fresh.reserve(rows.size());
    for (RecordValues &values : rows)
        fresh.push_back(makeRow(std::move(values)));
    m_rows = std::move(fresh);
    if (m_rows.empty()) {
        m_current = -1;
        m_bof = m_eof = true;
    } else {
        // The cursor keeps its index within the new count. With 5 rows at index 4 and 3 new rows,
        // it moves to index 2.
        m_current = std::clamp(m_current, 0, recordCount() - 1);
        m_bof = m_eof = false;
    }
    notify(DataEvent::DataSetChanged);
}

void DataSet::clearRows()
{
    m_rows.clear();
    // The edit buffer goes too. The state is left to the caller.
    m_buffer = Row();
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
}

QVariant DataSet::valueAt(int row, const Field &field)
{
    if (field.m_dataSet != this)
        throw DataSetError(errorText(QStringLiteral("Field '%1' belongs to another dataset").arg(field.m_fieldName)));
    if (row < 0 || row >= recordCount())
        throw DataSetError(errorText(QStringLiteral("Record %1 out of range").arg(row)));
    // Size 0 converts the value without a length limit.
    return value::toType(rowValue(m_rows[size_t(row)], field), field.m_dataType, 0, field.m_fieldName);
}

QString DataSet::displayTextAt(int row, Field &field)
{
    if (field.m_dataSet != this)
        throw DataSetError(errorText(QStringLiteral("Field '%1' belongs to another dataset").arg(field.m_fieldName)));
    if (row < 0 || row >= recordCount())
        throw DataSetError(errorText(QStringLiteral("Record %1 out of range").arg(row)));
    // The row being edited shows its buffer's text.
    if (m_state == DataSetState::Edit && row == m_current)
        return field.displayText();
    // For the duration of the call the state reads Browse and the viewed row is this one, so
    // activeRow serves it. Both are put back afterwards.
    Restore<DataSetState> state(m_state, DataSetState::Browse);
    Restore<const Row *> view(m_viewRow, &m_rows[size_t(row)]);
    return field.displayText();
}

// --- Life cycle ---

void DataSet::open()
{
    // Opening an open dataset does nothing.
    if (active())
        return;
    doBeforeOpen();

    QList<FieldDef> defs;
    std::vector<RecordValues> rows;
    openCursor(defs, rows);
    try {
        m_defs = defs;
        bindFields();
        for (const RecordValues &values : rows)
            checkWidth(values);
    } catch (...) {
        unbindFields();
        m_defs.clear();
        closeCursor();
        throw;
    }

    m_rows.clear();
    m_rows.reserve(rows.size());
    for (RecordValues &values : rows)
        m_rows.push_back(makeRow(std::move(values)));
    // The cursor starts on the first row. bof is set, and eof only for an empty set.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    // Links learn of the Browse state before onAfterOpen runs.
    setState(DataSetState::Browse);

    doAfterOpen();
    // After-scroll runs only when there is a record to stand on.
    if (!isEmpty())
        doAfterScroll();
}

void DataSet::close()
{
    if (!active())
        return;
    // Unposted typed changes are reported before anything closes.
    checkNoTypedChanges("close");
    doBeforeClose();
    // The state goes to Inactive before the rows are dropped, so links stop reading them. Fields
    // are unbound even if closeCursor throws.
    setState(DataSetState::Inactive);
    clearRows();
    try {
        closeCursor();
    } catch (...) {
        unbindFields();
        throw;
    }
    unbindFields();
    doAfterClose();
}

void DataSet::setActive(bool on)
{
    if (on)
        open();
    else
        close();
}

std::vector<RecordValues> DataSet::readAllRows()
{
    // Reopens the cursor. The new columns must match the old ones by position, name (regardless of
    // case) and type. Row widths are checked later by replaceRows.
    closeCursor();
    QList<FieldDef> defs;
    std::vector<RecordValues> rows;
    openCursor(defs, rows);
    bool same = defs.size() == m_defs.size();
    for (int i = 0; same && i < defs.size(); ++i)
        same = upper(defs[i].name) == upper(m_defs[i].name) && defs[i].type == m_defs[i].type;
    if (!same)
        throw DataSetError(errorText(QStringLiteral("The columns of the dataset changed")));
    return rows;
}

// --- States and notifications ---

void DataSet::checkNoTypedChanges(const char *operation) const
{
    // Only a modified Edit or Insert counts. Set-key values are not typed changes.
    if (isEditState(m_state) && m_state != DataSetState::SetKey && m_modified)
        reportUnsavedChanges(objectName(), QString::fromLatin1(operation));
}

void DataSet::checkActive() const
{
    if (!active())
        throw DataSetError(errorText(QStringLiteral("Cannot perform this operation on a closed dataset")));
}

void DataSet::checkCanModify() const
{
    if (!canModify())
        throw DataSetError(errorText(QStringLiteral("Cannot modify a read-only dataset")));
}

void DataSet::setState(DataSetState state)
{
    // No notice when the state is unchanged.
    if (m_state == state)
        return;
    m_state = state;
    notify(DataEvent::StateChanged);
}

void DataSet::notify(DataEvent event, Field *field, int distance)
{
    // Disabled controls are told nothing at all. enableControls catches them up afterwards.
    if (m_disableCount > 0)
        return;
    bool handled = false;
    // Loops over a copy and skips sources removed during the loop. It stops at the first source
    // that handles the event.
    const QList<DataSource *> sources = m_sources;
    for (DataSource *source : sources) {
        if (!m_sources.contains(source))
            continue;
        source->dataEvent(event, field, distance, handled);
        if (handled)
            break;
    }
}

void DataSet::disableControls()
{
    // Calls nest. Only the first records the state to compare with later.
    if (m_disableCount++ == 0)
        m_disableState = m_state;
}

void DataSet::enableControls()
{
    // An unbalanced enable is ignored. Only the outermost one notifies: a StateChanged if the
    // state differs, and a DataSetChanged if the dataset was and is open.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_disableState != m_state)
        notify(DataEvent::StateChanged);
    if (m_disableState != DataSetState::Inactive && m_state != DataSetState::Inactive)
        notify(DataEvent::DataSetChanged);
}

// An unset event is skipped.
void DataSet::runEvent(const Event &event)
{
    if (event)
        event(*this);
}

template <typename Step>
void DataSet::runStep(const ErrorEvent &handler, Step step)
{
    // Runs the step until it succeeds. On a std::exception the handler picks the action: Retry
    // runs the step again, Abort throws a silent abort, and Fail or no handler rethrows the
    // original error. Other exceptions pass through untouched.
    for (;;) {
        try {
            step();
            return;
        } catch (const std::exception &error) {
            if (!handler)
                throw;
            DataAction action = DataAction::Fail;
            handler(*this, error, action);
            if (action == DataAction::Retry)
                continue;
            if (action == DataAction::Abort)
                throw DataSetError::aborted();
            throw;
        }
    }
}

// Each hook just runs its event when one is set.
void DataSet::doBeforeOpen() { runEvent(onBeforeOpen); }
void DataSet::doAfterOpen() { runEvent(onAfterOpen); }
void DataSet::doBeforeClose() { runEvent(onBeforeClose); }
void DataSet::doAfterClose() { runEvent(onAfterClose); }
void DataSet::doBeforeInsert() { runEvent(onBeforeInsert); }
void DataSet::doAfterInsert() { runEvent(onAfterInsert); }
void DataSet::doBeforeEdit() { runEvent(onBeforeEdit); }
void DataSet::doAfterEdit() { runEvent(onAfterEdit); }
void DataSet::doBeforePost() { runEvent(onBeforePost); }
void DataSet::doAfterPost() { runEvent(onAfterPost); }
void DataSet::doBeforeCancel() { runEvent(onBeforeCancel); }
void DataSet::doAfterCancel() { runEvent(onAfterCancel); }
void DataSet::doBeforeDelete() { runEvent(onBeforeDelete); }
void DataSet::doAfterDelete() { runEvent(onAfterDelete); }
void DataSet::doBeforeScroll() { runEvent(onBeforeScroll); }
void DataSet::doAfterScroll() { runEvent(onAfterScroll); }
void DataSet::doOnNewRecord() { runEvent(onNewRecord); }
void DataSet::doCalcFields() { runEvent(onCalcFields); }

// --- Navigation ---

bool DataSet::isEmpty() const
{
    // A set with no rows is not empty while a record is being inserted.
    return m_rows.empty() && m_state != DataSetState::Insert;
}

int DataSet::recNo() const
{
    // During an insert this is the 1-based position the new row will take.
    if (m_state == DataSetState::Insert)
        return m_insertAt + 1;
    return m_current + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    // Clamped to the records. With 3 rows, recNo 10 goes to index 2 and 0 goes to index 0. An
    // empty set does nothing.
    const int target = std::clamp(recNo, 1, std::max(recordCount(), 1)) - 1;
    if (m_rows.empty() || target == m_current)
        return;
    scrollTo(target);
}

void DataSet::moveTo(int row, bool bof, bool eof)
{
    // The calculated fields are worked out before the cursor moves, so a
    // failing calculation leaves it where it was.
    if (row >= 0) {
        m_rows[size_t(row)].calcValid = false;
        calculate(m_rows[size_t(row)]);
    }
    m_current = row;
    m_bof = bof;
    m_eof = eof;
}

void DataSet::scrollTo(int row)
{
    doBeforeScroll();
    moveTo(row, false, false);
    notify(DataEvent::DataSetChanged);
    doAfterScroll();
}

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    doBeforeScroll();
    // On an empty set the cursor is -1 with bof and eof both set.
    moveTo(m_rows.empty() ? -1 : 0, true, m_rows.empty());
    notify(DataEvent::DataSetChanged);
    doAfterScroll();
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    doBeforeScroll();
    // recordCount() - 1 is -1 for an empty set. eof is always set, and bof only when the set is
    // empty.
    moveTo(recordCount() - 1, m_rows.empty(), true);
    notify(DataEvent::DataSetChanged);
    doAfterScroll();
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

int DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    doBeforeScroll();
    // A move at an edge toward that edge, a zero distance or an empty set moves nothing and
    // returns 0.
    if ((distance > 0 && m_eof) || (distance < 0 && m_bof) || distance == 0 || m_rows.empty())
        return 0;
    // Moves as far as the rows allow. With 5 rows at index 3, a distance of 4 moves 1 and sets
    // eof. At index 1, a distance of -10 moves -1 and sets bof.
    const int target = std::clamp(m_current + distance, 0, recordCount() - 1);
    const int moved = target - m_current;
    if (moved != 0)
        moveTo(target, false, false);
    // bof or eof is set only when the move fell short in its direction. A full move clears both.
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    // Links get the distance actually moved.
    if (moved != 0)
        notify(DataEvent::Scrolled, nullptr, moved);
    doAfterScroll();
    return moved;
}

Bookmark DataSet::bookmark() const
{
    // 0 stands for no bookmark: closed, inserting or no current row.
    if (m_state == DataSetState::Inactive || m_state == DataSetState::Insert || m_current < 0)
        return 0;
    return m_rows[size_t(m_current)].id;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const
{
    return bookmark != 0
        && std::any_of(m_rows.begin(), m_rows.end(), [bookmark](const Row &row) { return row.id == bookmark; });
}

void DataSet::gotoBookmark(Bookmark bookmark)
{
    checkActive();
    checkBrowseMode();
    // A bookmark of 0 never matches, so it throws "Record not found".
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [bookmark](const Row &row) { return row.id == bookmark && bookmark != 0; });
    if (found == m_rows.end())
        throw DataSetError(errorText(QStringLiteral("Record not found")));
    scrollTo(int(found - m_rows.begin()));
}

QVariantList DataSet::keyList(const QList<Field *> &fields, const QVariant &keyValues) const
{
    QVariantList keys;
    // A single field may take a plain value. Otherwise a list is expected, and its length must
    // equal the number of fields.
    if (fields.size() == 1 && keyValues.typeId() != QMetaType::QVariantList)
        keys.append(keyValues);
    else
        keys = keyValues.toList();
    if (keys.size() != fields.size())
        throw DataSetError(errorText(QStringLiteral("%1 key values given for %2 key fields")
                                         .arg(keys.size())
                                         .arg(fields.size())));
    for (int i = 0; i < keys.size(); ++i) {
        const Field &f = *fields[i];
        // A key for a text field is compared as text; others in the field's type.
        keys[i] = isTextType(f.m_dataType) ? (keys[i].isValid() ? QVariant(value::toText(keys[i])) : QVariant())
                                           : value::toType(keys[i], f.m_dataType, 0, f.m_fieldName);
    }
    return keys;
}

int DataSet::findRow(const QList<Field *> &fields, const QVariantList &keys, LocateOptions options)
{
    // Case and partial matching apply only to text fields.
    const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                   : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    for (int r = 0; r < recordCount(); ++r) {
        const Row &row = m_rows[size_t(r)];
        bool match = true;
        for (int i = 0; match && i < fields.size(); ++i) {
            const Field &f = *fields[i];
            // Stored values are converted to the field's type before comparing, as the keys were
            // in keyList.
            const QVariant value = value::toType(rowValue(row, f), f.m_dataType, 0, f.m_fieldName);
            const QVariant &key = keys[i];
            // NULL matches only NULL.
            if (!key.isValid() || !value.isValid())
                match = !key.isValid() && !value.isValid();
            else if (isTextType(f.m_dataType))
                match = partial ? value.toString().startsWith(key.toString(), cs)
                                : value.toString().compare(key.toString(), cs) == 0;
            else
                match = value == key;
        }
        if (match)
            return r;
    }
    // Scans the rows in order and returns the first match, or -1 when none matches.
    return -1;
}

bool DataSet::locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const QList<Field *> fields = fieldList(keyFields);
    const int found = findRow(fields, keyList(fields, keyValues), options);
    if (found < 0)
        return false;
    scrollTo(found);
    return true;
}

QVariant DataSet::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    checkActive();
    const QList<Field *> fields = fieldList(keyFields);
    // Unlike locate, it neither moves the cursor nor leaves edit mode. The result names are
    // resolved even without a match, so a bad name always throws.
    const int found = findRow(fields, keyList(fields, keyValues), {});
    const QList<Field *> results = fieldList(resultFields);
    if (found < 0)
        return {};
    if (results.size() == 1)
        return valueAt(found, *results.first());
    QVariantList values;
    for (Field *result : results)
        values.append(valueAt(found, *result));
    return values;
}

// --- Editing ---

void DataSet::edit()
{
    checkActive();
    // Already editing or inserting does nothing. An empty set starts an insert instead.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (m_rows.empty()) {
        insert();
        return;
    }
    checkBrowseMode();
    checkCanModify();
    doBeforeEdit();
    // prepareEdit runs under onEditError. The buffer and its calculated values are ready before
    // the state changes, so any failure leaves Browse untouched.
    runStep(onEditError, [this] { prepareEdit(); });
    Row buffer = m_rows[size_t(m_current)];
    calculate(buffer);
    m_buffer = std::move(buffer);
    m_modified = false;
    m_setInEdit.assign(m_defs.size(), false);
    setState(DataSetState::Edit);
    notify(DataEvent::RecordChanged);
    doAfterEdit();
}

void DataSet::insert()
{
    beginInsert(false);
}

void DataSet::append()
{
    beginInsert(true);
}

void DataSet::beginInsert(bool append)
{
    checkActive();
    checkBrowseMode();
    checkCanModify();
    doBeforeInsert();
    doBeforeScroll();

    m_insertFrom = m_current;
    // Insert places the new row before the current one. Append, or a set with no current row,
    // places it at the end. With 4 rows at index 1, insert goes to 1 and append to 4.
    m_insertAt = append || m_current < 0 ? recordCount() : m_current;
    m_buffer = blankRow();
    m_setInEdit.assign(m_defs.size(), false);
    const bool bof = m_bof;
    const bool eof = m_eof;
    m_bof = m_eof = false;
    setState(DataSetState::Insert);
    // Defaults from onNewRecord are followed by a calculation. On failure the buffer, bof, eof and
    // Browse state are restored, and the cursor never moved.
    try {
        doOnNewRecord();
        calculate(m_buffer);
    } catch (...) {
        m_buffer = Row();
        m_bof = bof;
        m_eof = eof;
        setState(DataSetState::Browse);
        notify(DataEvent::DataSetChanged);
        throw;
    }
    // Values set by onNewRecord do not make the record count as modified.
    m_modified = false;
    notify(DataEvent::DataSetChanged);
    doAfterInsert();
    doAfterScroll();
}

void DataSet::checkRequiredFields()
{
    for (const auto &f : m_fields) {
        // The first required, writable data field that is NULL takes the focus and throws with the
        // reason Falta. The caption is added only when it differs from the name.
        if (f->m_fieldKind == FieldKind::Data && f->m_required && !f->m_readOnly && f->isNull()) {
            f->focusControl();
            DataSetError::ValorRechazado falta;
            falta.motivo = DataSetError::ValorRechazado::Motivo::Falta;
            falta.tipo = f->dataType();
            falta.campo = f->fieldName();
            if (f->displayLabel() != f->fieldName())
                falta.etiqueta = f->displayLabel();
            throw DataSetError(errorText(QStringLiteral("El campo '%1' debe tener un valor").arg(f->displayLabel())),
                               falta);
        }
    }
}

void DataSet::updateRecord()
{
    if (!isEditState(m_state))
        throw DataSetError(errorText(QStringLiteral("Dataset not in edit or insert mode")));
    // Links write their pending text before the buffer is checked or stored.
    notify(DataEvent::UpdateData);
}

void DataSet::post()
{
    checkActive();
    updateRecord();
    // Posting set-key state only returns to Browse. gotoKey does the search.
    if (m_state == DataSetState::SetKey) {
        setState(DataSetState::Browse);
        notify(DataEvent::DataSetChanged);
        return;
    }

    const bool inserting = m_state == DataSetState::Insert;
    // Asked before writing, the post starts again once answered; whatever
    // ends the post ends the answer with it.
    struct Again {
        // On any exit, this resets the flag that tells writeRecord it is running again after an
        // answer.
        bool &flag;
        ~Again() { flag = false; }
    } again{m_writingAgain};
    m_writingAgain = false;
    for (;;) {
        try {
            doBeforePost();
            // Cleared before each attempt, so only a postAsNewRecord during this attempt counts.
            m_postAsNew = false;
            runStep(onPostError, [this, inserting] {
                // The required check runs inside the step, so an error handler can fill the field
                // and answer Retry.
                checkRequiredFields();
                writeRecord(inserting);
            });
            break;
        } catch (const AskFirst &) {
            doWriteFailed();
            m_writingAgain = false;
            askBeforeWriting();
            m_writingAgain = true;
        } catch (...) {
            doWriteFailed();
            throw;
        }
    }
    m_writingAgain = false;

    // The posted buffer becomes the stored row. Its cached calculations are recomputed when next
    // read.
    Row posted = std::move(m_buffer);
    m_buffer = Row();
    posted.calcValid = false;
    // An insert lands at m_insertAt. A post as new lands after the current row: at index 2 it goes
    // to 3, and the cursor follows. Both get a fresh id.
    if (inserting || std::exchange(m_postAsNew, false)) {
        const int at = inserting ? m_insertAt : m_current + 1;
        posted.id = m_nextId++;
        m_rows.insert(m_rows.begin() + at, std::move(posted));
        m_current = at;
    } else {
        // An edited row keeps its id, so its bookmarks stay valid.
        posted.id = m_rows[size_t(m_current)].id;
        m_rows[size_t(m_current)] = std::move(posted);
    }
    m_bof = m_eof = false;
    m_modified = false;
    setState(DataSetState::Browse);
    notify(DataEvent::DataSetChanged);
    doAfterPost();
}

void DataSet::cancel()
{
    checkActive();
    switch (m_state) {
    case DataSetState::Edit:
    case DataSetState::Insert: {
        doBeforeCancel();
        // Cancelling an insert returns the cursor to where it stood. bof and eof are set only for
        // an empty set.
        if (m_state == DataSetState::Insert) {
            m_current = m_insertFrom;
            m_bof = m_rows.empty();
            m_eof = m_rows.empty();
        }
        m_buffer = Row();
        m_modified = false;
        setState(DataSetState::Browse);
        notify(DataEvent::DataSetChanged);
        doAfterCancel();
        break;
    }
    // Leaving set-key state discards the keys without cancel events.
    case DataSetState::SetKey:
        m_buffer = Row();
        setState(DataSetState::Browse);
        notify(DataEvent::DataSetChanged);
        break;
    default:
        break;
    }
}

void DataSet::remove()
{
    checkActive();
    // Removing in the middle of an insert or set key just cancels it.
    if (m_state == DataSetState::Insert || m_state == DataSetState::SetKey) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw DataSetError(errorText(QStringLiteral("Cannot perform this operation on an empty dataset")));
    checkCanModify();
    try {
        doBeforeDelete();
        doBeforeScroll();
        // deleteRecord runs under onDeleteError. If it fails, doWriteFailed runs and the rows stay
        // as they were.
        runStep(onDeleteError, [this] { deleteRecord(); });
    } catch (...) {
        doWriteFailed();
        throw;
    }

    m_rows.erase(m_rows.begin() + m_current);
    m_buffer = Row();
    m_modified = false;
    if (m_rows.empty()) {
        m_current = -1;
        m_bof = m_eof = true;
    } else {
        // The cursor keeps its index, or moves to the new last row. With 3 rows, deleting index 2
        // leaves the cursor at 1.
        m_current = std::min(m_current, recordCount() - 1);
        m_bof = m_eof = false;
    }
    // A remove made in Edit drops the edited buffer with the row.
    setState(DataSetState::Browse);
    notify(DataEvent::DataSetChanged);
    doAfterDelete();
    doAfterScroll();
}

void DataSet::checkBrowseMode()
{
    checkActive();
    switch (m_state) {
    case DataSetState::Edit:
    case DataSetState::Insert:
        // Leaving an edit posts a modified buffer and cancels an unmodified one. Set key is
        // posted, which only returns to Browse.
        updateRecord();
        if (m_modified)
            post();
        else
            cancel();
        break;
    case DataSetState::SetKey:
        post();
        break;
    default:
        break;
    }
}

void DataSet::refresh()
{
    checkActive();
    checkNoTypedChanges("refresh");
    // Unposted changes are reported first. The cursor then leaves any edit, and all rows are read
    // again.
    checkBrowseMode();
    replaceRows(readAllRows());
}

void DataSet::refreshRecord()
{
    checkActive();
    checkNoTypedChanges("refreshRecord");
    checkBrowseMode();
    if (m_rows.empty())
        return;
    // readRecord gives the current row afresh, and no row throws. The stored row keeps its id, and
    // its calculations are done before it replaces the old one.
    std::optional<RecordValues> values = readRecord();
    if (!values)
        throw DataSetError(errorText(QStringLiteral("Record not found")));
    checkWidth(*values);
    Row fresh;
    fresh.id = m_rows[size_t(m_current)].id;
    fresh.data = std::move(*values);
    calculate(fresh);
    m_rows[size_t(m_current)] = std::move(fresh);
    notify(DataEvent::RecordChanged);
}

void DataSet::setKey()
{
    checkActive();
    checkBrowseMode();
    // A blank buffer collects the key values, field by field.
    m_buffer = blankRow();
    setState(DataSetState::SetKey);
    notify(DataEvent::DataSetChanged);
}

bool DataSet::gotoKey()
{
    checkActive();
    if (m_state != DataSetState::SetKey)
        throw DataSetError(errorText(QStringLiteral("Dataset not in set-key mode")));
    // The keys are copied before post ends set-key state. Only data fields given a non-NULL value
    // take part, and none at all returns false.
    const Row key = m_buffer;
    post();

    QList<Field *> fields;
    QVariantList keys;
    for (const auto &f : m_fields) {
        if (f->m_column >= 0 && key.data.value(f->m_column).isValid()) {
            fields.append(f.get());
            keys.append(key.data.value(f->m_column));
        }
    }
    if (fields.isEmpty())
        return false;
    // Exact, case-sensitive search. The cursor moves only on a match.
    const int found = findRow(fields, keys, {});
    if (found < 0)
        return false;
    scrollTo(found);
    return true;
}

} // namespace ds
