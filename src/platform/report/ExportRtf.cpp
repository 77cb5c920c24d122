#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExportWriters_p.h"
#include "platform/report/TextLines.h"

namespace report {

namespace {

// RTF text: the control characters escaped, anything beyond ASCII as a
// Unicode escape with "?" for readers that lack it.
QByteArray rtfEscaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// Millimetres to twips.
int twips(double mm)
{
    return qRound(mm * 1440 / 25.4);
}

} // namespace

QByteArray rtfText(const PreparedReport &report)
{
    // The paper and margins of the report; its tab stops measured from the
    // left margin and kept inside the text width.
    const QSizeF paper = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
    const QMarginsF &m = report.margins;
    const double textWidth = qMax(0.0, paper.width() - m.left() - m.right());
    auto tab = [&](double x) { return QByteArray::number(twips(qBound(0.0, x - m.left(), textWidth))); };
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    out += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" + QByteArray::number(twips(paper.height()))
           + "\\margl" + QByteArray::number(twips(m.left())) + "\\margr" + QByteArray::number(twips(m.right()))
           + "\\margt" + QByteArray::number(twips(m.top())) + "\\margb" + QByteArray::number(twips(m.bottom()))
           + "\r\n\\f0\\fs18\r\n";
    for (int p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            out += "\\page\r\n";
        for (const TextLine &line : textLines(report.pages[p])) {
            // A text that does not start at the margin is reached by a tab.
            auto tabbed = [&](int c) {
                const TextCell &cell = line.cells[c];
                return c > 0 || (cell.alignment & Qt::AlignRight) || cell.rect.left() - m.left() > 0.5;
            };
            out += "\\pard";
            for (int c = 0; c < line.cells.size(); ++c) {
                const TextCell &cell = line.cells[c];
                if (!tabbed(c))
                    continue;
                if (cell.alignment & Qt::AlignRight)
                    out += "\\tqr\\tx" + tab(cell.rect.right());
                else
                    out += "\\tx" + tab(cell.rect.left());
            }
            out += ' ';
            for (int c = 0; c < line.cells.size(); ++c) {
                if (tabbed(c))
                    out += "\\tab ";
                out += rtfEscaped(line.cells[c].text);
            }
            out += "\\par\r\n";
        }
    }
    out += "}\r\n";
    return out;
}

} // namespace report
