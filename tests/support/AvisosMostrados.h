#pragma once

#include "platform/ui/DialogSeam.h"

#include <QString>

#include <vector>

// Every notice a test shows through the scripted dialogs, kept so that the
// test main can read them after the test, and the rule they are read by: a
// notice names what the user sees, in Spanish.
namespace avisos_mostrados {

void anotar(const ui::DialogRequest &request);
const std::vector<ui::DialogRequest> &mostrados();
void olvidar();

// What in Texto the user cannot act on: a dataset's name before its message
// ("tModelo349: "), a column's name ("EJERCICIO_349", 'NOMBRE') or a line
// of the engine or the dataset layer in English; empty when there is none.
// The engine's text is admitted only where the program shows it by design,
// as the last lines after its own Spanish explanation: a lost connection, a
// record another user holds, and an engine error the program has no words
// of its own for.
QString ajeno(const QString &Texto);

} // namespace avisos_mostrados
