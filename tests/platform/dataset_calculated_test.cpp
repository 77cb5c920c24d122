/*
 * Tests calculated and lookup fields. CalculatedSet declares ID, NAME and AMOUNT as table-bound
 * fields and DOUBLE and LABEL as calculated fields. Its onCalcFields handler fills the calculated
 * fields and counts its own runs. The tests check when that handler runs, what it may write and
 * what a throw inside it leaves behind. The DataSetLookup fixture fills an in-memory countries set
 * and gives the people table a COUNTRY_NAME lookup that matches COUNTRY against CODE and returns
 * NAME.
 */
#include "dataset_fixture.h"

#include "platform/dataset/MemoryDataSet.h"

#include <gtest/gtest.h>

using dstest::TableDataSet;

using ds::DataSetState;
using ds::FieldKind;
using ds::FieldType;

namespace {

// ID, NAME, AMOUNT bound to the table, and two calculated fields:
// DOUBLE = AMOUNT * 2 and LABEL = NAME + "!".
struct CalculatedSet : TableDataSet {
    // Counts handler runs, so a test can see that a recalculation happened even when the computed
    // values come out the same.
    int calculations = 0;
    CalculatedSet()
    {
        addField("ID", FieldType::Integer);
        addField("NAME", FieldType::String);
        addField("AMOUNT", FieldType::Float);
        addField("DOUBLE", FieldType::Float, 0, FieldKind::Calculated);
        addField("LABEL", FieldType::String, 30, FieldKind::Calculated);
        // The handler reads and writes through the dataset it is given. It also asserts that the
        // dataset is in the CalcFields state for the whole call.
        onCalcFields = [this](ds::DataSet &set) {
            ++calculations;
            EXPECT_EQ(set.state(), DataSetState::CalcFields);
            // With the default rows, Ana's AMOUNT of 10.5 gives 21.0. berta's NULL AMOUNT reads as
            // 0, so her DOUBLE is 0.0.
            set.fieldByName("DOUBLE").setAsFloat(set.fieldByName("AMOUNT").asFloat() * 2);
            set.fieldByName("LABEL").setAsString(set.fieldByName("NAME").asString() + "!");
        };
    }
    double doubled() { return fieldByName("DOUBLE").asFloat(); }
};

} // namespace

TEST(DataSetCalculated, RecomputedWhenARecordBecomesCurrent)
{
    CalculatedSet set;
    set.open();
    EXPECT_DOUBLE_EQ(set.doubled(), 21.0);
    EXPECT_EQ(set.fieldByName("LABEL").asString(), "Ana!");
    set.next();
    EXPECT_DOUBLE_EQ(set.doubled(), 0.0);
    EXPECT_EQ(set.fieldByName("LABEL").asString(), "berta!");

    // Something the calculation reads from outside changed: coming back
    // to the record shows it.
    const int before = set.calculations;
    // Coming back to record 1 runs the handler again instead of reusing the values worked out
    // earlier, and the dataset returns to Browse afterwards.
    set.first();
    EXPECT_GT(set.calculations, before);
    EXPECT_EQ(set.state(), DataSetState::Browse);
}

TEST(DataSetCalculated, RecomputedWhileEditingUnlessSwitchedOff)
{
    CalculatedSet set;
    set.open();
    set.edit();
    // With automatic calculation on, setting a data field while editing reruns the handler: 7 * 2
    // = 14. Cancel restores 10.5, which gives 21 again.
    set.fieldByName("AMOUNT").setAsFloat(7);
    EXPECT_DOUBLE_EQ(set.doubled(), 14.0);
    set.cancel();
    EXPECT_DOUBLE_EQ(set.doubled(), 21.0);

    // With automatic calculation off, field changes no longer recalculate. Only the post does.
    set.setAutoCalcFields(false);
    set.edit();
    set.fieldByName("AMOUNT").setAsFloat(7);
    EXPECT_DOUBLE_EQ(set.doubled(), 21.0);
    set.post(); // the posted record is worked out again
    EXPECT_DOUBLE_EQ(set.doubled(), 14.0);
}

TEST(DataSetCalculated, OnlyTheHandlerWritesCalculatedFieldsAndOnlyThose)
{
    CalculatedSet set;
    bool dataFieldRefused = false;
    // Wraps the original handler so that it also tries to write a data field. That write throws
    // DataSetError inside the handler, and the handler catches it itself.
    auto calc = set.onCalcFields;
    set.onCalcFields = [&](ds::DataSet &s) {
        calc(s);
        try {
            s.fieldByName("AMOUNT").setAsFloat(1);
        } catch (const ds::DataSetError &) {
            dataFieldRefused = true;
        }
    };
    set.open();
    EXPECT_DOUBLE_EQ(set.doubled(), 21.0);
    EXPECT_TRUE(dataFieldRefused);
    set.edit();
    // Outside the handler, a calculated field refuses writes even in Edit state.
    EXPECT_THROW(set.fieldByName("DOUBLE").setAsFloat(1), ds::DataSetError);
    EXPECT_FALSE(set.fieldByName("DOUBLE").canModify());
}

