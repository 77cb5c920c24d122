#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExportWriters_p.h"
#include "platform/report/TextLines.h"
#include "platform/spreadsheet/XlsxWorkbook.h"

namespace report {

namespace {

// The spreadsheet's date format for a date mask of the templates ("n" is
// their minute); a date without one shows as day, month and year.
QString dateFormat(const QString &mask)
{
    return mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : QString(mask).replace(QLatin1Char('n'), QLatin1Char('m'));
}

} // namespace

void writeWorkbook(const PreparedReport &report, const QString &path)
{
    try {
        xlsx::Workbook book(path);
        int row = 0;
        for (const PreparedPage &page : report.pages)
            for (const TextLine &line : textLines(page)) {
                int column = 0;
                // Numbers and dates as such, so they can be summed and sorted;
                // the number masks are the spreadsheet's own format strings.
                for (const TextCell &cell : line.cells) {
                    if (cell.value.typeId() == QMetaType::Double)
                        book.writeNumber(row, column, cell.value.toDouble(), cell.mask);
                    else if (cell.value.typeId() == QMetaType::QDateTime)
                        book.writeDateTime(row, column, cell.value.toDateTime(), dateFormat(cell.mask));
                    else
                        book.writeString(row, column, cell.text);
                    ++column;
                }
                ++row;
            }
        book.save();
    } catch (const xlsx::XlsxError &e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

} // namespace report
