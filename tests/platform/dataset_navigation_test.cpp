/*
 * Checks cursor movement, bookmarks and searches over the fixture's TableDataSet. As these tests
 * read it, the set opens on four records with IDs 1 to 4, NAME Ana, a name beginning with ber,
 * Bernardo and NULL, and AMOUNT 10.5 on ID 1, NULL on ID 2 and 30 on ID 3. currentId reads the ID
 * of the current record. Locate is driven by a parameterised table of keys and options. lookup,
 * valueAt and displayTextAt read other records without moving the cursor.
 */
#include "dataset_fixture.h"

#include <gtest/gtest.h>

using dstest::TableDataSet;

using ds::LocateOption;

namespace {

int currentId(ds::DataSet &set)
{
    return set.fieldByName("ID").asInteger();
}

} // namespace

TEST(DataSetNavigation, WalksForwardAndBackWithBofAndEof)
{
    TableDataSet set;
    set.open();
    EXPECT_TRUE(set.bof());
    EXPECT_FALSE(set.eof());
    EXPECT_EQ(set.recNo(), 1);
    EXPECT_EQ(set.recordCount(), 4);

    QList<int> ids;
    while (!set.eof()) {
        ids << currentId(set);
        set.next();
    }
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(currentId(set), 4); // eof stays on the last record
    EXPECT_FALSE(set.bof());

    ids.clear();
    // last sets eof as well as moving to record 4, so the backward loop starts there and stops
    // once prior sets bof on record 1.
    set.last();
    EXPECT_TRUE(set.eof());
    while (!set.bof()) {
        ids << currentId(set);
        set.prior();
    }
    EXPECT_EQ(ids, QList<int>({4, 3, 2, 1}));
    EXPECT_EQ(set.recNo(), 1);
}

TEST(DataSetNavigation, MoveByStopsAtTheEndsAndTellsHowFar)
{
    TableDataSet set;
    set.open();
    // From record 1, moveBy(2) lands on 3. moveBy(5) can only go one further, to 4, so it returns
    // 1 and sets eof. Later, moveBy(-10) from 4 goes back only 3, to record 1, and sets bof.
    EXPECT_EQ(set.moveBy(2), 2);
    EXPECT_EQ(set.recNo(), 3);
    EXPECT_EQ(set.moveBy(5), 1);
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(set.moveBy(1), 0); // already at eof
    EXPECT_EQ(set.moveBy(-10), -3);
    EXPECT_TRUE(set.bof());
    EXPECT_FALSE(set.eof());

    set.setRecNo(3);
    EXPECT_EQ(currentId(set), 3);
    // A record number past the end stops on the last record, ID 4.
    set.setRecNo(99);
    EXPECT_EQ(currentId(set), 4);
}

TEST(DataSetNavigation, EmptyDataSetIsAtBothEnds)
{
    TableDataSet set(TableDataSet::defaultDefs(), {});
    set.open();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.bof());
    EXPECT_TRUE(set.eof());
    // With no records, recNo is 0 and the bookmark is 0. next and last do not throw, and fields
    // read as NULL or as empty text.
    EXPECT_EQ(set.recNo(), 0);
    EXPECT_EQ(set.bookmark(), 0u);
    set.next();
    set.last();
    EXPECT_TRUE(set.fieldByName("ID").isNull());
    EXPECT_EQ(set.fieldByName("NAME").asString(), "");
}

TEST(DataSetNavigation, ClosedDataSetRefusesToMoveAndReadsNull)
{
    TableDataSet set;
    set.addField("ID", ds::FieldType::Integer);
    // Moving a closed set throws DataSetError, while eof, isEmpty and field reads answer without
    // throwing.
    EXPECT_THROW(set.next(), ds::DataSetError);
    EXPECT_THROW(set.first(), ds::DataSetError);
    EXPECT_TRUE(set.eof());
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.fieldByName("ID").isNull());
}

TEST(DataSetNavigation, BookmarksFollowTheirRecordThroughInsertsAndDeletes)
{
    TableDataSet set;
    set.open();
    // third is taken on ID 3. Inserting a record ahead of it and then deleting that record shifts
    // its position but not the record it names.
    set.setRecNo(3);
    const ds::Bookmark third = set.bookmark();
    set.first();
    set.insert();
    set.fieldByName("ID").setAsInteger(50);
    set.post();
    set.first();
    set.remove(); // the inserted one, now first

    ASSERT_TRUE(set.bookmarkValid(third));
    set.gotoBookmark(third);
    EXPECT_EQ(currentId(set), 3);

    // Removing the bookmarked record invalidates the bookmark, so gotoBookmark then throws.
    set.remove();
    EXPECT_FALSE(set.bookmarkValid(third));
    EXPECT_THROW(set.gotoBookmark(third), ds::DataSetError);
    EXPECT_FALSE(set.bookmarkValid(0));
}

namespace {

// Describes one locate call. fields is a semicolon list of field names, values is a single key or
// a list with one key per field, and options holds the matching flags.
struct LocateCase {
    const char *fields;
    QVariant values;
    ds::LocateOptions options;
    int expectedId; // 0: not found
};

class DataSetLocate : public ::testing::TestWithParam<LocateCase> {};

} // namespace

TEST_P(DataSetLocate, FindsTheFirstMatchOrStays)
{
    const LocateCase &c = GetParam();
    TableDataSet set;
    set.open();
    // Starting on record 2 lets a failed locate be told apart, because the cursor must stay on ID
    // 2.
    set.setRecNo(2);
    const bool found = set.locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.expectedId != 0);
    EXPECT_EQ(currentId(set), c.expectedId != 0 ? c.expectedId : 2);
}

