#pragma once

#include <QString>

namespace ds {

// The kinds of value a field holds. Each has one canonical QVariant type:
// String and Memo QString, SmallInt and Integer int, LargeInt qlonglong,
// Float double, DateTime QDateTime, Date QDate, Time QTime, Blob QByteArray,
// Boolean bool. NULL is an invalid QVariant.
enum class FieldType {
    Unknown,
    String,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    DateTime,
    Date,
    Time,
    Memo, // text blob
    Blob,
    Boolean,
};

// Where a field's value comes from.
enum class FieldKind {
    Data,       // a column of the dataset's rows
    Calculated, // filled by the dataset's calculation handler
    Lookup,     // found in another dataset by key
};

QString fieldTypeName(FieldType type);
bool isIntegerType(FieldType type);
bool isNumericType(FieldType type);
bool isDateTimeType(FieldType type);
bool isTextType(FieldType type);

// Whether a field declared with one type can be bound to a column of the
// other: the integer types among themselves, the date and time types among
// themselves, and a string field to a text blob.
bool typesCompatible(FieldType field, FieldType column);

} // namespace ds
