#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ds {

// A modify about to write, over the row as this program read it, a field
// that the record in edit never set: a value that no typing and no rule of
// the program gave, which would replace what is stored (another user's
// change among it). It is a programming error of whatever put the record or
// its "as read" copy out of step: the handler hears of it (the tests make it
// fail the test); without one it is logged.
using UnsetFieldsWrittenHandler = std::function<void(const QString &dataSet, const QStringList &fields)>;

// Installs a handler (none: logged); gives the one it replaces.
UnsetFieldsWrittenHandler setUnsetFieldsWrittenHandler(UnsetFieldsWrittenHandler handler);
void reportUnsetFieldsWritten(const QString &dataSet, const QStringList &fields);

} // namespace ds
