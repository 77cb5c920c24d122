/*
 * Owns at most one started QProcess. start keeps a program that is still running, and stores a new
 * process only once it has started. close asks the process to end, kills it if it does not, then
 * drops it. The destructor calls close.
 */
#include "platform/system/StartedProgram.h"

#include "platform/system/ProgramDescriptors.h"

#include <QProcess>

namespace programs {

namespace {

constexpr int startTimeoutMs = 5000;
constexpr int closeTimeoutMs = 3000;

} // namespace

StartedProgram::StartedProgram() = default;

StartedProgram::~StartedProgram()
{
    close();
}

bool StartedProgram::start(const QString &program, const QStringList &arguments)
{
    // It returns true without starting anything, even when the arguments differ.
    if (running())
        return true;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    inheritOnlyStandardDescriptors(*process);
    process->start(program, arguments);
    // On failure m_process is left as it was.
    if (!process->waitForStarted(startTimeoutMs))
        return false;
    m_process = std::move(process);
    return true;
}

bool StartedProgram::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void StartedProgram::close()
{
    if (!running())
        return;
    m_process->terminate();
    // Each wait lasts up to 3 s, so close can block about 6 s.
    if (!m_process->waitForFinished(closeTimeoutMs)) {
        m_process->kill();
        m_process->waitForFinished(closeTimeoutMs);
    }
    m_process.reset();
}

} // namespace programs
