/*
 * Keeps the first exit request in file-scope state and posts a queued exit to the application.
 */
#include "platform/system/Termination.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace termination {

namespace {
bool requested = false;
int code = 0;
} // namespace

void requestTermination(int exitCode)
{
    // Later requests keep the first code, yet still queue an exit that uses it.
    if (!requested)
        code = exitCode;
    requested = true;
    // The queued call runs only once the event loop runs; without an application object only the
    // flag is recorded.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

bool terminationRequested()
{
    return requested;
}

int exitCode()
{
    return code;
}

void resetTermination()
{
    requested = false;
    code = 0;
}

} // namespace termination
