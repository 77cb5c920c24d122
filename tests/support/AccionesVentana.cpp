/*
 * Finds what a user can do in a window and does it as a user would. AccionesDe walks the window's
 * widgets for tab bars (one entry per tab) and for buttons that are not part of a control. It then
 * adds the window's actions and the main window's menu-bar entries, naming each by its path from
 * lugar so that another instance of the window gives the same names. AccionLlamada looks one up by
 * that name. disponible checks visibility and enablement at the moment of the call. tomar clicks
 * the tab or button, or opens the menu holding an action and clicks its entry, then drains events
 * so the effects are done when it returns.
 */
#include "AccionesVentana.h"

#include "components/qvBoton.h"
#include "components/qvControlDatos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QWidgetAction>

namespace {

// The place of an object in the window: its object names (or class names)
// up to the window, with its position among its siblings of that class.
QString lugar(const QObject *objeto, const QWidget *ventana)
{
    QStringList partes;
    // The walk stops at the window, so the path is relative to it. An unnamed second QPushButton
    // under a child named "panel" gives "panel/QPushButton#1".
    for (const QObject *o = objeto; o && o != ventana; o = o->parent()) {
        QString parte = o->objectName();
        if (parte.isEmpty()) {
            parte = QString::fromLatin1(o->metaObject()->className());
            if (const QObject *padre = o->parent()) {
                int indice = 0;
                for (const QObject *hermano : padre->children()) {
                    if (hermano == o)
                        break;
                    // Only earlier siblings of exactly the same class are counted, because
                    // metaObject equality excludes subclasses. A sibling of another class
                    // therefore never shifts the index.
                    if (hermano->metaObject() == o->metaObject())
                        ++indice;
                }
                parte += QStringLiteral("#%1").arg(indice);
            }
        }
        partes.prepend(parte);
    }
    return partes.join(QLatin1Char('/'));
}

// A button that belongs to a box or a view: part of what the user types in.
bool parteDeUnControl(const QWidget *boton, const QWidget *ventana)
{
    // An item view claims only unnamed buttons, so a named button inside a view is still an
    // action.
    for (const QWidget *w = boton->parentWidget(); w && w != ventana; w = w->parentWidget())
        if (qobject_cast<const QTabBar *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QComboBox *>(w) || dynamic_cast<const TqvControlDatos *>(w)
            || (qobject_cast<const QAbstractItemView *>(w) && boton->objectName().isEmpty()))
            return true;
    return false;
}

QMenuBar *barraDe(const QAction *accion)
{
    // This walks QObject parents, not widget parents, and the first QMainWindow found gives the
    // bar.
    for (QObject *o = accion->parent(); o; o = o->parent())
        if (auto *principal = qobject_cast<QMainWindow *>(o))
            return principal->menuBar();
    return nullptr;
}

// The menu of the menu bar that holds the action, and its entry in the bar.
QAction *entradaDeBarra(QMenuBar *barra, const QAction *accion)
{
    if (!barra)
        return nullptr;
    // Only menus that sit directly in the bar are searched; an action in a submenu gives nullptr.
    for (QAction *entrada : barra->actions())
        if (entrada->menu() && entrada->menu()->actions().contains(const_cast<QAction *>(accion)))
            return entrada;
    return nullptr;
}

} // namespace

bool AccionVentana::disponible() const
{
    if (!objeto)
        return false;
    if (auto *barra = qobject_cast<QTabBar *>(objeto.data()))
        return barra->isVisible() && barra->isEnabled() && pestana < barra->count() && barra->isTabEnabled(pestana)
               && barra->isTabVisible(pestana);
    if (auto *accion = qobject_cast<QAction *>(objeto.data())) {
        if (!accion->isEnabled() || !accion->isVisible())
            return false;
        // An action of a window hidden is not at hand, nor one of a menu
        // bar whose window is hidden.
        const QWidget *duena = qobject_cast<QWidget *>(accion->parent());
        // A menu is hidden until it pops up, so visibility is judged by the menu's parent widget
        // instead. An action with no widget owner counts as at hand.
        if (auto *menu = qobject_cast<QMenu *>(accion->parent()))
            duena = menu->parentWidget();
        return !duena || duena->isVisible();
    }
    auto *w = qobject_cast<QWidget *>(objeto.data());
    return w && w->isVisible() && w->isEnabled();
}

