/*
 * Turns a control's caption labels red and bold and back again, saving each label's previous
 * colour and boldness in its own pair of fields. m_resaltadas pairs each highlight with one
 * restore, so repeating either call does nothing. Nothing happens at all while Etiqueta is false.
 */
#include "components/qvEtiquetas_p.h"

namespace {

void highlight(QLabel *label, QColor &savedColor, bool &savedBold)
{
    QPalette palette = label->palette();
    savedColor = palette.color(QPalette::WindowText);
    savedBold = label->font().bold();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

void restore(QLabel *label, const QColor &savedColor, bool bold)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, savedColor);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

void TqvEtiquetas::resaltar(bool keepStyle)
{
    if (!Etiqueta || m_resaltadas)
        return;
    m_resaltadas = true;
    if (Etiqueta1)
        highlight(Etiqueta1, ColorAnterior1, StyleAnterior1);
    if (Etiqueta2)
        highlight(Etiqueta2, ColorAnterior2, StyleAnterior2);
    // Without keepStyle the saved boldness is cleared, so the later restore leaves even a label
    // that was bold unbolded.
    if (!keepStyle)
        StyleAnterior1 = StyleAnterior2 = false;
}

void TqvEtiquetas::restaurar(bool keepStyle)
{
    if (!Etiqueta || !m_resaltadas)
        return;
    m_resaltadas = false;
    if (Etiqueta1)
        restore(Etiqueta1, ColorAnterior1, keepStyle && StyleAnterior1);
    if (Etiqueta2)
        restore(Etiqueta2, ColorAnterior2, keepStyle && StyleAnterior2);
}
