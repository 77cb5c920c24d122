#pragma once

#include <QString>

namespace ui {

// Keystrokes typed into the program itself, to whatever widget has the
// focus when they arrive. The macro notation: plain characters type
// themselves, "+" holds Shift for the next key, "^" Control, "%" Alt, and
// named keys go in braces: {TAB}, {ENTER}, {ESC}, {UP}, {DOWN}, {LEFT},
// {RIGHT}, {HOME}, {END}, {PGUP}, {PGDN}, {DEL}, {BS}, {F1}..{F12}; "{+}"
// and the like type the character itself.
//
// Without wait the keys are queued and delivered after the event being
// handled now (so an Enter handler can pass on a Tab that lands on the next
// control); with wait they are delivered before the call returns. An
// unknown key name throws std::invalid_argument and sends nothing.
void sendKeys(const QString &macro, bool wait);

} // namespace ui
