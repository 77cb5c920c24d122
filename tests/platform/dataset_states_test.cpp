/*
 * Drives the dataset's state machine through the fixture's TableDataSet, whose log, writes,
 * deletes, table and fail switches expose what reached the store. logEvents hooks each life-cycle
 * event so that it appends its name to the log, letting the order of events and store calls be
 * compared step by step. The tests cover edit, insert, append, post, cancel and delete, and what
 * happens when a before event, the store or a required field fails. They also cover error handlers
 * that retry or abort, the automatic post or cancel on moving, refresh, and setKey searches.
 */
#include "dataset_fixture.h"

#include "platform/dataset/UnsavedChanges.h"

#include <gtest/gtest.h>

using dstest::TableDataSet;

using ds::DataSetState;

namespace {

// Logs every life-cycle event of a dataset into its log.
void logEvents(TableDataSet &set)
{
    // The hooks capture set by reference and the name as a string literal. Entries in the expected
    // logs such as beforePost, openCursor or write modify come from the fixture, not from here.
    auto add = [&set](ds::DataSet::Event &event, const char *name) {
        event = [&set, name](ds::DataSet &) { set.log << name; };
    };
    add(set.onBeforeOpen, "beforeOpen");
    add(set.onAfterOpen, "afterOpen");
    add(set.onBeforeClose, "beforeClose");
    add(set.onAfterClose, "afterClose");
    add(set.onBeforeInsert, "beforeInsert");
    add(set.onAfterInsert, "afterInsert");
    add(set.onBeforeEdit, "beforeEdit");
    add(set.onAfterEdit, "afterEdit");
    add(set.onBeforeCancel, "beforeCancel");
    add(set.onAfterCancel, "afterCancel");
    add(set.onBeforeDelete, "beforeDelete");
    add(set.onAfterDelete, "afterDelete");
    add(set.onBeforeScroll, "beforeScroll");
    add(set.onAfterScroll, "afterScroll");
    add(set.onNewRecord, "newRecord");
}

} // namespace

TEST(DataSetStates, EventsRunInTheirOrder)
{
    TableDataSet set;
    logEvents(set);

    struct Step {
        std::function<void()> run;
        QStringList expected;
    };
    // Each step clears the log first, so its expectation lists only what that call caused. The
    // steps share one dataset and run in order, so each starts from the state the previous step
    // left.
    const std::vector<Step> steps = {
        {[&] { set.open(); }, {"beforeOpen", "openCursor", "afterOpen", "afterScroll"}},
        {[&] { set.edit(); }, {"beforeEdit", "afterEdit"}},
        {[&] {
             set.fieldByName("NAME").setAsString("x");
             set.post();
         },
         {"beforePost", "write modify", "afterPost"}},
        {[&] { set.append(); }, {"beforeInsert", "beforeScroll", "newRecord", "afterInsert", "afterScroll"}},
        {[&] { set.cancel(); }, {"beforeCancel", "afterCancel"}},
        {[&] { set.remove(); }, {"beforeDelete", "beforeScroll", "deleteRecord", "afterDelete", "afterScroll"}},
        {[&] { set.next(); }, {"beforeScroll", "afterScroll"}},
        {[&] { set.close(); }, {"beforeClose", "closeCursor", "afterClose"}},
    };
    for (const Step &step : steps) {
        set.log.clear();
        step.run();
        EXPECT_EQ(set.log, step.expected);
    }
}

TEST(DataSetStates, EditPostKeepsTheNewValuesAndTheOldOnesUntilPosted)
{
    TableDataSet set;
    set.open();
    ds::Field &name = set.fieldByName("NAME");
    set.edit();
    EXPECT_EQ(set.state(), DataSetState::Edit);
    // Entering Edit alone does not set modified; the first field write does. oldValue keeps the
    // stored Ana until post makes the new value the old one.
    EXPECT_FALSE(set.modified());
    name.setAsString("Anabel");
    EXPECT_TRUE(set.modified());
    EXPECT_EQ(name.asString(), "Anabel");
    EXPECT_EQ(name.oldValue().toString(), "Ana");
    set.post();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_FALSE(set.modified());
    EXPECT_EQ(name.oldValue().toString(), "Anabel");
    // Column 1 of the fixture's table row is NAME, so this shows the post reached the store.
    EXPECT_EQ(set.table[0].value(1).toString(), "Anabel");
}

