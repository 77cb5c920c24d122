#include "platform/system/DetachedProgram.h"

#include "platform/system/ProgramDescriptors.h"

#include <QProcess>

namespace programs {

bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // Both: Qt 6.4 leaves the child modifier out of a detached start, so the
    // descriptors are marked here before it forks.
    keepDescriptorsFromPrograms();
    inheritOnlyStandardDescriptors(process);
    return process.startDetached();
}

} // namespace programs
