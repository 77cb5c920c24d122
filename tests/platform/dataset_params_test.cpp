/*
 * Tests named parameters. Params finds and reuses entries by name without regard to case. A Param
 * takes its data type from its typed setters and converts later values to that type. assignValues
 * copies values by name from one collection to another.
 */
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Params.h"

#include <gtest/gtest.h>

using ds::FieldType;

TEST(DataSetParams, FoundByNameWithoutRegardToCase)
{
    ds::Params params;
    ds::Param &user = params.add("ParUsuario");
    // Adding an existing name in different case returns the same Param, so the count stays 1.
    EXPECT_EQ(&params.add("PARUSUARIO"), &user);
    EXPECT_EQ(params.count(), 1);
    params.add("Other");
    EXPECT_EQ(&params.paramByName("parusuario"), &user); // still good after an add
    EXPECT_EQ(params.findParam("missing"), nullptr);
    EXPECT_THROW(params.paramByName("missing"), ds::DataSetError);
    EXPECT_THROW(params.at(2), ds::DataSetError);
}

TEST(DataSetParams, TypedSettersGiveTheTypeAndValuesConvert)
{
    ds::Param p("P");
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(p.asInteger(), 0);
    p.setAsInteger(7);
    EXPECT_EQ(p.dataType(), FieldType::Integer);
    p.setValue("12");
    EXPECT_EQ(p.value(), QVariant(12));
    // Once the Param is typed Integer, text is converted: "12" becomes 12, and "x" throws while 12
    // stays in place.
    EXPECT_THROW(p.setValue("x"), ds::DataSetError);
    EXPECT_EQ(p.asString(), "12");
    p.setAsDateTime(QDateTime(QDate(2021, 3, 3), QTime(0, 0)));
    EXPECT_EQ(p.dataType(), FieldType::DateTime);
    EXPECT_EQ(p.asString(), "03/03/2021");
    p.clear();
    EXPECT_TRUE(p.isNull());

    ds::Param untyped("U");
    untyped.setValue("as given");
    EXPECT_EQ(untyped.value(), QVariant("as given"));
}

TEST(DataSetParams, AssignValuesCopiesByName)
{
    ds::Params source;
    source.add("A").setAsInteger(1);
    source.add("b").setAsString("text");
    source.add("OnlyThere").setAsFloat(2.5);
    ds::Params target;
    target.add("B");
    target.add("A", FieldType::String);
    target.add("OnlyHere").setAsInteger(9);
    // Names match without regard to case. Each match takes the source's value and type but keeps
    // the target's own name. Unmatched target entries are left alone, and source-only entries are
    // not added.
    target.assignValues(source);
    EXPECT_EQ(target.paramByName("A").value(), QVariant(1));
    EXPECT_EQ(target.paramByName("A").dataType(), FieldType::Integer);
    EXPECT_EQ(target.paramByName("A").name(), "A");
    EXPECT_EQ(target.paramByName("B").asString(), "text");
    EXPECT_EQ(target.paramByName("OnlyHere").asInteger(), 9);
    EXPECT_EQ(target.findParam("OnlyThere"), nullptr);
}
