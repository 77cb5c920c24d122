/*
 * Exercises an in-memory dataset whose fields are declared before it opens. The fixture declares a
 * five-character CODE text field and a float AMOUNT, then opens the set. add appends and posts one
 * record. codes walks from first to eof gathering CODE values and leaves the cursor at eof. The
 * tests check where insert places a record, that close drops the records but not the fields, that
 * emptyTable posts a pending append before clearing, and that the field list can only be rebuilt
 * while the set is closed.
 */
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"

#include <gtest/gtest.h>

using ds::FieldType;

namespace {

struct MemoryDataSetTest : ::testing::Test {
    ds::MemoryDataSet set;

    void SetUp() override
    {
        set.addField("CODE", FieldType::String, 5);
        set.addField("AMOUNT", FieldType::Float);
        set.open();
    }
    void add(const QString &code, double amount)
    {
        set.append();
        set.fieldByName("CODE").setAsString(code);
        set.fieldByName("AMOUNT").setAsFloat(amount);
        set.post();
    }
    QStringList codes()
    {
        QStringList result;
        for (set.first(); !set.eof(); set.next())
            result << set.fieldByName("CODE").asString();
        return result;
    }
};

} // namespace

TEST_F(MemoryDataSetTest, OpensEmptyAndKeepsWhatIsPosted)
{
    EXPECT_TRUE(set.isEmpty());
    ASSERT_EQ(set.fieldDefs().size(), 2);
    EXPECT_EQ(set.fieldDefs()[0].size, 5);
    add("A", 1);
    add("B", 2);
    set.first();
    // The cursor is on A, so insert places Z ahead of it, which gives the order Z, A, B.
    set.insert();
    set.fieldByName("CODE").setAsString("Z");
    set.post();
    EXPECT_EQ(codes(), QStringList({"Z", "A", "B"}));
    set.locate("CODE", "A");
    set.edit();
    set.fieldByName("AMOUNT").setAsFloat(5);
    set.post();
    // The edit of A has already been posted, so remove deletes A itself and B stays.
    set.remove();
    EXPECT_EQ(codes(), QStringList({"Z", "B"}));
}

TEST_F(MemoryDataSetTest, ClosingDiscardsTheRecords)
{
    add("A", 1);
    set.close();
    EXPECT_EQ(set.fieldCount(), 2); // its fields stay
    set.open();
    EXPECT_TRUE(set.isEmpty());
}

TEST_F(MemoryDataSetTest, EmptyTablePostsAPendingEditThenClears)
{
    add("A", 1);
    int posts = 0;
    set.onAfterPost = [&](ds::DataSet &) { ++posts; };
    set.append();
    set.fieldByName("CODE").setAsString("B");
    // The pending append of B is posted first, so posts becomes 1, yet the set still ends empty,
    // open and at eof.
    set.emptyTable();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.active());
    EXPECT_TRUE(set.eof());
    set.close();
    EXPECT_NO_THROW(set.emptyTable());
}

TEST_F(MemoryDataSetTest, RefreshKeepsTheRecords)
{
    add("A", 1);
    add("B", 2);
    set.first();
    set.refresh();
    EXPECT_EQ(codes(), QStringList({"A", "B"}));
    set.last();
    set.refreshRecord();
    EXPECT_EQ(set.fieldByName("CODE").asString(), "B");
}

TEST(MemoryDataSetStructure, CanBeRebuiltWhileClosed)
{
    ds::MemoryDataSet set;
    set.addField("A", FieldType::Integer);
    set.open();
    // clearFields throws DataSetError while the set is open and succeeds once it is closed.
    EXPECT_THROW(set.clearFields(), ds::DataSetError);
    set.close();
    set.clearFields();
    set.addField("B", FieldType::String, 3);
    set.open();
    EXPECT_EQ(set.fieldCount(), 1);
    EXPECT_EQ(set.findField("A"), nullptr);
}
