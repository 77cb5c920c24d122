#pragma once

#include <QString>

namespace places {

// The program folder: the executable's folder, with a trailing separator
// (as the program builds file names by appending to it). Tests point it
// elsewhere.
QString programFolder();
void setProgramFolder(const QString &folder);

} // namespace places
