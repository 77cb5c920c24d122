/*
 * Turns an engine status vector into a thrown fb::Error that carries the engine's message lines,
 * every engine code in the vector, the string arguments given with those codes, the leading code
 * and the SQL code.
 */
#include "platform/firebird/Status_p.h"

#include "platform/firebird/Dialect.h"
#include "platform/firebird/Error.h"

#include <QStringList>

namespace fb::detail {

void check(const ISC_STATUS *status, const QString &operation, const QString &sql)
{
    // A first cluster of kind 1 with a nonzero code marks an error, the same test as
    // StatusVector::failed(), so a clear vector returns at once.
    if (!(status[0] == 1 && status[1] != 0))
        return;

    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << dialect::fromDatabase(buffer, int(qstrlen(buffer)));

    // Walk the vector's clusters for every engine code it holds, and the
    // names and values given with them.
    QList<long> codes;
    QStringList arguments;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes << long(*p);
        else if (kind == isc_arg_string) {
            const char *text = reinterpret_cast<const char *>(*p);
            arguments << dialect::fromDatabase(text, int(qstrlen(text)));
        } else if (kind == isc_arg_cstring)
            arguments << dialect::fromDatabase(reinterpret_cast<const char *>(p[1]), int(p[0]));
        // A cstring cluster holds a length and a pointer and so takes two slots; every other kind
        // holds one value.
        p += kind == isc_arg_cstring ? 2 : 1;
    }

    const long engineCode = long(status[1]);
    const int sqlCode = int(isc_sqlcode(status));
    Error error(operation, lines.join(QLatin1Char('\n')), engineCode, sqlCode, sql, codes);
    error.setEngineArguments(arguments);
    throw error;
}

} // namespace fb::detail
