/*
 * Tests how a dataset's fields are created, bound and converted. When no fields are declared, open
 * builds automatic fields from the cursor's columns and close discards them. Declared (persistent)
 * fields bind to columns by name, must match a compatible column type, and outlive close.
 * Parameterized cases trace reads through the typed accessors and writes converted to each field
 * type. Other tests cover rejected writes with their messages, the validate, change and text
 * hooks, display formats, the two-way link between a field and its descriptor, and default display
 * widths.
 */
#include "dataset_fixture.h"

#include "platform/dataset/FieldDescriptor.h"
#include "platform/dataset/MemoryDataSet.h"

#include <gtest/gtest.h>

using dstest::TableDataSet;

using ds::FieldKind;
using ds::FieldType;

// No field is declared here, so opening creates one field per column of the default definitions,
// and closing drops them all again.
TEST(DataSetFields, AutomaticFieldsComeWithTheColumnsAndGoAtClose)
{
    TableDataSet set;
    EXPECT_EQ(set.fieldCount(), 0);
    set.open();
    ASSERT_EQ(set.fieldCount(), 4);
    // Lookup by name ignores case: "name" finds NAME. index() is the zero-based column position,
    // so NAME is 1.
    ds::Field &name = set.fieldByName("name");
    EXPECT_EQ(name.fieldName(), "NAME");
    EXPECT_EQ(name.dataType(), FieldType::String);
    EXPECT_EQ(name.size(), 20);
    // Origin, size and required come from the column definition. The fixture gives ID required =
    // true and NAME the origin "T.NAME".
    EXPECT_EQ(name.origin(), "T.NAME");
    EXPECT_EQ(name.index(), 1);
    EXPECT_TRUE(set.fieldByName("ID").required());
    // findField reports a missing name with nullptr, whereas fieldByName throws.
    EXPECT_EQ(set.findField("NOPE"), nullptr);
    EXPECT_THROW(set.fieldByName("NOPE"), ds::DataSetError);
    set.close();
    EXPECT_EQ(set.fieldCount(), 0);
}

