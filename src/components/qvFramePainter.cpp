/*
 * Draws a rounded frame filled with the widget's background, then any caption over the frame line
 * on a background patch.
 */
#include "components/qvFramePainter_p.h"

#include <QPainter>
#include <QWidget>

void paintQvGroupFrame(QWidget *widget, const QColor &borderColor, const QString &caption)
{
    QPainter painter(widget);
    painter.setFont(widget->font());
    const QFontMetrics metrics(widget->font());
    const int h = metrics.height();
    const QColor background = widget->palette().color(widget->backgroundRole());

    // The top sits at half the text height less one, so the line crosses the caption's middle;
    // with h 16 it is y 7.
    const QRect frame(0, h / 2 - 1, widget->width() - 1, widget->height() - (h / 2 - 1) - 1);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(borderColor);
    painter.setBrush(background);
    painter.drawRoundedRect(frame, 2.5, 2.5);

    if (caption.isEmpty())
        return;
    const int captionWidth = metrics.horizontalAdvance(caption);
    // Right-to-left captions end 8 pixels before the frame's right edge.
    const int left = widget->layoutDirection() == Qt::RightToLeft ? frame.right() - captionWidth - 8 : 8;
    const QRect captionRect(left, 0, captionWidth, h);
    painter.fillRect(captionRect, background);
    painter.setPen(widget->palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}
