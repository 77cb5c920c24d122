#pragma once

#include <QString>
#include <QStringList>

namespace programs {

// Starts another program that lives on its own (it is not closed with this
// one): directly, with an argument list and no shell, in the given working
// folder. False when it cannot be started.
bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder);

} // namespace programs
