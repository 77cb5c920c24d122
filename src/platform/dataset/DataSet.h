#pragma once

#include "platform/dataset/DataAction.h"
#include "platform/dataset/DataEvent.h"
#include "platform/dataset/DataSetState.h"
#include "platform/dataset/FieldDef.h"
#include "platform/dataset/FieldType.h"
#include "platform/dataset/LocateOptions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ds {

class DataSource;
class Field;

// The values of one record in column order (the order of fieldDefs()).
using RecordValues = QList<QVariant>;
// Identifies a stored record while the dataset stays open; 0 is none.
using Bookmark = quint64;

// A dataset: a cursor over records buffered client side, with fields, the
// states browse, edit, insert and set-key, the life-cycle events, calculated
// and lookup fields, and notifications to data sources.
//
// A concrete dataset gives the columns and rows when it opens and stores what
// is posted or deleted (the protected hooks at the end). Every operation that
// fails leaves the state and the current record as they were; an "after"
// event runs once the operation is done, so its failure reaches the caller
// with the operation kept.
//
// Fields are persistent (created with addField before opening, bound to the
// columns by name at open) or, when there are none, created from the columns
// at open and removed at close.
class DataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(DataSet &)>;
    // Set action to Retry to run the failed step again, or to Abort to end
    // silently; it starts as Fail (the error goes on).
    using ErrorEvent = std::function<void(DataSet &, const std::exception &, DataAction &action)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // --- Fields ---
    // Adds a persistent field; the dataset must be closed.
    Field &addField(const QString &name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    // Removes every field; the dataset must be closed.
    void clearFields();
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const;
    QList<Field *> fields() const;
    // Names compare without regard to case.
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const;
    // The columns given at the last open.
    const QList<FieldDef> &fieldDefs() const { return m_defs; }
    // The names of the fields the dataset has, or would have once opened:
    // its fields when it is open or has persistent ones, else the columns its
    // source declares (describeColumns), named as an open names them. No
    // record is read. Empty when the dataset cannot tell.
    QStringList declaredFieldNames();

    // --- Life cycle ---
    void open();
    // Discards a pending edit or insert.
    void close();
    void setActive(bool active);
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    // --- Navigation ---
    void first();
    void last();
    void next();
    void prior();
    // Moves by up to `distance` records and returns how far it went; running
    // into the end sets eof (or bof at the beginning).
    int moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // No stored record and none being inserted (also when closed).
    bool isEmpty() const;
    int recordCount() const { return int(m_rows.size()); }
    // 1-based position of the current record (of the one being inserted while
    // inserting); 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    // Throws when the record is no longer there.
    void gotoBookmark(Bookmark bookmark);
    // Moves to the first record whose key fields (names separated by ";")
    // hold the values (one value, or a QVariantList with one per field).
    // Options apply to text fields. On no match the cursor stays.
    bool locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = {});
    // The result fields' values (one value, or a QVariantList for several
    // names) of the first record matching exactly; NULL when none matches.
    // The cursor does not move.
    QVariant lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);
    // A field's value in a stored record (0-based), for views that show many
    // records at once; the current record being edited reads through its fields.
    QVariant valueAt(int row, const Field &field);
    // A field's display text in a stored record. While it is worked out the
    // fields read that record and the dataset reports itself browsing, so a
    // text handler sees a record it cannot change; the record being edited
    // shows its typed values.
    QString displayTextAt(int row, Field &field);

    // --- Editing ---
    // Edit of an empty dataset inserts.
    void edit();
    // A new record before the current one, or at the end.
    void insert();
    void append();
    // Links write their pending text first (updateData).
    void post();
    void cancel();
    // Deletes the current record (cancels an insert).
    void remove();
    // Posts a modified record, cancels an unmodified one.
    void checkBrowseMode();
    // Tells the links to write their pending text into the fields.
    void updateRecord();
    // Reads all records again, keeping the position by number.
    void refresh();
    // Reads the current record again.
    void refreshRecord();
    // Set-key state: the fields take a search key; gotoKey finds the first
    // record whose fields equal every non-null key value.
    void setKey();
    bool gotoKey();
    bool modified() const { return m_modified; }

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool canModify() const { return !m_readOnly; }
    // Off: calculated fields are not recalculated while a record is edited.
    bool autoCalcFields() const { return m_autoCalcFields; }
    void setAutoCalcFields(bool on) { m_autoCalcFields = on; }

    // --- Controls ---
    // Nested: links hear nothing until the last enableControls, which tells
    // them once of any change of state and of the data as a whole.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- Events ---
    Event onBeforeOpen, onAfterOpen, onBeforeClose, onAfterClose;
    Event onBeforeInsert, onAfterInsert, onBeforeEdit, onAfterEdit;
    Event onBeforePost, onAfterPost, onBeforeCancel, onAfterCancel;
    Event onBeforeDelete, onAfterDelete, onBeforeScroll, onAfterScroll;
    Event onNewRecord;
    // Runs with the state CalcFields: set the calculated fields from the others.
    Event onCalcFields;
    ErrorEvent onPostError, onDeleteError, onEditError;

