#include "components/qvRuedaSinFoco.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace {

// The controls whose value the wheel changes. A scroll bar is what the
// page scrolls with.
bool esSelector(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || (qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w));
}

// A tab bar turns its pages with the wheel, and leaving a page may store
// or drop what is being typed on it: pages change by a click or the
// keyboard only, focus or not.
bool esPestanas(const QWidget *w)
{
    return qobject_cast<const QTabBar *>(w);
}

bool tieneFoco(const QWidget *w)
{
    // The focus may sit on a part of the control (the edit of an editable
    // combo or of a spin box) or be its proxy's.
    const QWidget *foco = w->window()->focusWidget();
    return w->hasFocus() || (foco && (foco == w || w->isAncestorOf(foco)));
}

// Hands the wheel to the widgets above Control, as the application does
// with a wheel nobody took, until one takes it (the page's scroll area) or
// the window is reached.
void pasarAlPadre(QWidget *Control, const QWheelEvent &Rueda)
{
    QPointF posicion = Rueda.position();
    for (QWidget *w = Control; !w->isWindow() && !w->testAttribute(Qt::WA_NoMousePropagation);) {
        posicion += w->pos();
        w = w->parentWidget();
        if (!w)
            break;
        QWheelEvent copia(posicion, Rueda.globalPosition(), Rueda.pixelDelta(), Rueda.angleDelta(), Rueda.buttons(),
                          Rueda.modifiers(), Rueda.phase(), Rueda.inverted(), Rueda.source(), Rueda.pointingDevice());
        copia.setTimestamp(Rueda.timestamp());
        copia.setAccepted(true);
        // A widget that does not use the wheel ignores it.
        if (QCoreApplication::sendEvent(w, &copia) && copia.isAccepted())
            break;
    }
}

// The wheel over a control gives it the focus when its policy asks so
// (Qt's pickers do): a picker then takes the focus only from the keyboard
// or a click, never from a wheel that scrolls the page past it.
void sinFocoPorRueda(QWidget *w)
{
    if (esSelector(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

class FiltroRueda : public QObject {
public:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!objeto->isWidgetType())
            return false;
        // Installed on the application, every control passes here before
        // it is first shown.
        if (evento->type() == QEvent::Polish)
            sinFocoPorRueda(static_cast<QWidget *>(objeto));
        if (evento->type() != QEvent::Wheel)
            return false;
        auto *control = static_cast<QWidget *>(objeto);
        if (TqvRuedaSinFoco::AceptaRueda(control))
            return false;
        pasarAlPadre(control, *static_cast<QWheelEvent *>(evento));
        return true;
    }
};

FiltroRueda &filtro()
{
    static auto *unico = new FiltroRueda;
    return *unico;
}

} // namespace

void TqvRuedaSinFoco::Instalar(QObject *Objeto)
{
    // Installed again, it is moved to the front once, not run twice.
    Objeto->installEventFilter(&filtro());
    if (Objeto->isWidgetType())
        sinFocoPorRueda(static_cast<QWidget *>(Objeto));
}

void TqvRuedaSinFoco::Quitar(QObject *Objeto)
{
    Objeto->removeEventFilter(&filtro());
}

bool TqvRuedaSinFoco::AceptaRueda(const QWidget *Control)
{
    if (esPestanas(Control))
        return false;
    return !esSelector(Control) || tieneFoco(Control);
}