// "ber" with both options matches record 2 before Bernardo on 3, so the first match in record
// order wins. A NULL key finds the first NULL, and "ID; AMOUNT" shows that a space after the
// separator is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetLocate,
    ::testing::Values(LocateCase{"NAME", "Bernardo", {}, 3},
                      LocateCase{"NAME", "bernardo", {}, 0},
                      LocateCase{"NAME", "bernardo", LocateOption::CaseInsensitive, 3},
                      LocateCase{"NAME", "Ber", {}, 0},
                      LocateCase{"NAME", "Ber", LocateOption::PartialKey, 3},
                      LocateCase{"NAME", "ber", LocateOption::CaseInsensitive | LocateOption::PartialKey, 2},
                      LocateCase{"name", "Ana", {}, 1},          // field names ignore case
                      LocateCase{"ID", "4", {}, 4},              // key converted to the field's type
                      LocateCase{"ID", 4.0, {}, 4},
                      LocateCase{"AMOUNT", QVariant(), {}, 2},   // NULL matches NULL
                      LocateCase{"NAME", QVariant(), {}, 4},
                      LocateCase{"AMOUNT", 30, LocateOption::PartialKey, 3}, // partial only for text
                      LocateCase{"ID;NAME", QVariantList{3, "Bernardo"}, {}, 3},
                      LocateCase{"ID;NAME", QVariantList{3, "Ana"}, {}, 0},
                      LocateCase{"ID; AMOUNT", QVariantList{1, 10.5}, {}, 1}));

TEST(DataSetNavigation, LocateRejectsBadKeys)
{
    TableDataSet set;
    set.open();
    // An unknown field, two fields given one value, and text that cannot become an integer all
    // throw DataSetError.
    EXPECT_THROW(set.locate("NOPE", 1), ds::DataSetError);
    EXPECT_THROW(set.locate("ID;NAME", 1), ds::DataSetError);
    EXPECT_THROW(set.locate("ID", "abc"), ds::DataSetError);
}

TEST(DataSetNavigation, LocateRunsTheScrollEventsOnlyWhenItMoves)
{
    TableDataSet set;
    set.open();
    int before = 0;
    int after = 0;
    set.onBeforeScroll = [&](ds::DataSet &) { ++before; };
    set.onAfterScroll = [&](ds::DataSet &) { ++after; };
    // A locate that finds nothing fires neither scroll event, while a hit fires each one once.
    EXPECT_FALSE(set.locate("ID", 9));
    EXPECT_EQ(before + after, 0);
    EXPECT_TRUE(set.locate("ID", 3));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(DataSetNavigation, LookupDoesNotMoveTheCursor)
{
    TableDataSet set;
    set.open();
    set.setRecNo(2);
    EXPECT_EQ(set.lookup("ID", 3, "NAME").toString(), "Bernardo");
    // Several result fields come back as a list in the order named. No match gives an invalid
    // QVariant.
    EXPECT_EQ(set.lookup("NAME", "Ana", "ID;AMOUNT").toList(), QVariantList({1, 10.5}));
    EXPECT_FALSE(set.lookup("ID", 9, "NAME").isValid());
    EXPECT_EQ(currentId(set), 2);
}

TEST(DataSetNavigation, ValueAtReadsAnyStoredRecord)
{
    TableDataSet set;
    set.open();
    ds::Field &name = set.fieldByName("NAME");
    // valueAt takes a zero-based index, so 2 is Bernardo, 3 is the NULL name and 4 is out of
    // range. A field belonging to another dataset is refused.
    EXPECT_EQ(set.valueAt(2, name).toString(), "Bernardo");
    EXPECT_FALSE(set.valueAt(3, name).isValid());
    EXPECT_THROW(set.valueAt(4, name), ds::DataSetError);

    TableDataSet other;
    other.open();
    EXPECT_THROW(set.valueAt(0, other.fieldByName("NAME")), ds::DataSetError);
}

TEST(DataSetNavigation, DisplayTextAtShowsAnyRecordThroughTheTextHandler)
{
    TableDataSet set;
    set.open();
    ds::Field &name = set.fieldByName("NAME");
    bool writeRefused = false;
    // The handler prefixes the text with E: when the dataset is in Edit and with B: otherwise.
    // When not editing, it also tries a write to learn whether writes are refused.
    name.onGetText = [&](ds::Field &f, QString &text, bool display) {
        const bool editing = f.dataSet()->state() == ds::DataSetState::Edit;
        text = (editing ? "E:" : "B:") + f.asString();
        if (!editing) {
            try {
                f.setAsString("changed while showing");
            } catch (const ds::DataSetError &) {
                writeRefused = true;
            }
        }
    };
    set.setRecNo(2);
    set.edit();
    name.setAsString("typed");
    // Record 0 is shown outside Edit with writes refused. Record 1, the one being edited, shows
    // the typed buffer. Afterwards the state, the typed value and the position are all as they
    // were.
    EXPECT_EQ(set.displayTextAt(0, name), "B:Ana");
    EXPECT_TRUE(writeRefused);
    EXPECT_EQ(set.displayTextAt(1, name), "E:typed");
    EXPECT_EQ(set.displayTextAt(2, name), "B:Bernardo");
    EXPECT_EQ(set.state(), ds::DataSetState::Edit);
    EXPECT_EQ(name.asString(), "typed");
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_THROW(set.displayTextAt(4, name), ds::DataSetError);
}
