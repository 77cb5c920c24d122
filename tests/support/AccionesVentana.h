#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QMainWindow;
class QWidget;

// One thing the user can do in a window, found by walking its widgets: a
// button (any QAbstractButton, the program's own buttons), an entry of a
// menu or a shortcut (QAction), a tab of a tab bar. Named by its place in
// the window, so that the same action of another instance of the window is
// found again.
struct AccionVentana {
    QString nombre;
    QPointer<QObject> objeto; // the button, the action or the tab bar
    int pestana = -1;         // the tab of a tab bar

    // Shown and enabled now.
    bool disponible() const;
    // Taken as the user does: the button clicked, the tab clicked, a menu's
    // entry clicked in the menu dropped down (from the menu bar, or popped
    // up as the window's context menu is, which sets what it offers), an
    // action of no menu triggered as its shortcut does. False when it was
    // not at hand (a menu entry the menu offered disabled).
    bool tomar() const;
    // An explicit way of throwing typing away ("Cancelar").
    bool descarta() const;
};

// Every action of the window (a widget and its children) and the entries of
// the menu bar of the main window that holds it (Principal, when given);
// buttons that are parts of a box (a picker's arrow, a tab bar's scroll
// arrows) are the box's, not actions.
QList<AccionVentana> AccionesDe(QWidget *Ventana, QMainWindow *Principal = nullptr);
// The action of that name among those, or none.
AccionVentana AccionLlamada(QWidget *Ventana, QMainWindow *Principal, const QString &Nombre);
