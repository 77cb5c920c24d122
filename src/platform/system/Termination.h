#pragma once

namespace termination {

// Asks the application to end with an exit code. A quit asked for before the
// event loop runs would be lost, so the request is also remembered for main
// to check. The first request's code stands.
void requestTermination(int exitCode = 0);
bool terminationRequested();
// The code of the first request; 0 when none was made.
int exitCode();
// For tests that run several start-ups in one process.
void resetTermination();

} // namespace termination
