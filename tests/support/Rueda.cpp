/*
 * Simulates mouse-wheel notches on a widget, either sent straight to it or delivered through its
 * window as the window system would. It also reads the scroll position of the enclosing scroll
 * area.
 */
#include "support/Rueda.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace rueda {

namespace {

QPoint paso(int Muescas)
{
    // One notch is 120 in Qt's angle units. A positive count scrolls down, which Qt expresses as a
    // negative delta.
    return QPoint(0, Muescas > 0 ? -120 : 120);
}

} // namespace

void Girar(QWidget *Control, int Muescas)
{
    const QPointF centro = QRectF(Control->rect()).center();
    for (int i = 0; i < qAbs(Muescas); ++i) {
        QWheelEvent e(centro, Control->mapToGlobal(centro), QPoint(), paso(Muescas), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Control, &e);
    }
}

void GirarDesdeElSistema(QWidget *Control, int Muescas)
{
    GirarDesdeElSistema(Control, Control->rect().center(), Muescas);
}

void GirarDesdeElSistema(QWidget *Control, const QPoint &Punto, int Muescas)
{
    QWidget *ventana = Control->window();
    const QPointF enVentana(Control->mapTo(ventana, Punto));
    for (int i = 0; i < qAbs(Muescas); ++i) {
        // As the window system delivers it: to the window, which hands it to
        // the widget under the pointer.
        QWheelEvent e(enVentana, QPointF(Control->mapToGlobal(Punto)), QPoint(), paso(Muescas), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // Marked spontaneous and sent to the QWindow, the event goes through the same dispatch as
        // real input instead of reaching the widget directly.
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(ventana->windowHandle(), &e);
    }
}

int Desplazamiento(const QWidget *Control)
{
    for (const QWidget *w = Control; w; w = w->parentWidget())
        if (const auto *area = qobject_cast<const QScrollArea *>(w))
            return area->verticalScrollBar()->value();
    return -1;
}

} // namespace rueda
