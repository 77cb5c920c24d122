#pragma once

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace report {

// One thing drawn on a prepared page, in millimetres from the page's corner.
struct PreparedItem {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect; // Line: from the top left to the bottom right corner
    QString text;
    QString fontFamily;
    double fontSize = 9; // points
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineWidth = 0.2;
    QByteArray picture;
    // Text: drawn smaller when wider than its rectangle (see ReportPainter).
    bool shrinkToFit = false;
    // Text of a data field holding a number or a date: that value (a double
    // or a QDateTime) and the field's display mask, for the spreadsheet
    // export; invalid for any other text.
    QVariant value;
    QString mask;
};

struct PreparedPage {
    QSizeF size{210, 297};
    QList<PreparedItem> items;

    // The page's texts in reading order, one line per row of items.
    QString text() const;
};

// The pages of a prepared report: vector drawing with the texts kept, for
// the screen, the printer, the search and the exports.
struct PreparedReport {
    QString title;
    // The template's margins, for the exports that lay out text of their own.
    QMarginsF margins{10, 10, 10, 10};
    QList<PreparedPage> pages;

    // The page items as XML (the QRX export), and back.
    QByteArray toXml() const;
    static PreparedReport fromXml(const QByteArray &xml);

    // The program's own page file (".QRP"). Saving writes a temporary file
    // and renames it; a file that is not a page file of this program is a
    // ReportError.
    void save(const QString &fileName) const;
    static PreparedReport load(const QString &fileName);
};

} // namespace report
