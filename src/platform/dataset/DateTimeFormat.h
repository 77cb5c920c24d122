#pragma once

#include <QDateTime>
#include <QString>

namespace ds {

// Date and time text in a display format of the tokens d, dd, m, mm, yy,
// yyyy, h, hh, n, nn, s, ss ("mm" right after an hour means minutes); other
// characters are copied. Fields and reports format dates with it.
QString formatDateTime(const QString &format, const QDateTime &value);

} // namespace ds
