#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

namespace report {

struct PreparedPage;

struct TextCell {
    QRectF rect;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The number or date behind the text, and its mask (see PreparedItem).
    QVariant value;
    QString mask;
};

// Texts of a page whose tops are within a millimetre, left to right.
struct TextLine {
    double top = 0;
    QList<TextCell> cells;
};

// The page's text items as lines, top to bottom: what the text exports and
// the search read. Empty texts are left out.
QList<TextLine> textLines(const PreparedPage &page);

} // namespace report
