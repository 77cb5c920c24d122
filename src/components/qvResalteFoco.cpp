/*
 * Applies and undoes the focus look by editing copies of the control's palette and font. The saved
 * base colour and bold flag live in this object between the two calls, guarded by m_resaltado.
 */
#include "components/qvResalteFoco_p.h"

#include <QWidget>

namespace {
// Pale yellow of the focused edit ($D2FBFF).
const QColor colorFoco(0xFF, 0xFB, 0xD2);
}

void TqvResalteFoco::resaltar(QWidget &control, bool colorear)
{
    if (m_resaltado)
        return;
    m_resaltado = true;
    QPalette colours = control.palette();
    // The base colour is saved even when colorear is false, because restaurar always writes it
    // back.
    m_colorAnterior = colours.color(QPalette::Base);
    if (colorear) {
        colours.setColor(QPalette::Base, colorFoco);
        control.setPalette(colours);
    }
    QFont bold = control.font();
    m_negritaAnterior = bold.bold();
    bold.setBold(true);
    control.setFont(bold);
}

void TqvResalteFoco::restaurar(QWidget &control)
{
    if (!m_resaltado)
        return;
    m_resaltado = false;
    QPalette colours = control.palette();
    colours.setColor(QPalette::Base, m_colorAnterior);
    control.setPalette(colours);
    QFont font = control.font();
    font.setBold(m_negritaAnterior);
    control.setFont(font);
}
