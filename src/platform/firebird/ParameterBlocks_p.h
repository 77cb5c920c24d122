#pragma once

#include <QByteArray>
#include <QStringList>

namespace fb::detail {

// Connection parameters given as "name=value" texts ("user_name=SYSDBA",
// "password=...", "lc_ctype=ISO8859_1"), turned into a database parameter
// block. Unknown names are an error.
QByteArray buildDpb(const QStringList &params, unsigned short sqlDialect);

// Transaction parameters given as names ("read_committed", "rec_version",
// "nowait"), turned into a transaction parameter block. Unknown names are an
// error.
QByteArray buildTpb(const QStringList &params);

} // namespace fb::detail
