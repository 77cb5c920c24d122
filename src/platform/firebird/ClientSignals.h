#pragma once

namespace fb {

// The client library shuts itself down (every connection dies) when the
// process gets SIGTERM or SIGINT, even when the program handles the signal
// and goes on. After this call it refuses that shutdown and leaves the
// signal to the program, which closes its connections as it ends.
void leaveTerminationSignalsToProgram();

} // namespace fb
