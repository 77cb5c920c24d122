#pragma once

#include <functional>

class QProcess;

namespace programs {

// A program this one starts gets standard input, output and error and no
// other descriptor: the company database, the engine's lock files and
// sockets stay this process's. (A program that outlived us holding them
// would keep the database open in a way the engine's next connection
// refuses.)

// Marks every descriptor of this process but the three standard ones
// close-on-exec, for starts that go through code other than ours (the
// desktop's URL handler). Nothing here needs a descriptor inherited.
void keepDescriptorsFromPrograms();

// Makes the process started by this QProcess inherit only the standard
// descriptors; alsoInChild, when given, runs in the child as well, before
// the program (it may only make async-signal-safe calls).
void inheritOnlyStandardDescriptors(QProcess &process, std::function<void()> alsoInChild = {});

} // namespace programs
