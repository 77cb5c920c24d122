#pragma once

#include <QByteArray>
#include <QString>

// What the company databases speak: SQL dialect 1 (double quotes delimit
// strings, NUMERIC above 9 digits is DOUBLE PRECISION, DATE is a timestamp)
// in ISO8859_1.
namespace fb::dialect {

inline constexpr unsigned short SqlDialect = 1;
inline constexpr const char *CharacterSet = "ISO8859_1";
inline constexpr short CharacterSetId = 21; // ISO8859_1 in RDB$CHARACTER_SETS

// Text to and from the database's character set. toDatabase throws fb::Error
// when the text holds a character the set lacks: never a silent "?".
QByteArray toDatabase(const QString &text, const QString &operation);
QString fromDatabase(const char *data, int length);

} // namespace fb::dialect
