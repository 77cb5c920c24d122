/*
 * A group box whose painting hands its border colour and title to the shared frame painter; the
 * colour starts as the palette's Dark.
 */
#include "components/qvGroupBox.h"

#include "components/qvFramePainter_p.h"

#include <QPalette>

TqvGroupBox::TqvGroupBox(QWidget *parent) : TqvGroupBox(QString(), parent) {}

TqvGroupBox::TqvGroupBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_borderColor(palette().color(QPalette::Dark))
{
}

void TqvGroupBox::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    // Repaints so the new colour shows at once.
    update();
}

void TqvGroupBox::paintEvent(QPaintEvent *)
{
    paintQvGroupFrame(this, m_borderColor, title());
}