bool AccionVentana::tomar() const
{
    if (!disponible())
        return false;
    bool tomada = true;
    if (auto *barra = qobject_cast<QTabBar *>(objeto.data())) {
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(pestana).center());
    } else if (auto *accion = qobject_cast<QAction *>(objeto.data())) {
        QMenuBar *menus = barraDe(accion);
        QAction *entrada = entradaDeBarra(menus, accion);
        // Without a bar entry, a parent QMenu is opened as a pop-up over its owner's centre.
        auto *menu = entrada ? entrada->menu() : qobject_cast<QMenu *>(accion->parent());
        if (menu) {
            if (entrada)
                QTest::mouseClick(menus, Qt::LeftButton, {}, menus->actionGeometry(entrada).center());
            else if (QWidget *duena = menu->parentWidget())
                menu->popup(duena->mapToGlobal(duena->rect().center()));
            // If the menu never shows within 1000 ms, for example because a parentless menu was
            // never popped up, the action is reported as not taken.
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) {
                tomada = false;
            } else if (!accion->isEnabled()) {
                menu->close();
                tomada = false;
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(accion).center());
            }
        } else {
            accion->trigger();
        }
    } else if (auto *w = qobject_cast<QWidget *>(objeto.data())) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Events are processed first, then deferred deletions are flushed. A window the action closed
    // is therefore gone before the caller looks, and QPointer fields left pointing at it read
    // null.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tomada;
}

bool AccionVentana::descarta() const
{
    // The text property and the object name are joined and searched case-sensitively, so
    // "Cancelar" or a name like "btnCancel" matches. An object with no text property contributes
    // only its name.
    const QString texto = objeto ? objeto->property("text").toString() + objeto->objectName() : QString();
    return texto.contains(QLatin1String("Cancel"));
}

QList<AccionVentana> AccionesDe(QWidget *Ventana, QMainWindow *Principal)
{
    QList<AccionVentana> acciones;
    if (!Ventana)
        return acciones;
    // findChildren is recursive. A tab bar's own scroll buttons are found too, but
    // parteDeUnControl drops them.
    for (QWidget *w : Ventana->findChildren<QWidget *>()) {
        if (auto *barra = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < barra->count(); ++i)
                acciones.append({QStringLiteral("pestaña %1 \"%2\"").arg(lugar(barra, Ventana), barra->tabText(i).trimmed()),
                                 barra, i});
            continue;
        }
        const bool boton = qobject_cast<QAbstractButton *>(w) || qobject_cast<TqvBoton *>(w);
        if (boton && !parteDeUnControl(w, Ventana))
            acciones.append({QStringLiteral("botón %1").arg(lugar(w, Ventana)), w});
    }
    // The window's own actions (its menus' and its shortcuts'), then the
    // entries of the main window's menu bar.
    QList<QAction *> propias = Ventana->findChildren<QAction *>();
    // Menu-bar entries are appended after the window's own actions, and duplicates are skipped.
    if (Principal)
        for (QAction *entrada : Principal->menuBar()->actions())
            if (entrada->menu())
                for (QAction *a : entrada->menu()->actions())
                    if (!propias.contains(a))
                        propias << a;
    // This list only decides whether an action is labelled "menú" or "acción".
    QList<QAction *> deLaBarra;
    if (Principal)
        for (QAction *entrada : Principal->menuBar()->actions())
            if (entrada->menu())
                deLaBarra << entrada->menu()->actions();
    for (QAction *a : propias) {
        // Separators, submenu entries, widget actions and actions named with the "qt_" prefix are
        // skipped.
        if (a->isSeparator() || a->menu() || qobject_cast<QWidgetAction *>(a) || a->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A line edit's own actions (its clear button, its context menu).
        if (qobject_cast<QLineEdit *>(a->parent()))
            continue;
        // An action with neither text nor shortcut gives the user nothing to reach it by.
        if (a->text().isEmpty() && a->shortcut().isEmpty())
            continue;
        const bool deMenu = deLaBarra.contains(a);
        // A menu entry is named by its object name rather than its path, for example menú
        // actGuardar "&Guardar".
        acciones.append({QStringLiteral("%1 %2 \"%3\"")
                             .arg(deMenu ? QStringLiteral("menú") : QStringLiteral("acción"),
                                  deMenu ? a->objectName() : lugar(a, Ventana), a->text()),
                         a});
    }
    return acciones;
}

AccionVentana AccionLlamada(QWidget *Ventana, QMainWindow *Principal, const QString &Nombre)
{
    // The list is rebuilt on every call, and when two actions share a name the first one wins.
    for (const AccionVentana &a : AccionesDe(Ventana, Principal))
        if (a.nombre == Nombre)
            return a;
    // The empty result has a null objeto, so its disponible() is false.
    return {};
}
