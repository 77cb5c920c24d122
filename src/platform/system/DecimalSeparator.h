#pragma once

#include <QChar>

namespace decimals {

// The program's decimal separator for typed amounts: "," as Spanish users
// type them. It is a setting of the program, not of the process locale; the
// writers that need "." for a while set it and set it back.
QChar separator();
void setSeparator(QChar separator);

} // namespace decimals
