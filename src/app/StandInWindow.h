#pragma once

#include <QString>

class QWidget;

// The face of a window whose work the program does not do yet: its title,
// a line saying so.
void buildStandInWindow(QWidget *window, const QString &title);