TEST(DataSetFields, RepeatedColumnNamesGetASuffix)
{
    // Two columns share the name ID, so the second automatic field becomes ID_1.
    TableDataSet set({{"ID", FieldType::Integer}, {"ID", FieldType::Integer}}, {{1, 2}});
    set.open();
    EXPECT_EQ(set.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(set.fieldByName("ID_1").asInteger(), 2);
}

TEST(DataSetFields, PersistentFieldsBindByNameAndStay)
{
    TableDataSet set;
    // The field is declared as "amount" but is still found as AMOUNT. NAME is declared without a
    // size, so it takes 20 from its column.
    ds::Field &amount = set.addField("amount", FieldType::Float);
    ds::Field &name = set.addField("NAME", FieldType::String);
    amount.setDisplayLabel("Importe");
    set.open();
    // Once any field is declared, the table's other columns (ID, WHEN_) get no field.
    ASSERT_EQ(set.fieldCount(), 2); // only the declared ones
    EXPECT_EQ(&set.fieldByName("AMOUNT"), &amount);
    EXPECT_DOUBLE_EQ(amount.asFloat(), 10.5);
    EXPECT_EQ(name.size(), 20); // from the column
    EXPECT_EQ(name.origin(), "T.NAME");
    EXPECT_EQ(amount.displayLabel(), "Importe");
    // The display label falls back to the field name when none is set.
    EXPECT_EQ(name.displayLabel(), "NAME");
    set.close();
    EXPECT_EQ(set.fieldCount(), 2);
    // The duplicate check ignores case: "amount" already exists, so adding "AMOUNT" throws. Fields
    // also cannot be added while the set is open.
    EXPECT_THROW(set.addField("AMOUNT", FieldType::Float), ds::DataSetError); // duplicate
    set.open();
    EXPECT_THROW(set.addField("X", FieldType::Float), ds::DataSetError); // open
}

TEST(DataSetFields, PersistentFieldWithoutColumnFailsTheOpen)
{
    TableDataSet set;
    // The object name prefixes the error message.
    set.setObjectName("tPrueba");
    set.addField("NAME", FieldType::String);
    set.addField("MISSING", FieldType::String);
    try {
        set.open();
        FAIL() << "open should fail";
    } catch (const ds::DataSetError &e) {
        EXPECT_STREQ(e.what(), "tPrueba: Field 'MISSING' not found");
    }
    EXPECT_FALSE(set.active());
    // A failed bind still closes the cursor again, and the set stays inactive.
    EXPECT_EQ(set.log.last(), "closeCursor");
}

TEST(DataSetFields, BindingChecksTheTypes)
{
    struct Case {
        FieldType field;
        FieldType column;
        bool binds;
    };
    // Widening integers, Date on DateTime and String on Memo bind. Float, String or Integer on a
    // different numeric kind does not, and neither does Boolean on SmallInt.
    const Case cases[] = {
        {FieldType::SmallInt, FieldType::Integer, true},  {FieldType::LargeInt, FieldType::Integer, true},
        {FieldType::Date, FieldType::DateTime, true},     {FieldType::String, FieldType::Memo, true},
        {FieldType::Float, FieldType::Integer, false},    {FieldType::String, FieldType::Integer, false},
        {FieldType::Integer, FieldType::Float, false},    {FieldType::Boolean, FieldType::SmallInt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((ds::fieldTypeName(c.field) + " on " + ds::fieldTypeName(c.column)).toStdString());
        // Only the column definition matters, so the table has no rows.
        TableDataSet set({{"C", c.column}}, {});
        set.addField("C", c.field);
        if (c.binds)
            EXPECT_NO_THROW(set.open());
        else
            EXPECT_THROW(set.open(), ds::DataSetError);
    }
}

TEST(DataSetFields, CompatibleColumnReadsInTheFieldsType)
{
    // A DateTime column read through a Date field drops the time. An Integer column read through a
    // LargeInt field yields a LongLong variant.
    TableDataSet set({{"D", FieldType::DateTime}, {"N", FieldType::Integer}},
                     {{QDateTime(QDate(2021, 3, 3), QTime(10, 30)), 7}});
    ds::Field &date = set.addField("D", FieldType::Date);
    ds::Field &number = set.addField("N", FieldType::LargeInt);
    set.open();
    EXPECT_EQ(date.value(), QVariant(QDate(2021, 3, 3)));
    EXPECT_EQ(number.value().typeId(), QMetaType::LongLong);
}

namespace {

// One column type, the value stored in it, and what each typed accessor must return for that
// value.
struct ReadCase {
    FieldType type;
    QVariant stored;
    const char *asString;
    int asInteger;
    double asFloat;
    bool asBoolean;
};

class DataSetFieldReads : public ::testing::TestWithParam<ReadCase> {};

} // namespace

TEST_P(DataSetFieldReads, TypedAccessorsConvert)
{
    const ReadCase &c = GetParam();
    // A size of 50 is passed for every type. Only the string cases use it.
    TableDataSet set({{"V", c.type, 50}}, {{c.stored}});
    set.open();
    ds::Field &f = set.fieldByName("V");
    EXPECT_EQ(f.asString(), c.asString);
    EXPECT_EQ(f.asInteger(), c.asInteger);
    EXPECT_DOUBLE_EQ(f.asFloat(), c.asFloat);
    EXPECT_EQ(f.asBoolean(), c.asBoolean);
}

// NULL reads as "", 0, 0.0 and false for every type. Float to integer rounds half away from zero:
// 1234.5 gives 1235 and -2.5 gives -3. 0.1 + 0.2 prints as "0.3" while asFloat keeps the exact
// sum. Text " 1 " reads as 1 despite the spaces, and "0" reads as false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetFieldReads,
    ::testing::Values(ReadCase{FieldType::Float, QVariant(), "", 0, 0.0, false}, // NULL reads as nothing
                      ReadCase{FieldType::String, QVariant(), "", 0, 0.0, false},
                      ReadCase{FieldType::Integer, QVariant(), "", 0, 0.0, false},
                      ReadCase{FieldType::Float, 1234.5, "1234.5", 1235, 1234.5, true},
                      ReadCase{FieldType::Float, -2.5, "-2.5", -3, -2.5, true},
                      ReadCase{FieldType::Float, 0.1 + 0.2, "0.3", 0, 0.1 + 0.2, true},
                      ReadCase{FieldType::Integer, 42, "42", 42, 42.0, true},
                      ReadCase{FieldType::String, " 1 ", " 1 ", 1, 1.0, true},
                      ReadCase{FieldType::String, "0", "0", 0, 0.0, false},
                      ReadCase{FieldType::Boolean, true, "True", 1, 1.0, true}));

TEST(DataSetFields, TextReadsAsNumbersAndYesNo)
{
    // Rows: text with a comma decimal, text with a dot decimal, a yes letter, and text that is not
    // a number.
    TableDataSet set({{"V", FieldType::String, 10}}, {{"3,25"}, {"1.5"}, {"S"}, {"abc"}});
    set.open();
    ds::Field &f = set.fieldByName("V");
    EXPECT_DOUBLE_EQ(f.asFloat(), 3.25); // either decimal point
    set.next();
    EXPECT_DOUBLE_EQ(f.asFloat(), 1.5);
    // "1.5" reads as a float but not as an integer. Reading it as an integer throws rather than
    // truncating.
    EXPECT_THROW(f.asInteger(), ds::DataSetError);
    set.next();
    // "S" reads as true.
    EXPECT_TRUE(f.asBoolean());
    set.next();
    // Text that is neither a number, a date nor a yes/no word makes every typed read throw.
    EXPECT_THROW(f.asInteger(), ds::DataSetError);
    EXPECT_THROW(f.asFloat(), ds::DataSetError);
    EXPECT_THROW(f.asDateTime(), ds::DataSetError);
    EXPECT_THROW(f.asBoolean(), ds::DataSetError);
}

TEST(DataSetFields, DateTimeTextsAndReads)
{
    TableDataSet set({{"DT", FieldType::DateTime}, {"D", FieldType::Date}, {"T", FieldType::Time}},
                     {{QDateTime(QDate(2020, 12, 25), QTime(0, 0)), QDate(2021, 3, 3), QTime(9, 5, 7)},
                      {QDateTime(QDate(2020, 12, 25), QTime(14, 30, 15)), QVariant(), QVariant()}});
    set.open();
    // Text form is day/month/year. A date-time at exactly midnight prints only its date part.
    EXPECT_EQ(set.fieldByName("DT").asString(), "25/12/2020"); // midnight: the date alone
    EXPECT_EQ(set.fieldByName("D").asString(), "03/03/2021");
    EXPECT_EQ(set.fieldByName("T").asString(), "09:05:07");
    // A Date field read as a date-time gives midnight of that day.
    EXPECT_EQ(set.fieldByName("D").asDateTime(), QDateTime(QDate(2021, 3, 3), QTime(0, 0)));
    set.next();
    EXPECT_EQ(set.fieldByName("DT").asString(), "25/12/2020 14:30:15");
    EXPECT_FALSE(set.fieldByName("D").asDateTime().isValid()); // NULL: a null date-time
}

namespace {

// The value written, and the value and variant type it must be stored as.
struct WriteCase {
    FieldType type;
    int size;
    QVariant given;
    QVariant stored; // invalid: NULL
};

class DataSetFieldWrites : public ::testing::TestWithParam<WriteCase> {};

} // namespace

TEST_P(DataSetFieldWrites, ValuesAreConvertedToTheFieldsType)
{
    const WriteCase &c = GetParam();
    ds::MemoryDataSet set;
    ds::Field &f = set.addField("V", c.type, c.size);
    set.open();
    // Appending puts the set in insert state, which the write needs.
    set.append();
    f.setValue(c.given);
    EXPECT_EQ(f.value(), c.stored);
    // The variant type is checked too, so that "12" on an Integer field is stored as int 12 and
    // not as text.
    EXPECT_EQ(f.value().typeId(), c.stored.typeId());
}

// 2.5 on an Integer field rounds to 3. Blank text gives NULL for numbers but stays "" for strings.
// A String field cuts "abcdefgh" to its size of 5, while Memo ignores the size. Text dates are
// day-first, so "3/12/2021" is 3 December. A date on a DateTime field gives midnight. LargeInt
// keeps values beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetFieldWrites,
    ::testing::Values(WriteCase{FieldType::Integer, 0, "12", 12},
                      WriteCase{FieldType::Integer, 0, "", QVariant()}, // blank text clears a number
                      WriteCase{FieldType::Integer, 0, 2.5, 3},
                      WriteCase{FieldType::Float, 0, "1.5", 1.5},
                      WriteCase{FieldType::Float, 0, "1,5", 1.5},
                      WriteCase{FieldType::Float, 0, 7, 7.0},
                      WriteCase{FieldType::String, 5, "abcdefgh", "abcde"}, // cut to the size
                      WriteCase{FieldType::String, 5, "", ""},              // text stays text
                      WriteCase{FieldType::String, 0, 2.5, "2.5"},
                      WriteCase{FieldType::Memo, 5, "abcdefgh", "abcdefgh"},
                      WriteCase{FieldType::Date, 0, "3/12/2021", QDate(2021, 12, 3)},
                      WriteCase{FieldType::Date, 0, QDateTime(QDate(2021, 1, 2), QTime(5, 0)), QDate(2021, 1, 2)},
                      WriteCase{FieldType::DateTime, 0, "03/12/2021 10:20", QDateTime(QDate(2021, 12, 3), QTime(10, 20))},
                      WriteCase{FieldType::DateTime, 0, QDate(2021, 1, 2), QDateTime(QDate(2021, 1, 2), QTime(0, 0))},
                      WriteCase{FieldType::Time, 0, "10:20", QTime(10, 20)},
                      WriteCase{FieldType::Boolean, 0, "False", false},
                      WriteCase{FieldType::Boolean, 0, 1, true},
                      WriteCase{FieldType::Blob, 0, "ab", QByteArray("ab")},
                      WriteCase{FieldType::LargeInt, 0, "9000000000", qlonglong(9000000000)}));

