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
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\f0\\fs18\r\n";
    for (int p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            out += "\\page\r\n";
        for (const TextLine &line : textLines(report.pages[p])) {
            out += "\\pard";
            for (int c = 1; c < line.cells.size(); ++c) {
                const TextCell &cell = line.cells[c];
                if (cell.alignment & Qt::AlignRight)
                    out += "\\tqr\\tx" + QByteArray::number(twips(cell.rect.right()));
                else
                    out += "\\tx" + QByteArray::number(twips(cell.rect.left()));
            }
            out += ' ';
            for (int c = 0; c < line.cells.size(); ++c) {
                if (c > 0)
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
