#pragma once

#include <QString>

class QPrinter;

namespace report {

struct PreparedReport;

// How a report is drawn into a PDF file: the dots per inch and the
// document's title and creator.
struct PdfSettings {
    int resolution = 600;
    QString title;
    QString creator;
};

// Draws pages first to last (1-based, inclusive; 0 and 0 for all) into a PDF
// in memory and stores it under fileName whole or not at all (the checked
// replacement path). ReportError naming the file and the system's reason
// when it cannot be written; an earlier file of that name is then as it was.
void writePdf(const PreparedReport &report, const QString &fileName, const PdfSettings &settings, int first = 0,
              int last = 0);

// Prints pages first to last on the printer the user chose. A printer that
// prints to a file (a print dialog's PDF output) never writes that file
// itself, which a full disk would leave cut short without a word: the pages
// go through writePdf at the printer's resolution, with what that tells.
void printReport(const PreparedReport &report, QPrinter &printer, int first = 0, int last = 0);

} // namespace report