TEST(DataSetStates, CancelRestoresTheRecord)
{
    TableDataSet set;
    set.open();
    set.setRecNo(2);
    set.edit();
    set.fieldByName("NAME").setAsString("changed");
    set.cancel();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(set.fieldByName("NAME").asString(), "berta");
    EXPECT_EQ(set.recNo(), 2);
    // Cancel restores the stored berta without any write to the store.
    EXPECT_EQ(set.writes, 0);
}

TEST(DataSetStates, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd)
{
    QList<ds::FieldDef> defs = TableDataSet::defaultDefs();
    defs[0].required = false; // the store gives the key
    TableDataSet set(defs);
    set.open();
    set.setRecNo(2);
    set.insert();
    // insert opens the new record at the current position, so the cursor stays on recNo 2 and the
    // old record 2 moves down.
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_FALSE(set.isEmpty());
    EXPECT_TRUE(set.fieldByName("ID").oldValue().isNull());
    set.fieldByName("ID").setAsInteger(20);
    set.post();
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(set.recordCount(), 5);

    set.append();
    EXPECT_EQ(set.recNo(), 6);
    set.post(); // no ID: the store gives one, and the record shows it
    EXPECT_EQ(set.recNo(), 6);
    // The fixture supplies 100 as the key for a record posted without an ID, and the buffer shows
    // it after post.
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 100);

    QList<int> ids;
    for (set.first(); !set.eof(); set.next())
        ids << set.fieldByName("ID").asInteger();
    EXPECT_EQ(ids, QList<int>({1, 20, 2, 3, 4, 100}));
}

TEST(DataSetStates, CancelledInsertReturnsToTheRecordBefore)
{
    TableDataSet set;
    set.open();
    set.setRecNo(3);
    set.append();
    set.fieldByName("NAME").setAsString("new");
    set.cancel();
    EXPECT_EQ(set.recordCount(), 4);
    // Cancelling the append returns to the record that was current before it, ID 3, and the count
    // is unchanged.
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 3);
}

TEST(DataSetStates, FailedPostStaysInEditWithTheTypedValues)
{
    for (bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "insert" : "edit");
        TableDataSet set;
        set.open();
        set.setRecNo(2);
        if (inserting) {
            set.insert();
            set.fieldByName("ID").setAsInteger(77);
        } else {
            set.edit();
        }
        set.fieldByName("NAME").setAsString("typed");
        set.failWrite = true;
        // Whether editing or inserting, a failed write leaves the state, the typed value,
        // modified, the count and the position as they were, so a later post can succeed.
        EXPECT_THROW(set.post(), std::runtime_error);
        EXPECT_EQ(set.state(), inserting ? DataSetState::Insert : DataSetState::Edit);
        EXPECT_EQ(set.fieldByName("NAME").asString(), "typed");
        EXPECT_TRUE(set.modified());
        EXPECT_EQ(set.recordCount(), 4);
        EXPECT_EQ(set.recNo(), 2);

        set.failWrite = false;
        set.post();
        EXPECT_EQ(set.fieldByName("NAME").asString(), "typed");
        EXPECT_EQ(set.recordCount(), inserting ? 5 : 4);
    }
}

TEST(DataSetStates, FailingBeforeEventsLeaveTheStateAlone)
{
    TableDataSet set;
    set.open();
    set.setRecNo(2);
    auto refuse = [](ds::DataSet &) { throw std::runtime_error("no"); };

    set.onBeforeEdit = refuse;
    EXPECT_THROW(set.edit(), std::runtime_error);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    set.onBeforeEdit = nullptr;

    // A throwing onNewRecord undoes the append entirely, leaving Browse on record 2.
    set.onNewRecord = refuse;
    EXPECT_THROW(set.append(), std::runtime_error);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(set.recNo(), 2);
    set.onNewRecord = nullptr;

    set.edit();
    set.fieldByName("NAME").setAsString("typed");
    set.onBeforePost = refuse;
    // A throw from onBeforePost keeps Edit, and nothing reaches the store.
    EXPECT_THROW(set.post(), std::runtime_error);
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(set.writes, 0);
    set.onBeforePost = nullptr;
    set.cancel();

    set.onBeforeScroll = refuse;
    // A refused scroll leaves the cursor on record 2.
    EXPECT_THROW(set.next(), std::runtime_error);
    EXPECT_EQ(set.recNo(), 2);
}

