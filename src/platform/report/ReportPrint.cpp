/*
 * Sends prepared report pages to a printer, or into a PDF file when the printer was set to print
 * to a file; in that case writePdf writes the file, not the printer.
 */
#include "platform/report/ReportPrint.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPainter.h"

#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

void writePdf(const PreparedReport &report, const QString &fileName, const PdfSettings &settings, int first, int last)
{
    // The PDF writer exists only inside the callback and draws onto the device that
    // writeReportFile hands it, not onto a file name of its own.
    writeReportFile(fileName, [&](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setResolution(settings.resolution);
        writer.setTitle(settings.title);
        writer.setCreator(settings.creator);
        paintReport(report, writer, first, last);
    });
}

void printReport(const PreparedReport &report, QPrinter &printer, int first, int last)
{
    // An empty output file name means a real printer, so the pages go straight to it. Otherwise
    // the printer's resolution, document name and creator become the PDF settings. For example, a
    // 1200 dpi printer set to out.pdf gives a 1200 dpi PDF at that path.
    const QString file = printer.outputFileName();
    if (file.isEmpty()) {
        paintReport(report, printer, first, last);
        return;
    }
    writePdf(report, file, PdfSettings{printer.resolution(), printer.docName(), printer.creator()}, first, last);
}

} // namespace report
