#include "platform/firebird/ClientSignals.h"

#include <ibase.h>

namespace fb {

namespace {

int refuseSignalShutdown(const int reason, const int, void *)
{
    // Non-zero at the confirmation step cancels the shutdown.
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void leaveTerminationSignalsToProgram()
{
    static const bool registered = [] {
        ISC_STATUS_ARRAY status = {};
        return fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr) == 0;
    }();
    (void)registered;
}

} // namespace fb
