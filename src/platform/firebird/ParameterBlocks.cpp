/*
 * Turns the program's textual connection and transaction options into the engine's parameter
 * blocks. Each block starts with its version byte, then one item per option, looked up by name in
 * the tables below. Any name not in a table throws fb::Error.
 */
#include "platform/firebird/ParameterBlocks_p.h"

#include "platform/firebird/Error.h"

#include <ibase.h>

namespace fb::detail {

namespace {

struct DpbItem {
    const char *name;
    char tag;
};

// Connection parameters the program uses, by the names the suite knows.
constexpr DpbItem dpbItems[] = {
    {"user_name", char(isc_dpb_user_name)},
    {"password", char(isc_dpb_password)},
    {"lc_ctype", char(isc_dpb_lc_ctype)},
    {"sql_role_name", char(isc_dpb_sql_role_name)},
};

struct TpbItem {
    const char *name;
    char tag;
};

constexpr TpbItem tpbItems[] = {
    {"read_committed", char(isc_tpb_read_committed)},
    {"rec_version", char(isc_tpb_rec_version)},
    {"no_rec_version", char(isc_tpb_no_rec_version)},
    {"nowait", char(isc_tpb_nowait)},
    {"wait", char(isc_tpb_wait)},
    {"concurrency", char(isc_tpb_concurrency)},
    {"consistency", char(isc_tpb_consistency)},
    {"read", char(isc_tpb_read)},
    {"write", char(isc_tpb_write)},
};

const QString dpbOperation = QStringLiteral("Parámetros de conexión");
const QString tpbOperation = QStringLiteral("Parámetros de transacción");

// A number item of a parameter block: its tag, a length of 4 and the value,
// low byte first.
void appendNumber(QByteArray &block, char tag, quint32 value)
{
    // For dialect 1 the item is the tag, then 4, then the bytes 1, 0, 0, 0.
    block.append(tag);
    block.append(char(4));
    for (int i = 0; i < 4; ++i)
        block.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray buildDpb(const QStringList &params, unsigned short sqlDialect)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    for (const QString &param : params) {
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        // The name is what precedes the first "=", trimmed and lower-cased. The value is the rest,
        // untrimmed, as Latin-1 bytes, and empty when there is no "=".
        const QString name = (eq < 0 ? param : param.left(eq)).trimmed().toLower();
        const QByteArray value = eq < 0 ? QByteArray() : param.mid(eq + 1).toLatin1();
        const DpbItem *item = nullptr;
        for (const DpbItem &candidate : dpbItems)
            if (name == QLatin1String(candidate.name))
                item = &candidate;
        if (!item)
            throw Error(dpbOperation, QStringLiteral("Parámetro de conexión desconocido: %1").arg(name));
        // A string item's length travels in one byte, which caps the value at 255 bytes.
        if (value.size() > 255)
            throw Error(dpbOperation, QStringLiteral("Parámetro de conexión demasiado largo: %1").arg(name));
        dpb.append(item->tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    }
    // The dialect is always appended last, after the caller's items.
    appendNumber(dpb, char(isc_dpb_sql_dialect), sqlDialect);
    return dpb;
}

QByteArray buildTpb(const QStringList &params)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    bool readOnly = false;
    for (const QString &param : params) {
        const QString name = param.trimmed().toLower();
        // "lock_timeout=N": a waiting transaction gives up after N seconds.
        const QLatin1String lockTimeout("lock_timeout=");
        // Matching is on the lower-cased text, so "LOCK_TIMEOUT=10" works too; "lock_timeout=0" or
        // a non-number throws.
        if (name.startsWith(lockTimeout)) {
            bool ok = false;
            const int seconds = name.mid(lockTimeout.size()).toInt(&ok);
            if (!ok || seconds <= 0)
                throw Error(tpbOperation, QStringLiteral("Parámetro de transacción no válido: %1").arg(name));
            appendNumber(tpb, char(isc_tpb_lock_timeout), quint32(seconds));
            continue;
        }
        const TpbItem *item = nullptr;
        for (const TpbItem &candidate : tpbItems)
            if (name == QLatin1String(candidate.name))
                item = &candidate;
        if (!item)
            throw Error(tpbOperation, QStringLiteral("Parámetro de transacción desconocido: %1").arg(name));
        // Remembers a read-only request so that write access is not added at the end.
        readOnly = readOnly || name == QLatin1String("read");
        tpb.append(item->tag);
    }
    // Without "read" the block asks for write access: ["read_committed", "nowait"] ends with a
    // write item.
    if (!readOnly && !params.contains(QStringLiteral("write")))
        tpb.append(char(isc_tpb_write));
    return tpb;
}

} // namespace fb::detail
