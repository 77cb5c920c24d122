/*
 * Names the field types and sorts them into families: integers, numbers, date and time, and text.
 * typesCompatible lets a field bind to a column of the same type or of the same integer, date-time
 * or text family.
 */
#include "platform/dataset/FieldType.h"

namespace ds {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    }
    // Reached only for a value outside the enum's named members, such as one cast from an integer.
    return QStringLiteral("Unknown");
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt;
}

bool isNumericType(FieldType type)
{
    // Float counts as numeric but not as an integer, so typesCompatible does not bind a Float
    // field to an integer column.
    return isIntegerType(type) || type == FieldType::Float;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::DateTime || type == FieldType::Date || type == FieldType::Time;
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

bool typesCompatible(FieldType field, FieldType column)
{
    if (field == column)
        return true;
    if (isIntegerType(field) && isIntegerType(column))
        return true;
    if (isDateTimeType(field) && isDateTimeType(column))
        return true;
    // An Integer field on a SmallInt column, a Date on a DateTime and a String on a Memo give
    // true; a Float on an Integer or a Blob on a Memo give false.
    return isTextType(field) && isTextType(column);
}

} // namespace ds
