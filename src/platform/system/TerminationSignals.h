#pragma once

#include <functional>

namespace termination {

// Runs Handler in the GUI thread, from its event loop, each time the process
// is asked to end by SIGTERM (a logout, a shutdown) or SIGINT (Ctrl+C). The
// signals no longer end the process by themselves; nor do they shut down the
// database client library (which otherwise takes them and kills every
// connection while the program goes on). Call once, after the application
// object exists. Nothing happens on systems without these signals.
void onTerminationSignal(std::function<void()> Handler);

} // namespace termination
