#pragma once

#include <Qt>

namespace ui {

// The program's screen cursor, as one setting: the last shape set holds
// until it is set back to the default, however many times it was set.
void setScreenCursor(Qt::CursorShape shape);
void resetScreenCursor();

} // namespace ui
