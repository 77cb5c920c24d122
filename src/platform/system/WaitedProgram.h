#pragma once

#include <QString>
#include <QStringList>

namespace programs {

// How a program that this one ran and waited for ended.
struct WaitedRun {
    enum class Outcome {
        Finished,   // it ended by itself; exitCode holds its code
        NotStarted, // it could not be started (missing, not executable)
        Crashed,    // it ended abnormally
        TimedOut,   // it ran past the time limit and was ended
    };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = 0;
};

// Runs another program directly (an argument list, no shell) in the given
// working folder and waits for it, at most TimeoutMs. A program still running
// then is ended together with what it started itself (a batch file's
// children), so nothing of the run is left behind. Its input is empty and its
// output is discarded.
WaitedRun runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder,
                     int timeoutMs);

} // namespace programs
