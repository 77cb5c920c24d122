#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExportWriters_p.h"
#include "platform/report/TextLines.h"

#include <xlsxwriter.h>

namespace report {

void writeWorkbook(const PreparedReport &report, const QString &path)
{
    const QByteArray name = path.toLocal8Bit();
    lxw_workbook *workbook = workbook_new(name.constData());
    if (!workbook)
        throw ReportError(QStringLiteral("No se puede crear el libro %1.").arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_row_t row = 0;
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (const PreparedPage &page : report.pages)
        for (const TextLine &line : textLines(page)) {
            lxw_col_t column = 0;
            for (const TextCell &cell : line.cells) {
                if (error == LXW_NO_ERROR)
                    error = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), nullptr);
                ++column;
            }
            ++row;
        }
    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("No se puede escribir el libro %1: %2").arg(path, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace report
