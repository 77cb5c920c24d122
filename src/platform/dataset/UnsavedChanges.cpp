/*
 * Keeps one process-wide handler in a function-local static. Setting swaps it and returns the old
 * one, so a test can put it back. Reporting calls the handler when set; otherwise it logs a
 * warning and returns.
 */
#include "platform/dataset/UnsavedChanges.h"

#include <QtGlobal>

#include <utility>

namespace ds {

namespace {
UnsavedChangesHandler &handler()
{
    static UnsavedChangesHandler installed;
    return installed;
}
} // namespace

UnsavedChangesHandler setUnsavedChangesHandler(UnsavedChangesHandler h)
{
    return std::exchange(handler(), std::move(h));
}

void reportUnsavedChanges(const QString &dataSet, const QString &operation)
{
    if (handler()) {
        handler()(dataSet, operation);
        return;
    }
    qWarning("%s: %s with typed changes neither stored nor cancelled", qPrintable(dataSet), qPrintable(operation));
}

} // namespace ds
