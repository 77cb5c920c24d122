#pragma once

#include <QFont>
#include <QRectF>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

struct PreparedItem;
struct PreparedPage;
struct PreparedReport;

// How a text item is drawn: the font (its pixel size in tenths of a
// millimetre) and where the text's own extent falls, in millimetres from
// the page's corner, aligned in the item's rectangle. A text that asks for
// it is made smaller (down to half its size) until it fits the width; what
// still falls outside the rectangle is cut, so no item draws into another.
struct TextPlacement {
    QFont font;
    QRectF textRect;
    // What shows of it: the text's extent within the rectangle.
    QRectF drawnRect;
    // Nothing of the text is cut.
    bool fits = true;
};
TextPlacement placeText(const PreparedItem &item);

// Draws a prepared page with the painter's origin at the page's corner, at
// that many device dots per millimetre.
void drawPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);

// Draws pages first to last (1-based, inclusive; 0 and 0 for all) on a
// printer or a PDF writer, each on a page of its own size. The device's copy
// count is left as the caller set it. ReportError when the device cannot be
// painted on. A printer the user chose goes through printReport, which
// keeps a printer printing to a file from writing it itself.
void paintReport(const PreparedReport &report, QPagedPaintDevice &device, int first = 0, int last = 0);

} // namespace report
