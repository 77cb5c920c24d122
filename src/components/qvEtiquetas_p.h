#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>

// The caption labels of a data-aware control (one on each side at most),
// turned red and bold while the control has the focus.
struct TqvEtiquetas {
    bool Etiqueta = false;
    QPointer<QLabel> Etiqueta1;
    QPointer<QLabel> Etiqueta2;

    // keepStyle: save each label's font style to restore it on exit; the
    // date picker does not, and only takes bold away again.
    void resaltar(bool keepStyle);
    void restaurar(bool keepStyle);

private:
    // Between a highlight and its restore; either alone twice does nothing
    // more (see TqvResalteFoco).
    bool m_resaltadas = false;
    QColor ColorAnterior1, ColorAnterior2;
    bool StyleAnterior1 = false, StyleAnterior2 = false; // bold before entry
};