protected:
    // Steps of the life cycle; each runs the event of its name. A subclass
    // adds to a step and calls the base where its order needs it.
    virtual void doBeforeOpen();
    virtual void doAfterOpen();
    virtual void doBeforeClose();
    virtual void doAfterClose();
    virtual void doBeforeInsert();
    virtual void doAfterInsert();
    virtual void doBeforeEdit();
    virtual void doAfterEdit();
    virtual void doBeforePost();
    virtual void doAfterPost();
    virtual void doBeforeCancel();
    virtual void doAfterCancel();
    virtual void doBeforeDelete();
    virtual void doAfterDelete();
    virtual void doBeforeScroll();
    virtual void doAfterScroll();
    virtual void doOnNewRecord();
    virtual void doCalcFields();
    // A post or delete that failed once its before-step had run (refused by
    // a check, by the database or by the user): what it started is ended
    // here, before the error goes on. Must not throw. A post that stops to
    // ask the user ends here too before the question (see AskFirst).
    virtual void doWriteFailed() noexcept {}

    // Thrown by writeRecord when the user must answer a question before
    // anything is written (another user's change, a confirmation): the post
    // ends what it started (doWriteFailed: no lock waits on the answer),
    // asks (askBeforeWriting, which may end the post by throwing) and then
    // posts again from its before-step, with writingAgain() true, so that
    // the write after the answer checks again what it writes over. No
    // error handler sees it.
    struct AskFirst {};
    virtual void askBeforeWriting() {}
    // True while a post is written again after the user answered.
    bool writingAgain() const { return m_writingAgain; }

    // --- What a concrete dataset implements ---
    // Gives the columns and every row (values in column order).
    virtual void openCursor(QList<FieldDef> &defs, std::vector<RecordValues> &rows) = 0;
    // The columns the next open would give, found without reading any row;
    // empty when they cannot be known before opening (the default).
    virtual QList<FieldDef> describeColumns() { return {}; }
    virtual void closeCursor() {}
    // Before a record enters edit (a lock, for instance); errors go through
    // onEditError.
    virtual void prepareEdit() {}
    // Stores the record being posted: the fields hold its values, their old
    // values the stored ones. May change the record (a generated key, values
    // read back) through the fields or setRecordValues. Throws on failure:
    // the dataset then stays in edit or insert with the typed values.
    virtual void writeRecord(bool inserting) = 0;
    // Deletes the current record from the store; throws on failure.
    virtual void deleteRecord() = 0;
    // Reads the current record again; nullopt when it is no longer stored.
    virtual std::optional<RecordValues> readRecord() = 0;
    // Reads every row again. By default the cursor is closed and opened anew,
    // and its columns must not have changed.
    virtual std::vector<RecordValues> readAllRows();

    // For the hooks: replaces the values of the record being posted.
    void setRecordValues(const RecordValues &values);
    // For the hooks, while a record is posted: its values in column order.
    const RecordValues &recordValues() const { return m_buffer.data; }
    // For the hooks, while a record is posted: the values the current
    // record is taken to have as stored (its fields' old values), as they
    // are stored now rather than as they were read.
    void replaceStoredValues(const RecordValues &values);
    // The columns given of the current record take the values given (a
    // whole record in column order) as shown and as stored, whatever the
    // state, and their controls are told: figures the store keeps for
    // itself, read again while the record may be being edited.
    void takeStoredColumns(const RecordValues &values, const QList<int> &columns);
    // For writeRecord, while an edit is posted: the record goes in as a new
    // one after the current record, which keeps the values given as stored.
    void postAsNewRecord(const RecordValues &storedNow);
    // A stored record's values in column order.
    const RecordValues &storedValues(int row) const;
    // Whether the column's field was written (by the user's typing or by
    // the program, through the field) since the record in edit or insert
    // began: what the record holds otherwise is as it was read or as the
    // dataset itself put it (setRecordValues, takeStoredColumns).
    bool setInThisEdit(int column) const;
    // Replaces every stored record (bookmarks end), keeping the position by
    // number, and tells the links.
    void replaceRows(std::vector<RecordValues> rows);

    // Prefixes a message with the dataset's name, as every error here is.
    QString errorText(const QString &message) const;

