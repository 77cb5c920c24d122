#pragma once

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace report {

// One thing drawn in a band. Positions and sizes in millimetres from the
// band's top left corner.
struct ReportItem {
    enum class Kind { Text, Field, PageNumber, Date, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect;
    // Text: the text. PageNumber: the pattern, "%1" the page and "%2" the
    // page count. Date: the date format (d, dd, m, mm, yy, yyyy, h, hh, n, nn).
    QString text;
    // Field: the named dataset and its field, and the display mask (numbers
    // as "#,##0.00", dates as Date's format; empty: the field's own text).
    QString dataSet;
    QString field;
    QString mask;
    QString fontFamily;
    double fontSize = 0; // points; 0 is the template's default
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineWidth = 0.2; // Line and Box, millimetres
    QByteArray picture;     // Picture: PNG or JPEG bytes
    // Text, Field, PageNumber and Date: a text wider than the rectangle is
    // drawn smaller until it fits (else it is cut at the rectangle's edge).
    bool shrinkToFit = false;
    int line = 0; // where it starts in the source read (not stored)
};

// A horizontal strip of the page that the preparation places as its kind says.
struct ReportBand {
    // SubHeader: the column titles of the sub-detail over the same dataset,
    // drawn above its first row and again at the top of each page it
    // continues on.
    enum class Kind { Title, PageHeader, Detail, SubDetail, SubHeader, PageFooter, Summary };
    Kind kind = Kind::Detail;
    double height = 5; // millimetres
    // Detail and SubDetail: the named dataset walked, one band per record;
    // SubHeader: the dataset of its sub-detail.
    QString dataSet;
    // SubDetail: at most this many rows on one page (0 no limit), and
    // whether its rows start on a page of their own.
    int rowsPerPage = 0;
    bool newPage = false;
    // SubDetail under a Detail: only the rows whose linkField equals the
    // detail record's masterField (both empty: every row).
    QString linkField;
    QString masterField;
    QList<ReportItem> items;
    int line = 0; // where it starts in the source read (not stored)
};

// A report template of this program: page setup, bands and their items. It
// reads only the named datasets its caller registers; it carries no SQL and
// no script. Stored as an XML document (see fromDocument).
struct ReportTemplate {
    QString title;
    QSizeF pageSize{210, 297}; // millimetres
    QMarginsF margins{10, 10, 10, 10};
    bool printIfEmpty = true;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    QList<ReportBand> bands;

    // Reads a stored template. A document that is not a template of this
    // program (another engine's, or damaged) is a ReportError.
    static ReportTemplate fromDocument(const QByteArray &document);
    QByteArray toDocument() const;

    // The named datasets its bands and items read, without repeats.
    QStringList dataSetNames() const;
};

} // namespace report
