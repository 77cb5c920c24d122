#pragma once

#include <QString>

class QWidget;
class ScriptedDialogs;

// Types Texto into Caja by keys as a quick typist does: when a key is
// refused, its notice is a real window that takes the focus as the
// program's message box does (the box hears that its window lost it), the
// keys typed after the refused one land in that window while it is up, and
// once it is answered the box's window is active again. Gives whether a
// notice came.
bool TeclearConAviso(QWidget *Caja, ScriptedDialogs &Dialogos, const QString &Texto);
