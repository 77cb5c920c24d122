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

    // True after a post that the user chose to store as a new record.
    bool postedAsNew() const { return m_postedAsNew; }

    // Reads the current record again from the database: with the refresh
    // statement when there is one, else by reading every row again.
    void reloadCurrentRecord();

protected:
    void writeRecord(bool inserting) override;
    void deleteRecord() override;
    std::optional<RecordValues> readRecord() override;

    // Asked once a modify met another user's change: by default the typing
    // is dropped and RowChanged tells so. changedByBoth: the fields that this
    // user and the other both changed, each to a value of their own (none for
    // a deleted row). Answering StoreAsNew needs a generator field. An
    // override that asked the user returns Drop with *told set, so that
    // RowChanged says nothing more.
    virtual RowConflict resolveRowConflict(bool deleted, const QList<const Field *> &changedByBoth, bool *told);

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
    // A modify that found no row: when another user changed or deleted it,
    // does what the user chose; true when the record was then written.
    bool resolvedRowConflict(const fb::Statement &modify);
    // Runs a write statement over the record being posted; the rows it wrote.
    int executeWrite(const QString &sql);
    bool storedAsRead(const fb::Statement &modify, const RecordValues &stored) const;
    // The fields of the columns given, as far as the dataset has them.
    QList<const Field *> fieldsOf(const QList<int> &columns) const;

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
