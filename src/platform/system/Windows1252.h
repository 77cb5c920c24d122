#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace windows1252 {

// The text in the ANSI code page of the agency's files (Windows-1252).
// nullopt when a character is not in it; Unencodable, when given, receives
// the first such character.
std::optional<QByteArray> encode(const QString &Text, QChar *Unencodable = nullptr);

// Bytes of the code page as text; the five bytes it leaves undefined read as
// the control character of the same number.
QString decode(const QByteArray &Bytes);

} // namespace windows1252
