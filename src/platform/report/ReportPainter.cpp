/*
 * Turns prepared pages into drawing. placeText works out a text item's font and where its text
 * lands, drawPage paints every item of a page through a painter scaled so one unit is a tenth of a
 * millimetre, and paintReport drives a paged device through a range of pages, giving each device
 * page its prepared size before drawing it. Placement and drawing build their fonts through the
 * same textFont, so the size chosen when shrinking is the size painted. Item rectangles come in
 * millimetres and pass through units before any measuring or drawing.
 */
#include "platform/report/ReportPainter.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>

namespace report {

namespace {

// The painter works in tenths of a millimetre, so fonts and lines scale
// with the device alike.
constexpr double kUnitsPerMm = 10;

// Scales every coordinate alike: a 20 x 5 mm rectangle at (10, 15) becomes 200 x 50 units at (100,
// 150).
QRectF units(const QRectF &mm)
{
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm};
}

QFont textFont(const PreparedItem &item, int pixels)
{
    QFont font(item.fontFamily);
    // The pixel size stays at 1 or more, so a tiny point size can never round to a zero-sized
    // font.
    font.setPixelSize(qMax(1, pixels));
    font.setBold(item.bold);
    font.setItalic(item.italic);
    // Widths that scale with the device, so what fits on screen fits on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

TextPlacement placeText(const PreparedItem &item)
{
    const QRectF r = units(item.rect);
    // Points to tenths of a millimetre.
    const int natural = qMax(1, qRound(item.fontSize * 25.4 / 72 * kUnitsPerMm));
    int pixels = natural;
    TextPlacement out;
    out.font = textFont(item, pixels);
    double width = QFontMetricsF(out.font).horizontalAdvance(item.text);
    if (item.shrinkToFit)
        while (width > r.width() && pixels > natural / 2) {
            // Each step jumps to the size at which the width would just match, but drops by at
            // least one and never below half: with natural 35, width 300 in a 200-wide rectangle
            // gives int(35 * 200 / 300) = 23, above the floor of 17.
            pixels = qMax(natural / 2, qMin(pixels - 1, int(pixels * r.width() / width)));
            out.font = textFont(item, pixels);
            width = QFontMetricsF(out.font).horizontalAdvance(item.text);
        }
    const double height = QFontMetricsF(out.font).height();
    double left = r.left();
    // Left is the default when neither the right nor the centre bit is set; a right-aligned text
    // wider than its rectangle starts left of it.
    if (item.alignment & Qt::AlignRight)
        left = r.right() - width;
    else if (item.alignment & Qt::AlignHCenter)
        left = r.center().x() - width / 2;
    const QRectF text(left, r.center().y() - height / 2, width, height);
    auto mm = [](const QRectF &u) {
        return QRectF(u.x() / kUnitsPerMm, u.y() / kUnitsPerMm, u.width() / kUnitsPerMm, u.height() / kUnitsPerMm);
    };
    out.textRect = mm(text);
    // Empty when the text lies wholly outside the rectangle.
    out.drawnRect = mm(text.intersected(r));
    // A tenth of a millimetre of tolerance, so measuring rounding alone does not mark a text as
    // cut.
    const double slack = 0.01 * kUnitsPerMm;
    out.fits = text.left() >= r.left() - slack && text.right() <= r.right() + slack && text.top() >= r.top() - slack
               && text.bottom() <= r.bottom() + slack;
    return out;
}

void drawPage(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // At 300 dpi, 300 / 25.4 = 11.81 dots per millimetre, so each unit is drawn 1.181 dots wide.
    painter.scale(dotsPerMm / kUnitsPerMm, dotsPerMm / kUnitsPerMm);
    for (const PreparedItem &item : page.items) {
        const QRectF r = units(item.rect);
        switch (item.kind) {
        case PreparedItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            painter.save();
            // The clip is undone by the matching restore, so each text is cut only to its own
            // rectangle.
            painter.setClipRect(r, Qt::IntersectClip);
            painter.setFont(placeText(item).font);
            painter.setPen(Qt::black);
            // Vertical centring matches placeText; clipping is left to the clip rectangle set
            // above.
            painter.drawText(r, int(item.alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), item.text);
            painter.restore();
            break;
        }
        case PreparedItem::Kind::Line:
            painter.setPen(QPen(Qt::black, item.lineWidth * kUnitsPerMm));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PreparedItem::Kind::Box:
            painter.setPen(QPen(Qt::black, item.lineWidth * kUnitsPerMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case PreparedItem::Kind::Picture: {
            QImage image;
            // Picture data that does not load as an image draws nothing.
            if (image.loadFromData(item.picture))
                painter.drawImage(r, image);
            break;
        }
        }
    }
    painter.restore();
}

void paintReport(const PreparedReport &report, QPagedPaintDevice &device, int first, int last)
{
    // With 0 and 0 on a five-page report the range becomes 1 to 5; 3 and 9 become 3 to 5.
    if (first <= 0)
        first = 1;
    if (last <= 0 || last > report.pages.size())
        last = int(report.pages.size());
    // A report with no pages ends here, before the painter is opened on the device.
    if (first > last)
        return;
    auto pageSize = [&](int n) { return QPageSize(report.pages[n - 1].size, QPageSize::Millimeter); };
    // Pages are laid out from the paper's corner, not the printable area's.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size is set before begin; each later size is set before newPage so that
    // page opens at its own size.
    device.setPageSize(pageSize(first));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("No se puede imprimir el informe."));
    for (int n = first; n <= last; ++n) {
        if (n > first) {
            device.setPageSize(pageSize(n));
            device.newPage();
        }
        // Device dots per inch over 25.4 gives dots per millimetre.
        drawPage(painter, report.pages[n - 1], device.logicalDpiX() / 25.4);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("No se puede imprimir el informe."));
}

} // namespace report
