/*
 * Keeps at most one level of Qt's override cursor: a set replaces the top one instead of pushing
 * another, and the reset pops every level.
 */
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

void setScreenCursor(Qt::CursorShape shape)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

void resetScreenCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
