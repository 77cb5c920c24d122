#pragma once

#include <QColor>

class QWidget;

// The look of an edit or date picker while it has the focus: the focus
// colour (optional) and bold text, with what it had before kept to restore.
// Focus events do not always come in pairs (a notice shown while the focus
// moves takes it from a control that never had it): a second highlight
// keeps what was saved first, and a restore without a highlight does
// nothing, so the control never takes on a colour it did not have.
class TqvResalteFoco {
public:
    void resaltar(QWidget &control, bool colorear = true);
    void restaurar(QWidget &control);
    // Between a highlight and its restore: the control was entered and not
    // yet left.
    bool resaltado() const { return m_resaltado; }

private:
    bool m_resaltado = false;
    QColor m_colorAnterior;
    bool m_negritaAnterior = false;
};
