#pragma once

#include <QColor>

class QWidget;

// The look of an edit or date picker while it has the focus: the focus
// colour (optional) and bold text, with what it had before kept to restore.
class TqvResalteFoco {
public:
    void resaltar(QWidget &control, bool colorear = true);
    void restaurar(QWidget &control) const;

private:
    QColor m_colorAnterior;
    bool m_negritaAnterior = false;
};
