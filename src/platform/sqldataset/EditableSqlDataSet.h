#pragma once

#include "platform/sqldataset/GeneratorField.h"
#include "platform/sqldataset/SqlDataSet.h"

#include <QStringList>

namespace fb {
class Statement;
}

namespace ds {

// A dataset over a select that writes back through its own insert, modify,
// delete and refresh statements. Their parameters name fields: ":NAME" takes
// the field's value in the record being written, ":OLD_NAME" its value as
// last read or posted (NULL for a new record), so a modify can find the row
// by its old key; a name that is no field takes the value of the select's
// parameter of that name (the current user of a list of that user's rows).
// The refresh statement reads one record again by the current values.
class EditableSqlDataSet : public SqlDataSet {
    Q_OBJECT
public:
    explicit EditableSqlDataSet(QObject *parent = nullptr);
    ~EditableSqlDataSet() override;

    void setInsertSql(const QString &sql) { m_insertSql = sql; }
    void setModifySql(const QString &sql) { m_modifySql = sql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    void setRefreshSql(const QString &sql) { m_refreshSql = sql; }
    const QString &insertSql() const { return m_insertSql; }
    const QString &modifySql() const { return m_modifySql; }
    const QString &deleteSql() const { return m_deleteSql; }
    const QString &refreshSql() const { return m_refreshSql; }

    // On: a modify or delete that finds no row fails with DataSetError
    // instead of passing for done (the row is gone, or its condition keeps
    // this user out).
    bool rowRequired() const { return m_rowRequired; }
    void setRowRequired(bool on) { m_rowRequired = on; }

    GeneratorField &generatorField() { return m_generatorField; }
    const GeneratorField &generatorField() const { return m_generatorField; }

    // On: every post reads its record back with the refresh statement, so
    // values set by triggers show.
    bool forcedRefresh() const { return m_forcedRefresh; }
    void setForcedRefresh(bool on) { m_forcedRefresh = on; }

    // On: the modify statement finds the row only as this dataset read it
    // (its condition takes the OLD_ values of the columns it writes), so a
    // modify that finds no row while the refresh statement finds the row
    // otherwise than read, or finds it no more, means another user changed
    // or deleted it meanwhile. What then happens to the typed values is
    // asked of resolveRowConflict. Every post then reads its record back,
    // so that the next one compares with what is stored.
    bool checksRowAsRead() const { return m_checksRowAsRead; }
    void setChecksRowAsRead(bool on) { m_checksRowAsRead = on; }

    // What a post does with the typed values of a row another user changed
    // or deleted since this dataset read it.
    enum class RowConflict {
        StoreOver,  // the fields this user changed written over the row as stored now,
                    // the other user's changes of the rest kept (a deleted row inserted again)
        StoreAsNew, // inserted as a new record with a new key from the generator
        Drop,       // the typed values go and the row is read again (or dropped)
        KeepTyping, // nothing written, the record stays in edit with the typed values
    };

    // Runs in the writing transaction once a post or delete has written its
    // row, before anything commits: work that must be stored with it or not
    // at all (what the database keeps counted of the rows). Its failure
    // fails the post or delete.
    Event onWritten;

    // True after a post that the user chose to store as a new record.
    bool postedAsNew() const { return m_postedAsNew; }
    // True after a post that wrote nothing because the user answered No to
    // the question before its write (confirmWrite).
    bool writeDeclined() const { return m_writeDeclined; }

    // Reads the current record again from the database: with the refresh
    // statement when there is one, else by reading every row again.
    void reloadCurrentRecord();
    // The columns named of the current record take what is stored in them
    // now, as shown and as read, whatever the state (an edit keeps the rest
    // of its typing): figures the database keeps for itself.
    void takeStoredColumns(const QStringList &columns);

protected:
    void writeRecord(bool inserting) override;
    void deleteRecord() override;
    std::optional<RecordValues> readRecord() override;

    // Asked once a modify met another user's change that this user's own
    // changes meet (a row where this user changed nothing the user sees
    // takes the stored row without a question): by default the typing is
    // dropped and RowChanged tells so. changedByBoth: the fields that this
    // user and the other both changed, each to a value of their own (none
    // for a deleted row). Answering StoreAsNew needs a generator field. An
    // override that asked the user returns Drop with *told set, so that
    // RowChanged says nothing more. Asked with nothing of the post written
    // and its transaction ended (see DataSet::AskFirst); the answer is then
    // written over the row as read for the question, asked again when it
    // changed once more meanwhile.
    virtual RowConflict resolveRowConflict(bool deleted, const QList<const Field *> &changedByBoth, bool *told);

    // Whether a post asks the user before writing (confirmWrite); asked
    // with nothing of the post written, after the row was found as read.
    virtual bool asksBeforeWriting() const { return false; }
    // The question before a write: false writes nothing (writeDeclined).
    virtual bool confirmWrite() { return true; }
    // Whether a post that fails takes back what it wrote (doWriteFailed),
    // so that a write tried before the question leaves nothing.
    virtual bool failedWriteUndone() const { return true; }
    // Whether the user sees a field as data of the record: the program's own
    // stamps (who stored it, when) are not, and alone count as no change.
    virtual bool seenByUser(const Field &) const { return true; }

    void askBeforeWriting() override;

    void doBeforePost() override;
    void doOnNewRecord() override;

    // Takes the current record out of the rows kept here without touching
    // the database (a record whose insert was undone).
    void forgetCurrentRecord();

private:
    // Where the parameters take their values from.
    enum class Binding {
        Posting, // NAME the record being posted, OLD_NAME the record as stored
        Stored,  // both the record as stored (a delete)
        Current, // both the current values (a refresh, also right after a post)
    };
    void prepareStatement(fb::Statement &statement, const QString &sql, Binding binding) const;
    std::optional<RecordValues> readRecord(Binding binding);
    void applyGenerator();
    void requireRow(const fb::Statement &statement) const;
    // A modify that found no row (or a row found otherwise than read before
    // a question): another user's change that meets this user's is to be
    // asked about (throws AskFirst); one that does not is written over
    // here, or the stored row taken; true when the record is then done.
    bool settledRowConflict(std::optional<RecordValues> stored);
    // Writes the answer to another user's change; false when the row
    // changed once more since the question.
    bool writeAnswer();
    // Runs a write statement over the record being posted; the rows it wrote.
    int executeWrite(const QString &sql);
    // Whether the row stored holds, in every column the modify finds it by,
    // what this dataset read; Seen: only the columns the user sees, an
    // empty text as no text.
    enum class Compare { Exact, Seen };
    bool storedAsRead(const RecordValues &stored, Compare compare) const;
    // The columns of the record being posted that this user changed, as the
    // user sees them: set in this edit, and holding otherwise than read.
    QList<int> changedByUser() const;
    // Reports a modify about to write a column this edit never set
    // otherwise than read (see UnsetFieldsWritten.h).
    void checkOnlySetFieldsWritten() const;
    // The fields of the columns given, as far as the dataset has them.
    QList<const Field *> fieldsOf(const QList<int> &columns) const;

    // Another user's change found by a write, asked about once the write
    // has ended; then the answer, written by the post that follows.
    struct Conflict {
        std::optional<RecordValues> stored; // none: deleted
        QList<int> changed;
        QList<int> both;
    };
    enum class Pending { None, Confirm, Conflict };
    Pending m_pending = Pending::None;
    std::optional<Conflict> m_conflict;
    std::optional<RowConflict> m_answer;
    bool m_confirmed = false;
    bool m_writeDeclined = false;

    QString m_insertSql;
    QString m_modifySql;
    QString m_deleteSql;
    QString m_refreshSql;
    GeneratorField m_generatorField;
    bool m_forcedRefresh = false;
    bool m_rowRequired = false;
    bool m_checksRowAsRead = false;
    bool m_postedAsNew = false;
};

} // namespace ds
