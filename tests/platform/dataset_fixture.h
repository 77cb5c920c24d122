/*
 * Shared test helpers for the dataset tests. The PrintTo overloads let gtest print QString,
 * QStringList and QVariant readably when an expectation fails. TableDataSet serves column
 * definitions and rows from its public table vector through the cursor hooks. It writes posts and
 * deletes back into that vector, keyed by the first column. Flags make its hooks throw, counters
 * and a log record what ran, and nextKey supplies keys for inserts. RecordingLink appends one word
 * per data-link notification to heard, and focusControl answers with takeFocus.
 */
#pragma once

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"

#include <QStringList>

#include <ostream>
#include <stdexcept>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
// Prints a list as its items joined by ", " inside brackets.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(", ").toStdString() << ']';
}
// An invalid QVariant prints as NULL. Any other value prints as typeName(value).
inline void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << (value.isValid() ? QString("%1(%2)").arg(value.typeName(), value.toString()) : QString("NULL")).toStdString();
}

namespace dstest {

// A dataset over an in-test table whose first column is the key "ID". Posts,
// deletes and refreshes go to the table; a test can make them fail.
class TableDataSet : public ds::DataSet {
public:
    // With no arguments, the set gets four columns and four rows. Tests pass their own definitions
    // and rows to change either.
    explicit TableDataSet(QList<ds::FieldDef> defs = defaultDefs(), std::vector<ds::RecordValues> rows = defaultTable())
        : table(std::move(rows))
        , m_defs(std::move(defs))
    {
    }

    // ID, NAME (string 20), AMOUNT (float), WHEN_ (date-time), in four rows.
    static QList<ds::FieldDef> defaultDefs()
    {
        // Each definition lists name, type, size, required and origin, in that order.
        return {{"ID", ds::FieldType::Integer, 0, true, "T.ID"},
                {"NAME", ds::FieldType::String, 20, false, "T.NAME"},
                {"AMOUNT", ds::FieldType::Float, 0, false, "T.AMOUNT"},
                {"WHEN_", ds::FieldType::DateTime, 0, false, "T.WHEN_"}};
    }
    static std::vector<ds::RecordValues> defaultTable()
    {
        // Values follow the column order, and QVariant() stands for NULL.
        return {{1, "Ana", 10.5, QVariant()},
                {2, "berta", QVariant(), QVariant()},
                {3, "Bernardo", 30.0, QVariant()},
                {4, QVariant(), 40.0, QVariant()}};
    }

    std::vector<ds::RecordValues> table;
    bool failWrite = false;
    bool failDelete = false;
    bool failOpen = false;
    // Incremented at each use, so successive keyless inserts get 100, 101 and so on.
    int nextKey = 100; // key given to an insert without one
    int writes = 0;
    int deletes = 0;
    QStringList log; // hook and event steps, in order

    // Linear search comparing each row's first value with QVariant equality. Returns -1 when no
    // row matches.
    int tableIndex(const QVariant &id) const
    {
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].value(0) == id)
                return int(i);
        return -1;
    }

protected:
    void openCursor(QList<ds::FieldDef> &defs, std::vector<ds::RecordValues> &rows) override
    {
        // The call is logged before the failure check, so a test can see the attempt even when it
        // throws.
        log << "openCursor";
        if (failOpen)
            throw std::runtime_error("cannot open");
        defs = m_defs;
        // The table is copied into rows at each open. Changes a test makes to table afterwards
        // show up only at the next open or re-read.
        rows = table;
    }
    void closeCursor() override { log << "closeCursor"; }
    void writeRecord(bool inserting) override
    {
        log << (inserting ? "write insert" : "write modify");
        // Throwing here, before anything is counted or stored, leaves table untouched.
        if (failWrite)
            throw std::runtime_error("write refused");
        ++writes;
        ds::Field &id = fieldByName("ID");
        // The generated key is set through the field, so the posted record itself carries it.
        if (inserting && id.isNull())
            id.setAsInteger(nextKey++);
        ds::RecordValues values;
        // Values are gathered in column order. A column with no declared field is stored as NULL.
        for (const ds::FieldDef &def : m_defs) {
            ds::Field *f = findField(def.name);
            values.append(f ? f->value() : QVariant());
        }
        if (inserting)
            table.push_back(values);
        else
            table[size_t(tableIndex(id.oldValue()))] = values;
    }
    void deleteRecord() override
    {
        log << "deleteRecord";
        if (failDelete)
            throw std::runtime_error("delete refused");
        ++deletes;
        // The row is found by the ID value from before any edit.
        table.erase(table.begin() + tableIndex(fieldByName("ID").oldValue()));
    }
    std::optional<ds::RecordValues> readRecord() override
    {
        // Re-reads the current record by its present ID. nullopt means the row is no longer in the
        // table.
        const int i = tableIndex(fieldByName("ID").value());
        if (i < 0)
            return std::nullopt;
        return table[size_t(i)];
    }
    // Logs the step, then keeps the base behaviour.
    void doBeforePost() override
    {
        log << "beforePost";
        DataSet::doBeforePost();
    }
    void doAfterPost() override
    {
        log << "afterPost";
        DataSet::doAfterPost();
    }

private:
    QList<ds::FieldDef> m_defs;
};

// Records what a data link hears, one word per notification.
class RecordingLink : public ds::DataLink {
public:
    QStringList heard;
    // What focusControl returns. true claims the focus request.
    bool takeFocus = false;

    int count(const QString &what) const { return int(heard.count(what)); }

protected:
    void activeChanged() override { heard << (active() ? "active" : "inactive"); }
    void editingChanged() override { heard << (editing() ? "editing" : "browsing"); }
    void dataSetChanged() override { heard << "changed"; }
    // A null field means the whole record changed. Otherwise the field's name is added.
    void recordChanged(ds::Field *field) override { heard << (field ? "record:" + field->fieldName() : "record"); }
    void dataSetScrolled(int distance) override { heard << "scrolled:" + QString::number(distance); }
    void updateData() override { heard << "update"; }
    // Logs the request and returns takeFocus. When it returns true, the focus request goes no
    // further (see FocusRequestStopsAtTheFirstLinkThatTakesIt).
    bool focusControl(ds::Field &field) override
    {
        heard << "focus:" + field.fieldName();
        return takeFocus;
    }
};

} // namespace dstest
