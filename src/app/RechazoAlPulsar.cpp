/*
 * Watches the whole application's events for widgets inside one window. It records the
 * failed-handler count when a mouse click takes the focus out of one of them, and compares it when
 * that click's press arrives.
 */
#include "app/RechazoAlPulsar.h"

#include "platform/ui/EventGuard.h"

#include <QCoreApplication>
#include <QFocusEvent>

RechazoAlPulsar::RechazoAlPulsar(QWidget &Ventana) : m_ventana(&Ventana)
{
    // Installed on the application, so the filter sees the focus and press events of every widget
    // before they are delivered.
    QCoreApplication::instance()->installEventFilter(this);
}

RechazoAlPulsar::~RechazoAlPulsar()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RechazoAlPulsar::eventFilter(QObject *watched, QEvent *event)
{
    // m_ventana is a QPointer, so once the window is destroyed the filter does nothing.
    if (!m_ventana || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != m_ventana && !m_ventana->isAncestorOf(widget))
        return false;
    switch (event->type()) {
    case QEvent::FocusOut:
        // Seen before the control's own leaving runs.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason && !m_fallosAlSalir)
            m_fallosAlSalir = ui::failedEvents();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press that took the focus: what its leaving met is its own.
        m_rechazado = m_fallosAlSalir && ui::failedEvents() != *m_fallosAlSalir;
        m_fallosAlSalir.reset();
        break;
    default:
        break;
    }
    return false;
}
