#pragma once

class QColor;
class QWidget;
class QString;

// The framed group look shared by the group box and the radio group: a frame
// with curved corners in the border colour, the caption over the frame line.
void paintQvGroupFrame(QWidget *widget, const QColor &borderColor, const QString &caption);
