/*
 * Maps file extensions to export filters and sends a prepared report to the writer for its filter.
 * The extension table is matched ignoring case, and several extensions can share one filter. Text
 * formats go through writeReportFile, while PDF and workbooks write their own files.
 */
#include "platform/report/ReportExport.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExportWriters_p.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPrint.h"

namespace report {

namespace {

struct FilterExtension {
    const char *extension;
    ExportFilter filter;
};
// HTM and HTML both map to Html, and XLS and XLSX both to the xlsx writer; the first match wins.
const FilterExtension kFilters[] = {
    {"HTM", ExportFilter::Html}, {"HTML", ExportFilter::Html}, {"PDF", ExportFilter::Pdf}, {"RTF", ExportFilter::Rtf},
    {"XLS", ExportFilter::Xls},  {"XLSX", ExportFilter::Xls},  {"TXT", ExportFilter::Txt}, {"QRX", ExportFilter::Qrx},
    {"CSV", ExportFilter::Csv},
};

} // namespace

std::optional<ExportFilter> exportFilterForExtension(const QString &extension)
{
    for (const FilterExtension &f : kFilters)
        if (extension.compare(QLatin1String(f.extension), Qt::CaseInsensitive) == 0)
            return f.filter;
    return std::nullopt;
}

void exportReport(const PreparedReport &report, const QString &fileName, ExportFilter filter)
{
    switch (filter) {
    case ExportFilter::Pdf:
        // The PDF takes the report's title along with fixed settings.
        writePdf(report, fileName, PdfSettings{600, report.title, QStringLiteral("Nubra7")});
        break;
    case ExportFilter::Html:
        writeReportFile(fileName, htmlText(report));
        break;
    case ExportFilter::Txt:
        writeReportFile(fileName, plainText(report));
        break;
    case ExportFilter::Csv:
        writeReportFile(fileName, csvText(report));
        break;
    case ExportFilter::Rtf:
        writeReportFile(fileName, rtfText(report));
        break;
    case ExportFilter::Qrx:
        // QRX writes the page items as the report's own XML rather than a rendered text.
        writeReportFile(fileName, report.toXml());
        break;
    case ExportFilter::Xls:
        writeWorkbook(report, fileName);
        break;
    }
}

} // namespace report
