/*
 * Keeps one process-wide handler in a function-local static. Setting swaps it and returns the old
 * one, so a test can put it back. Reporting passes the field names to the handler when set;
 * otherwise it logs them comma-joined.
 */
#include "platform/dataset/UnsetFieldsWritten.h"

#include <QtGlobal>

#include <utility>

namespace ds {

namespace {
UnsetFieldsWrittenHandler &unsetFieldsHandler()
{
    static UnsetFieldsWrittenHandler installed;
    return installed;
}
} // namespace

UnsetFieldsWrittenHandler setUnsetFieldsWrittenHandler(UnsetFieldsWrittenHandler h)
{
    return std::exchange(unsetFieldsHandler(), std::move(h));
}

void reportUnsetFieldsWritten(const QString &dataSet, const QStringList &fields)
{
    if (unsetFieldsHandler()) {
        unsetFieldsHandler()(dataSet, fields);
        return;
    }
    qWarning("%s: a modify writes fields its record never set: %s", qPrintable(dataSet),
             qPrintable(fields.join(QStringLiteral(", "))));
}

} // namespace ds