TEST(DataSetStates, FailedDeleteKeepsTheRecord)
{
    TableDataSet set;
    set.open();
    set.setRecNo(2);
    set.edit();
    set.fieldByName("NAME").setAsString("typed");
    set.failDelete = true;
    // The failed delete keeps Edit and the typed value. The successful one drops the edit, returns
    // to Browse and makes the following record, ID 3, current.
    EXPECT_THROW(set.remove(), std::runtime_error);
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(set.recordCount(), 4);
    EXPECT_EQ(set.fieldByName("NAME").asString(), "typed");

    set.failDelete = false;
    set.remove();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 3); // the next one becomes current
    EXPECT_EQ(set.table.size(), 3u);
}

TEST(DataSetStates, DeletingTheLastRecordsMovesBackThenEmpties)
{
    TableDataSet set;
    set.open();
    set.last();
    set.remove();
    // Deleting the last record moves back to the one before it. Once the set is empty, bof and eof
    // both hold and remove throws DataSetError.
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 3);
    while (!set.isEmpty())
        set.remove();
    EXPECT_TRUE(set.bof());
    EXPECT_TRUE(set.eof());
    EXPECT_THROW(set.remove(), ds::DataSetError);
}

TEST(DataSetStates, DeleteWhileInsertingCancelsTheInsert)
{
    TableDataSet set;
    set.open();
    set.append();
    set.remove();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // remove during an insert only cancels the insert, so the store's delete is never called.
    EXPECT_EQ(set.deletes, 0);
    EXPECT_EQ(set.recordCount(), 4);
}

TEST(DataSetStates, ErrorHandlerCanRetryOrAbort)
{
    TableDataSet set;
    set.open();
    set.edit();
    set.fieldByName("NAME").setAsString("typed");
    set.failWrite = true;
    int calls = 0;
    // The handler receives the store's exception, clears the fault and sets Retry, so post runs
    // once more and succeeds; calls records the single failure.
    set.onPostError = [&](ds::DataSet &, const std::exception &e, ds::DataAction &action) {
        ++calls;
        EXPECT_STREQ(e.what(), "write refused");
        set.failWrite = false;
        action = ds::DataAction::Retry;
    };
    set.post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(set.state(), DataSetState::Browse);

    set.failDelete = true;
    // Abort turns the failure into a DataSetError whose isAbort is true, and the record stays.
    set.onDeleteError = [](ds::DataSet &, const std::exception &, ds::DataAction &action) {
        action = ds::DataAction::Abort;
    };
    try {
        set.remove();
        FAIL() << "delete should fail";
    } catch (const ds::DataSetError &e) {
        EXPECT_TRUE(e.isAbort());
    }
    EXPECT_EQ(set.recordCount(), 4);
}

TEST(DataSetStates, EditErrorHandlerSeesTheFailureOfPrepareEdit)
{
    struct LockingSet : TableDataSet {
        bool locked = true;
        // prepareEdit runs inside edit, so its throw goes to onEditError. With no handler set, the
        // error escapes and Browse remains.
        void prepareEdit() override
        {
            if (locked)
                throw std::runtime_error("lock conflict");
        }
    } set;
    set.open();
    EXPECT_THROW(set.edit(), std::runtime_error);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    set.onEditError = [&](ds::DataSet &, const std::exception &, ds::DataAction &action) {
        set.locked = false;
        action = ds::DataAction::Retry;
    };
    set.edit();
    EXPECT_EQ(set.state(), DataSetState::Edit);
}

TEST(DataSetStates, FieldsAcceptValuesOnlyWhileEditing)
{
    TableDataSet set;
    set.open();
    try {
        set.fieldByName("NAME").setAsString("x");
        FAIL() << "browse state accepted a value";
    } catch (const ds::DataSetError &e) {
        // In Browse, a field write is refused with a DataSetError that names the edit-or-insert
        // requirement.
        EXPECT_TRUE(QString(e.what()).contains("not in edit or insert mode"));
    }
    set.close();
    // A field marked read-only refuses writes even in Edit, while its neighbour accepts them.
    set.addField("ID", ds::FieldType::Integer).setReadOnly(true);
    set.addField("NAME", ds::FieldType::String);
    set.open();
    set.edit();
    EXPECT_THROW(set.fieldByName("ID").setAsInteger(5), ds::DataSetError);
    EXPECT_NO_THROW(set.fieldByName("NAME").setAsString("x"));
}

TEST(DataSetStates, ReadOnlyDataSetRefusesEveryChange)
{
    TableDataSet set;
    set.setReadOnly(true);
    set.open();
    EXPECT_THROW(set.edit(), ds::DataSetError);
    EXPECT_THROW(set.append(), ds::DataSetError);
    EXPECT_THROW(set.remove(), ds::DataSetError);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // canModify reports false for a field of a read-only dataset.
    EXPECT_FALSE(set.fieldByName("NAME").canModify());
}

