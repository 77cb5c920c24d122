#pragma once

namespace termination {

// Asks the application to end. A quit asked for before the event loop runs
// would be lost, so the request is also remembered for main to check.
void requestTermination();
bool terminationRequested();
// For tests that run several start-ups in one process.
void resetTermination();

} // namespace termination
