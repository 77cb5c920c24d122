#pragma once

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

struct PreparedPage;
struct PreparedReport;

// Draws a prepared page with the painter's origin at the page's corner, at
// that many device dots per millimetre.
void drawPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);

// Draws pages first to last (1-based, inclusive; 0 and 0 for all) on a
// printer or a PDF writer, each on a page of its own size. The device's copy
// count is left as the caller set it. ReportError when the device cannot be
// painted on.
void paintReport(const PreparedReport &report, QPagedPaintDevice &device, int first = 0, int last = 0);

} // namespace report
