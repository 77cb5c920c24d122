#pragma once

#include <QString>

namespace ui {

// A plain message box with a text and an OK button, through the dialog seam.
void showMessage(const QString &text);

} // namespace ui