TEST(DataSetCalculated, OtherRecordsAreWorkedOutWhenRead)
{
    CalculatedSet set;
    set.open();
    // valueAt takes a zero-based row index, while recNo counts from 1. Row 2 is Bernardo with
    // AMOUNT 30.0, giving 60.0. Row 3 has a NULL NAME, so LABEL is just "!".
    EXPECT_DOUBLE_EQ(set.valueAt(2, set.fieldByName("DOUBLE")).toDouble(), 60.0);
    EXPECT_EQ(set.valueAt(3, set.fieldByName("LABEL")).toString(), "!");
    // Working out the other rows moved neither the cursor nor the state.
    EXPECT_EQ(set.recNo(), 1);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // locate can search a calculated field. "Bernardo!" is found on record 3.
    EXPECT_TRUE(set.locate("LABEL", "Bernardo!"));
    EXPECT_EQ(set.recNo(), 3);
}

TEST(DataSetCalculated, FailingCalculationLeavesTheCursorWhereItWas)
{
    CalculatedSet set;
    auto calc = set.onCalcFields;
    // The handler throws only for ID 3, so the move from record 2 to record 3 fails.
    set.onCalcFields = [&](ds::DataSet &s) {
        if (s.fieldByName("ID").asInteger() == 3)
            throw std::runtime_error("calculation failed");
        calc(s);
    };
    set.open();
    set.next();
    EXPECT_THROW(set.next(), std::runtime_error);
    // After the failed move, the cursor, the state and the calculated values are all still those
    // of record 2.
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(set.fieldByName("LABEL").asString(), "berta!");
}

namespace {

struct DataSetLookup : ::testing::Test {
    ds::MemoryDataSet countries;
    // Only ID and a two-character COUNTRY come from the table. "XX" has no matching country, and
    // the fourth row's key is NULL.
    TableDataSet people{{{"ID", FieldType::Integer}, {"COUNTRY", FieldType::String, 2}},
                        {{1, "ES"}, {2, "FR"}, {3, "XX"}, {4, QVariant()}}};
    ds::Field *countryName = nullptr;

    void SetUp() override
    {
        countries.addField("CODE", FieldType::String, 2);
        countries.addField("NAME", FieldType::String, 30);
        // The countries set is opened and then filled by append and post. This leaves its cursor
        // on record 2, which ValueComesFromTheLookupDataSet checks afterwards.
        countries.open();
        for (auto [code, name] : {std::pair{"ES", "España"}, std::pair{"FR", "Francia"}}) {
            countries.append();
            countries.fieldByName("CODE").setAsString(code);
            countries.fieldByName("NAME").setAsString(name);
            countries.post();
        }
        people.addField("ID", FieldType::Integer);
        people.addField("COUNTRY", FieldType::String);
        // A lookup field needs a lookup dataset, key fields, lookup key fields and a result field.
        // An empty result field makes open throw (see IncompleteLookupFailsTheOpen).
        countryName = &people.addField("COUNTRY_NAME", FieldType::String, 30, FieldKind::Lookup);
        countryName->setLookupDataSet(&countries);
        countryName->setKeyFields("COUNTRY");
        countryName->setLookupKeyFields("CODE");
        countryName->setLookupResultField("NAME");
    }
};

} // namespace

TEST_F(DataSetLookup, ValueComesFromTheLookupDataSet)
{
    people.open();
    QStringList names;
    // "XX" has no match and the NULL key has none either, so both rows read as NULL.
    for (; !people.eof(); people.next())
        names << (countryName->isNull() ? "NULL" : countryName->asString());
    EXPECT_EQ(names, QStringList({"España", "Francia", "NULL", "NULL"}));
    EXPECT_EQ(countries.recNo(), 2); // the lookup dataset did not move
}

TEST_F(DataSetLookup, WritingTheLookupFieldWritesTheKey)
{
    people.open();
    people.edit();
    // Writing a name searches the result field and stores the matching CODE in the key field. A
    // name that matches nothing sets the key to NULL.
    countryName->setAsString("Francia");
    EXPECT_EQ(people.fieldByName("COUNTRY").asString(), "FR");
    EXPECT_EQ(countryName->asString(), "Francia");
    countryName->setAsString("Narnia");
    EXPECT_TRUE(people.fieldByName("COUNTRY").isNull());
}

TEST_F(DataSetLookup, ClosedLookupDataSetGivesNull)
{
    // A lookup against a closed dataset reads as NULL rather than failing.
    countries.close();
    people.open();
    EXPECT_TRUE(countryName->isNull());
}

TEST_F(DataSetLookup, IncompleteLookupFailsTheOpen)
{
    // With no result field, open throws and the people set stays inactive.
    countryName->setLookupResultField("");
    EXPECT_THROW(people.open(), ds::DataSetError);
    EXPECT_FALSE(people.active());
}
