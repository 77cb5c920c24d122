#include "platform/system/WaitedProgram.h"

#include "platform/system/ProgramDescriptors.h"

#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace programs {

namespace {

constexpr int startTimeoutMs = 5000;
constexpr int endTimeoutMs = 3000;

// Ends the process and, where the system groups them, every process it
// started: killing a batch interpreter alone would leave its children running.
void endAll(QProcess &process)
{
#ifdef Q_OS_UNIX
    const qint64 group = process.processId();
    if (group > 0)
        ::kill(-static_cast<pid_t>(group), SIGKILL);
#endif
    process.kill();
    process.waitForFinished(endTimeoutMs);
}

} // namespace

WaitedRun runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder,
                     int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // A group of its own, so that the program and its children end together.
    inheritOnlyStandardDescriptors(process, [] { ::setpgid(0, 0); });
#else
    inheritOnlyStandardDescriptors(process);
#endif
    process.start();
    if (!process.waitForStarted(startTimeoutMs)) {
        endAll(process);
        return {WaitedRun::Outcome::NotStarted, 0};
    }
    // waitForFinished is also false for a program already seen to end.
    if (!process.waitForFinished(timeoutMs) && process.state() != QProcess::NotRunning) {
        endAll(process);
        return {WaitedRun::Outcome::TimedOut, 0};
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return {WaitedRun::Outcome::Crashed, 0};
    return {WaitedRun::Outcome::Finished, process.exitCode()};
}

} // namespace programs
