#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// A statement with named ":Param" markers turned into the engine's "?"
// markers. The scanner skips '…' and "…" literals (in dialect 1 double
// quotes delimit strings) and comments, so a colon inside them is text.
struct NamedParameters {
    QString sql;              // the text with "?" in place of each marker
    QStringList positions;    // the name of each "?", in order, as written
};

NamedParameters parseNamedParameters(const QString &sql);

} // namespace fb
