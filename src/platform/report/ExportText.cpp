/*
 * Turns a prepared report into plain text, CSV and HTML bytes. Each writer walks the pages, takes
 * every page's rows from textLines() and emits one output row per line, then passes the whole
 * result through crlf(). Plain text places each cell at a character column worked out from its
 * millimetre position, while CSV and HTML keep only the order of the cells in a line.
 */
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExportWriters_p.h"
#include "platform/report/TextLines.h"

#include <QStringList>

namespace report {

namespace {

// Characters per millimetre of the plain-text layout: about 10 per inch.
constexpr double kCharsPerMm = 0.4;

// Every newline becomes CRLF, including those inside cell texts, and the result is encoded as
// UTF-8; a form feed between pages is left alone.
QByteArray crlf(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out.toUtf8();
}

// Only a cell holding a comma, a quote or a newline is quoted, with inner quotes doubled: a"b
// becomes "a""b".
QString csvCell(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray plainText(const PreparedReport &report)
{
    QString out;
    for (int p = 0; p < report.pages.size(); ++p) {
        // A form feed starts each page after the first.
        if (p > 0)
            out += QLatin1Char('\f');
        for (const TextLine &line : textLines(report.pages[p])) {
            QString row;
            for (const TextCell &cell : line.cells) {
                // Example at 0.4 characters per mm: a left-aligned cell at 25 mm starts at column
                // 10. A right-aligned "123" ending at 50 mm (column 20) starts at 17. A centred
                // six-character text from column 4 to 20 starts at 4 + (16 - 6) / 2 = 9.
                int column = qRound(cell.rect.left() * kCharsPerMm);
                if (cell.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const int end = qRound(cell.rect.right() * kCharsPerMm);
                    column = (cell.alignment & Qt::AlignRight) ? end - int(cell.text.size())
                                                               : column + (end - column - int(cell.text.size())) / 2;
                }
                // At least one blank follows the previous cell, so texts never run together: with
                // the row 12 characters long and column 10, the cell moves to 13.
                if (!row.isEmpty())
                    column = qMax(column, int(row.size()) + 1);
                // leftJustified pads with blanks up to the column; qMax keeps a negative column
                // from a right-aligned text wider than its end at zero.
                row = row.leftJustified(qMax(column, 0)) + cell.text;
            }
            out += row + QLatin1Char('\n');
        }
    }
    return crlf(out);
}

QByteArray csvText(const PreparedReport &report)
{
    QString out;
    for (const PreparedPage &page : report.pages)
        for (const TextLine &line : textLines(page)) {
            QStringList cells;
            for (const TextCell &cell : line.cells)
                cells.append(csvCell(cell.text));
            // Lines of all pages follow one another with nothing marking where a page ends.
            out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
        }
    return crlf(out);
}

QByteArray htmlText(const PreparedReport &report)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>table.pagina{border-collapse:collapse;margin-bottom:2em;page-break-after:always}"
                                 "td{padding:0 0.5em;white-space:nowrap}</style>\n</head>\n<body>\n")
                      .arg(report.title.toHtmlEscaped());
    for (const PreparedPage &page : report.pages) {
        out += QStringLiteral("<table class=\"pagina\">\n");
        for (const TextLine &line : textLines(page)) {
            out += QStringLiteral("<tr>");
            for (const TextCell &cell : line.cells) {
                // Right alignment wins when both right and centre flags are set, as in plainText.
                const char *align = (cell.alignment & Qt::AlignRight)     ? " style=\"text-align:right\""
                                    : (cell.alignment & Qt::AlignHCenter) ? " style=\"text-align:center\""
                                                                          : "";
                out += QStringLiteral("<td%1>%2</td>").arg(QLatin1String(align), cell.text.toHtmlEscaped());
            }
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return crlf(out);
}

} // namespace report
