#include "platform/system/Termination.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace termination {

namespace {
bool requested = false;
}

void requestTermination()
{
    requested = true;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool terminationRequested()
{
    return requested;
}

void resetTermination()
{
    requested = false;
}

} // namespace termination