private:
    friend class Field;
    friend class DataSource;

    struct Row {
        Bookmark id = 0;
        RecordValues data; // by column
        RecordValues calc; // by calculated or lookup slot
        bool calcValid = false;
    };

    // Fields
    void bindFields();
    void unbindFields();
    QVariant fieldValue(const Field &field) const;
    QVariant fieldOldValue(const Field &field) const;
    void setFieldValue(Field &field, const QVariant &value);
    void setLookupValue(Field &field, const QVariant &value);
    void checkFieldWritable(const Field &field) const;
    QList<Field *> fieldList(const QString &names) const;
    void checkRequiredFields();

    // Records
    const Row *activeRow() const;
    Row blankRow() const;
    Row makeRow(RecordValues &&values);
    void checkWidth(const RecordValues &values) const;
    void calculate(Row &row);
    void ensureCalculated(const Row &row) const;
    QVariant rowValue(const Row &row, const Field &field) const;
    int findRow(const QList<Field *> &fields, const QVariantList &keys, LocateOptions options);
    QVariantList keyList(const QList<Field *> &fields, const QVariant &keyValues) const;
    void moveTo(int row, bool bof, bool eof);
    void scrollTo(int row);

    // States and steps
    void checkActive() const;
    // Tells of a close or refresh that would go past typed changes.
    void checkNoTypedChanges(const char *operation) const;
    void checkCanModify() const;
    void setState(DataSetState state);
    void beginInsert(bool append);
    void clearRows();
    template <typename Step>
    void runStep(const ErrorEvent &handler, Step step);
    void notify(DataEvent event, Field *field = nullptr, int distance = 0);
    void runEvent(const Event &event);

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field *> m_fieldsByName; // upper-cased names
    bool m_automaticFields = false;
    int m_calcSlots = 0;
    QList<FieldDef> m_defs;

    std::vector<Row> m_rows;
    int m_current = -1;    // index in m_rows, -1 when empty
    Row m_buffer;          // the record in edit or insert, or the search key
    int m_insertAt = -1;   // where an inserted record will go
    int m_insertFrom = -1; // the current record before the insert
    Row *m_calcRow = nullptr;
    const Row *m_viewRow = nullptr; // read by the fields during displayTextAt
    Bookmark m_nextId = 1;

    DataSetState m_state = DataSetState::Inactive;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    std::vector<bool> m_setInEdit; // by column, since the edit or insert began
    bool m_postAsNew = false;
    bool m_writingAgain = false;
    bool m_readOnly = false;
    bool m_autoCalcFields = true;

    QList<DataSource *> m_sources;
    int m_disableCount = 0;
    DataSetState m_disableState = DataSetState::Inactive;
};

// Runs Work with the dataset's controls disabled (nothing to disable for a
// null dataset) and enables them again however Work ends.
template <typename Work>
void withControlsDisabled(DataSet *dataSet, Work &&work)
{
    if (dataSet)
        dataSet->disableControls();
    try {
        work();
    } catch (...) {
        if (dataSet)
            dataSet->enableControls();
        throw;
    }
    if (dataSet)
        dataSet->enableControls();
}

} // namespace ds
