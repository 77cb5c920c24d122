#pragma once

#include "platform/report/ReportCursor.h"
#include "platform/report/ReportDataSets.h"

#include <QStringList>

#include <functional>

namespace ds {
class Field;
}

namespace report {

class LoadedReport;
struct PreparedReport;

// The report designer dialog: loads a template from a blob field, runs the
// after-load hook, then opens the source editor (saving back into the same
// field), a preview, or prints. Templates see the datasets of the data
// modules whose names are in AvailableDatasetNames (all of them when it is
// empty), and nothing else.
class ReportDesignerDialog {
public:
    // Every dataset a template could be offered, by name.
    ReportDataSets DataModules;
    QStringList AvailableDatasetNames;
    // Index in the system's printer list (-1: the default printer) and copies.
    int PrinterIndex = -1;
    int Copies = 1;
    NumberFormatter FormatNumber;

    // Runs after every load, before the report is shown, printed or edited;
    // an exception it throws makes the load fail.
    std::function<void(LoadedReport &)> AfterReportLoaded;
    // Shows a prepared report; by default the platform's preview window.
    std::function<void(const PreparedReport &)> ShowPreview;
    // Prints a prepared report; by default on the chosen printer.
    std::function<void(const PreparedReport &, int printerIndex, int copies)> Print;

    // Each returns false when the document cannot be loaded. Errors of the
    // preparation or the printer are thrown (ReportError).
    bool EditReport_FromBlobField(ds::Field &blob, const QString &caption);
    bool PreviewReport_FromBlobField(ds::Field &blob);
    bool PrintReport_FromBlobField(ds::Field &blob);

    // The datasets offered now.
    ReportDataSets offeredDataSets() const;

private:
    bool load(ds::Field &blob, std::unique_ptr<LoadedReport> &loaded);
};

} // namespace report
