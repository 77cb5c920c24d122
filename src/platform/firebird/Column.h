#pragma once

#include <QString>

namespace fb {

// The kinds of value the engine gives, as this program needs them.
enum class ColumnType {
    Null,
    Char,       // CHAR(n)
    VarChar,    // VARCHAR(n)
    SmallInt,
    Integer,
    BigInt,
    Numeric,    // an integer type with a scale: a fixed-point number
    Float,
    Double,
    Timestamp,  // what dialect 1 calls DATE
    Date,
    Time,
    Blob,       // binary blob
    TextBlob,   // blob of sub-type 1
    Boolean,
};

// A column of a statement's result (or a parameter), as the engine
// describes it.
struct Column {
    QString name;       // column name in its table (empty for expressions)
    QString alias;      // name in the select list
    QString relation;   // table or view, empty for expressions
    ColumnType type = ColumnType::Null;
    int scale = 0;      // negative decimal places of a Numeric
    int length = 0;     // bytes of a text column
    int subType = 0;    // character set of text, sub-type of blobs
    bool nullable = true;

    // "TABLE.COLUMN", or empty for an expression.
    QString origin() const
    {
        return relation.isEmpty() || name.isEmpty() ? QString() : relation + QLatin1Char('.') + name;
    }
};

} // namespace fb
