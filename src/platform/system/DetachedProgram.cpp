#include "platform/system/DetachedProgram.h"

#include <QProcess>

namespace programs {

bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    return process.startDetached();
}

} // namespace programs
