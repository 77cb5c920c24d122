#pragma once

class QObject;
class QWidget;

// The mouse wheel changes a picker (combo box, lookup combo, date picker,
// spin box, slider) only while it has the focus. Over one without it, the
// wheel goes on to the page under it, which scrolls, and the picker keeps
// its value, and the wheel does not give it the focus either: a page taller
// than its window is scrolled with the wheel over whatever lies under the
// pointer. Over a tab bar the wheel never turns the page, focused or not:
// it goes on to what lies under the bar.
class TqvRuedaSinFoco {
public:
    // On one control, or on the application for every control of the
    // program. Installing it twice on the same object is harmless.
    static void Instalar(QObject *Objeto);
    static void Quitar(QObject *Objeto);
    // Whether the wheel would change the control as it stands: a picker
    // with the focus, or any other control but a tab bar.
    static bool AceptaRueda(const QWidget *Control);
};