TEST(DataSetStates, PostOutsideEditingFails)
{
    TableDataSet set;
    set.open();
    EXPECT_THROW(set.post(), ds::DataSetError);
    EXPECT_NO_THROW(set.cancel()); // nothing to cancel
}

TEST(DataSetStates, RequiredFieldMustHaveAValue)
{
    TableDataSet set;
    set.open(); // ID is NOT NULL in the automatic fields
    set.insert();
    set.fieldByName("NAME").setAsString("x");
    // The handler leaves action untouched, so the required-field error still escapes post as a
    // DataSetError and nothing is written.
    set.onPostError = [](ds::DataSet &, const std::exception &e, ds::DataAction &) {
        EXPECT_TRUE(QString(e.what()).contains("El campo 'ID' debe tener un valor"));
    };
    EXPECT_THROW(set.post(), ds::DataSetError);
    EXPECT_EQ(set.state(), DataSetState::Insert);
    EXPECT_EQ(set.writes, 0);
}

TEST(DataSetStates, EditOfAnEmptyDataSetInserts)
{
    TableDataSet set(TableDataSet::defaultDefs(), {});
    set.open();
    // edit on an empty set starts an insert instead.
    set.edit();
    EXPECT_EQ(set.state(), DataSetState::Insert);
}

TEST(DataSetStates, MovingPostsAModifiedRecordAndCancelsAnUntouchedOne)
{
    TableDataSet set;
    set.open();
    set.edit();
    // An edit with nothing typed is cancelled by the move, while a typed one is posted, reaching
    // table row 1.
    set.next();
    EXPECT_EQ(set.writes, 0);
    set.edit();
    set.fieldByName("NAME").setAsString("moved");
    set.next();
    EXPECT_EQ(set.writes, 1);
    EXPECT_EQ(set.table[1].value(1).toString(), "moved");

    set.append();
    set.first(); // nothing typed: the new record goes away
    EXPECT_EQ(set.recordCount(), 4);
}

TEST(DataSetStates, FailedAutomaticPostStopsTheMove)
{
    TableDataSet set;
    set.open();
    set.edit();
    set.fieldByName("NAME").setAsString("typed");
    set.failWrite = true;
    // The automatic post's failure cancels the move, so the set stays in Edit on record 1.
    EXPECT_THROW(set.next(), std::runtime_error);
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(set.recNo(), 1);
}

TEST(DataSetStates, FailedOpenLeavesTheDataSetClosed)
{
    TableDataSet set;
    set.failOpen = true;
    EXPECT_THROW(set.open(), std::runtime_error);
    EXPECT_FALSE(set.active());
    // A failed open leaves no fields behind. A later successful open creates the fixture's four.
    EXPECT_EQ(set.fieldCount(), 0);
    set.failOpen = false;
    set.open();
    EXPECT_EQ(set.fieldCount(), 4);
}

// Records the reports of typed changes gone past while it lives, in place
// of the test main's failure.
class InformesCambiosPendientes {
public:
    // setUnsavedChangesHandler returns the handler it replaces; that handler is kept and put back
    // by the destructor, so reporters nest. The lambda captures this, so the object must stay
    // where it was built while its handler is installed.
    InformesCambiosPendientes()
        : m_anterior(ds::setUnsavedChangesHandler(
              [this](const QString &set, const QString &operation) { vistos << set + ' ' + operation; }))
    {
    }
    ~InformesCambiosPendientes() { ds::setUnsavedChangesHandler(m_anterior); }
    // Each report is the dataset's object name, a space and the operation, such as "t close".
    QStringList vistos;

private:
    ds::UnsavedChangesHandler m_anterior;
};

// A close past typed changes is a fault of its caller, reported; the
// program goes on as it always did: the typing is discarded.
TEST(DataSetStates, CloseDiscardsAPendingEditAndReportsIt)
{
    InformesCambiosPendientes informes;
    TableDataSet set;
    set.setObjectName("tTabla");
    set.open();
    set.edit();
    set.fieldByName("NAME").setAsString("lost");
    set.close();
    // The report names the set by its objectName and the operation. Nothing is written, so
    // reopening reads Ana back.
    EXPECT_EQ(informes.vistos, QStringList{"tTabla close"});
    EXPECT_EQ(set.state(), DataSetState::Inactive);
    EXPECT_EQ(set.writes, 0);
    set.open();
    EXPECT_EQ(set.fieldByName("NAME").asString(), "Ana");
}

