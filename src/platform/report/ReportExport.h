#pragma once

#include <QString>

#include <optional>

namespace report {

struct PreparedReport;

// The export filters of the preview's save dialog.
enum class ExportFilter { Html, Pdf, Rtf, Xls, Txt, Qrx, Csv };

// The filter of a file extension without its dot ("PDF", "htm"; the
// case does not matter); nullopt when there is none. "QRP" is the page file
// itself (PreparedReport::save), not an export.
std::optional<ExportFilter> exportFilterForExtension(const QString &extension);

// Writes the report through the filter, whole or not at all (a temporary
// file renamed at the end). ReportError when it cannot be written. HTML,
// TXT, CSV and RTF are built from the page texts, line by line; XLS is an
// .xlsx workbook with a row per line and a cell per text (numbers and dates
// of data fields as number and date cells); QRX the page items
// as XML; PDF the pages as drawn.
void exportReport(const PreparedReport &report, const QString &fileName, ExportFilter filter);

} // namespace report
