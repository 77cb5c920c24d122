#pragma once

#include <QString>

// The tax id of the program's developer that the agency's files carry: the
// installation's setting "NifDesarrollador" under the program's key.
// ErrorModelo390 when it is missing.
QString NifDesarrollador();
