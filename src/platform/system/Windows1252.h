#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace windows1252 {

// The text in the ANSI code page of the agency's files (Windows-1252).
// nullopt when a character is not in it; Unencodable, when given, receives
// the first such character.
std::optional<QByteArray> encode(const QString &Text, QChar *Unencodable = nullptr);

} // namespace windows1252