// Which ways out of a record are reported: only those that go past typed
// changes; a cancel, a post, an edit or insert nobody typed into, a search
// key, are none.
TEST(DataSetStates, OnlyAWayOutPastTypedChangesIsReported)
{
    struct Caso {
        const char *nombre;
        void (*preparar)(TableDataSet &);
        void (*salir)(TableDataSet &);
        QStringList informes;
    };
    const auto teclear = [](TableDataSet &s) {
        s.edit();
        s.fieldByName("NAME").setAsString("typed");
    };
    // Only close, refresh and refreshRecord past typed changes report, whether in an edit or in a
    // typed insert. Cancelling or posting first, untouched edits and inserts, and search keys
    // typed in SetKey report nothing.
    const Caso casos[] = {
        {"close", teclear, [](TableDataSet &s) { s.close(); }, {"t close"}},
        {"refresh", teclear, [](TableDataSet &s) { s.refresh(); }, {"t refresh"}},
        {"refreshRecord", teclear, [](TableDataSet &s) { s.refreshRecord(); }, {"t refreshRecord"}},
        {"insert typed, closed",
         [](TableDataSet &s) {
             s.append();
             s.fieldByName("NAME").setAsString("new");
         },
         [](TableDataSet &s) { s.close(); },
         {"t close"}},
        {"cancelled first", teclear,
         [](TableDataSet &s) {
             s.cancel();
             s.close();
         },
         {}},
        {"posted first", teclear,
         [](TableDataSet &s) {
             s.post();
             s.refresh();
         },
         {}},
        {"edit untouched", [](TableDataSet &s) { s.edit(); }, [](TableDataSet &s) { s.close(); }, {}},
        {"insert untouched", [](TableDataSet &s) { s.append(); }, [](TableDataSet &s) { s.refresh(); }, {}},
        {"search key",
         [](TableDataSet &s) {
             s.setKey();
             s.fieldByName("NAME").setAsString("Ana");
         },
         [](TableDataSet &s) { s.close(); },
         {}},
    };
    // Each case gets a fresh reporter and a fresh dataset, so reports from one case cannot leak
    // into the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        InformesCambiosPendientes informes;
        TableDataSet set;
        set.setObjectName("t");
        set.open();
        c.preparar(set);
        c.salir(set);
        EXPECT_EQ(informes.vistos, c.informes);
    }
}

TEST(DataSetStates, RefreshReadsTheStoreAgainKeepingThePosition)
{
    TableDataSet set;
    set.open();
    set.setRecNo(3);
    set.table[2][1] = "renamed";
    set.table.push_back({5, "five", QVariant(), QVariant()});
    // refreshRecord rereads only the current row, so it picks up renamed but not the row pushed
    // onto the store.
    set.refreshRecord();
    EXPECT_EQ(set.fieldByName("NAME").asString(), "renamed");
    EXPECT_EQ(set.recordCount(), 4);

    // refresh rereads everything, now five records, and keeps the cursor on record 3.
    set.refresh();
    EXPECT_EQ(set.recordCount(), 5);
    EXPECT_EQ(set.recNo(), 3);

    set.table.erase(set.table.begin() + 2);
    // With its store row gone, refreshRecord throws and the buffer keeps the old values.
    EXPECT_THROW(set.refreshRecord(), ds::DataSetError);
    EXPECT_EQ(set.fieldByName("NAME").asString(), "renamed");
}

TEST(DataSetStates, SetKeyFindsByTheGivenFields)
{
    TableDataSet set;
    set.open();
    // setKey clears the fields to take key values. gotoKey searches on the fields given and
    // returns to Browse.
    set.setKey();
    EXPECT_EQ(set.state(), DataSetState::SetKey);
    EXPECT_TRUE(set.fieldByName("NAME").isNull());
    set.fieldByName("NAME").setAsString("Bernardo");
    EXPECT_TRUE(set.gotoKey());
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 3);

    set.setKey();
    set.fieldByName("ID").setAsInteger(9);
    EXPECT_FALSE(set.gotoKey());
    // A failed gotoKey leaves the cursor where it was, on ID 3.
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 3);

    set.setKey();
    set.cancel();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // Once cancel has left SetKey, gotoKey is refused.
    EXPECT_THROW(set.gotoKey(), ds::DataSetError);
}
