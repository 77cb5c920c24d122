#pragma once

#include <QString>

#include <functional>

namespace ds {

// A dataset closed, reopened or refreshed while it holds typed changes (in
// edit or insert with a field changed): a way out of a record that went
// around the window's leave routine and an explicit discard (cancel). It is
// a programming error: the handler hears of it (the tests make it fail the
// test); without one it is logged and the dataset goes on as before (a
// close discards, a refresh posts).
using UnsavedChangesHandler = std::function<void(const QString &dataSet, const QString &operation)>;

// Installs a handler (none: logged); gives the one it replaces.
UnsavedChangesHandler setUnsavedChangesHandler(UnsavedChangesHandler handler);
void reportUnsavedChanges(const QString &dataSet, const QString &operation);

} // namespace ds