TEST(DataSetFields, WritesThatDoNotFitThrowAndKeepTheValue)
{
    struct Case {
        FieldType type;
        QVariant given;
        const char *message;
    };
    // SmallInt allows -32768 to 32767 and Integer allows the 32-bit range. "1.234,5" uses both
    // separators and is refused. 31 February is not a date.
    const Case cases[] = {
        {FieldType::Integer, "abc", "'abc' is not a valid integer value for field 'V'"},
        {FieldType::SmallInt, 40000, "'40000' is not a valid value for field 'V'. The allowed range is -32768 to 32767"},
        {FieldType::Integer, qlonglong(3000000000), "The allowed range is -2147483648 to 2147483647"},
        {FieldType::Float, "1.234,5", "not a valid floating point value"},
        {FieldType::Date, "31/02/2021", "not a valid date"},
        {FieldType::Boolean, "quizás", "not a valid boolean value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ds::MemoryDataSet set;
        ds::Field &f = set.addField("V", c.type);
        set.open();
        set.append();
        try {
            f.setValue(c.given);
            ADD_FAILURE() << "accepted";
        } catch (const ds::DataSetError &e) {
            EXPECT_TRUE(QString(e.what()).contains(c.message)) << e.what();
        }
        // A refused write leaves the field NULL, as append left it, and does not mark the record
        // modified.
        EXPECT_TRUE(f.isNull());
        EXPECT_FALSE(set.modified());
    }
}

TEST(DataSetFields, ValidateCanRefuseAndChangeFollowsAStoredValue)
{
    ds::MemoryDataSet set;
    ds::Field &f = set.addField("V", FieldType::Integer);
    QList<int> changes;
    // onValidate already sees the incoming value through the field. Throwing refuses it, and the
    // previous 5 stays.
    f.onValidate = [](ds::Field &field) {
        if (field.asInteger() < 0) // the new value is readable here
            throw std::runtime_error("negative");
    };
    // onChange runs only after a value is stored. It heard 5, then 0 after the clear, because NULL
    // reads as 0. The refused -1 never reaches it.
    f.onChange = [&](ds::Field &field) { changes << field.asInteger(); };
    set.open();
    set.append();
    f.setAsInteger(5);
    EXPECT_THROW(f.setAsInteger(-1), std::runtime_error);
    EXPECT_EQ(f.asInteger(), 5);
    f.clear();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(changes, QList<int>({5, 0}));
}

TEST(DataSetFields, TextHooksAndDisplayFormat)
{
    ds::MemoryDataSet set;
    ds::Field &amount = set.addField("AMOUNT", FieldType::Float);
    ds::Field &when = set.addField("WHEN_", FieldType::DateTime);
    // text() calls the getter with display = false, and displayText() calls it with true.
    amount.onGetText = [](ds::Field &f, QString &text, bool display) {
        text = display ? QString("[%1]").arg(f.asFloat()) : f.asString();
    };
    // The setter replaces the usual parsing: setText("2") stores 4.
    amount.onSetText = [](ds::Field &f, const QString &text) { f.setAsFloat(text.toDouble() * 2); };
    set.open();
    set.append();
    amount.setText("2");
    EXPECT_EQ(amount.text(), "4");
    EXPECT_EQ(amount.displayText(), "[4]");

    when.setAsDateTime(QDateTime(QDate(2021, 3, 4), QTime(7, 8, 9)));
    // In this format, mm right after a date part is the month and nn is the minutes. dd, yy and hh
    // zero-pad.
    when.setDisplayFormat("dd/mm/yy hh:nn");
    EXPECT_EQ(when.displayText(), "04/03/21 07:08");
    // A single d, m or h does not pad. An mm following an hour token means minutes.
    when.setDisplayFormat("d/m/yyyy h:mm:ss"); // mm after an hour is minutes
    EXPECT_EQ(when.displayText(), "4/3/2021 7:08:09");
    // text() ignores the display format and always uses dd/MM/yyyy hh:mm:ss.
    EXPECT_EQ(when.text(), "04/03/2021 07:08:09"); // editing ignores the format
    when.clear();
    EXPECT_EQ(when.displayText(), "");
}

TEST(DataSetFields, DescriptorAndFieldUnhookEachOther)
{
    // The descriptor outlives both datasets in this test. Each side of the link clears its pointer
    // when the other side goes away.
    ds::FieldDescriptor kept;
    {
        TableDataSet set;
        set.open();
        ds::Field &name = set.fieldByName("NAME");
        name.setDisplayDescriptor(&kept);
        EXPECT_EQ(kept.field(), &name);
        EXPECT_EQ(name.displayDescriptor(), &kept);
        set.close(); // automatic fields die here
        EXPECT_EQ(kept.field(), nullptr);
    }
    TableDataSet set;
    set.open();
    ds::Field &id = set.fieldByName("ID");
    {
        // Destroying the descriptor clears the field's pointer to it.
        ds::FieldDescriptor shortLived;
        id.setDisplayDescriptor(&shortLived);
    }
    EXPECT_EQ(id.displayDescriptor(), nullptr);

    ds::FieldDescriptor moving;
    id.setDisplayDescriptor(&moving);
    // A descriptor describes one field, so giving it to NAME unhooks it from ID.
    set.fieldByName("NAME").setDisplayDescriptor(&moving); // a descriptor describes one field
    EXPECT_EQ(id.displayDescriptor(), nullptr);
    EXPECT_EQ(moving.field(), &set.fieldByName("NAME"));
}

TEST(DataSetFields, DisplayWidthDefaultsByType)
{
    ds::MemoryDataSet set;
    // A String field defaults to its size as the display width, and an Integer field to 11. An
    // explicit width overrides either default.
    EXPECT_EQ(set.addField("S", FieldType::String, 35).displayWidth(), 35);
    EXPECT_EQ(set.addField("I", FieldType::Integer).displayWidth(), 11);
    ds::Field &f = set.addField("F", FieldType::Float);
    f.setDisplayWidth(4);
    EXPECT_EQ(f.displayWidth(), 4);
}
