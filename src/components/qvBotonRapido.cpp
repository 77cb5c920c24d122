#include "components/qvBotonRapido.h"

#include "components/qvControlDatos.h"

#include <QMouseEvent>

TqvBotonRapido::TqvBotonRapido(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TqvBotonRapido::mouseReleaseEvent(QMouseEvent *event)
{
    if (DejarControl && event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint())) {
        if (!TqvControlDatos::SalirDelControlActivo(this)) {
            setDown(false);
            event->accept();
            return;
        }
        // The focus given back to the box took the pressed look away.
        setDown(true);
    }
    QToolButton::mouseReleaseEvent(event);
}
