#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace programs {

// Another program that this one starts and may later close: only the
// process started here is ever ended, never one found by its name or title.
class StartedProgram {
public:
    StartedProgram();
    ~StartedProgram(); // closes the program when it still runs
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    // Starts the program directly (no shell) with these arguments; false when
    // it cannot be started. A program still running is left as it is.
    bool start(const QString &program, const QStringList &arguments = {});
    // Whether the process started here still runs.
    bool running() const;
    // Asks the process to close (on Windows its windows get the close
    // message), and ends it if it does not within a moment.
    void close();

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace programs
