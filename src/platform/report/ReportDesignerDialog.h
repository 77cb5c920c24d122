#pragma once

#include "platform/report/ReportCursor.h"
#include "platform/report/ReportDataSets.h"

#include <QStringList>

class QWidget;

#include <functional>
#include <memory>
#include <optional>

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
    // A PDF file that printing writes instead of using a printer ("": none).
    QString PrintFileName;
    NumberFormatter FormatNumber;

    // Runs after every load, before the report is shown, printed or edited;
    // an exception it throws makes the load fail. A ui::SilentAbort ends the
    // operation instead: it leaves the call and no window opens.
    std::function<void(LoadedReport &)> AfterReportLoaded;
    // Shows a prepared report; by default the platform's preview window.
    // owner: the window the preview belongs to (the designer, which blocks
    // every other window while it is open), or null for one of its own.
    std::function<void(const PreparedReport &, QWidget *owner)> ShowPreview;
    // Prints a prepared report; by default on the chosen printer.
    std::function<void(const PreparedReport &, int printerIndex, int copies)> Print;

    // Stores what the editor's "Guardar" saves, while the editor is still
    // open: true, stored (or given up by the user's choice), the editor
    // closes; false, it stays open with the document for another try. Unset
    // (or the editor accepted otherwise), the blob field takes the document.
    std::function<bool(const QByteArray &document)> StoreDocument;
    // Runs when the editor closes leaving the field's document as it was
    // (nothing changed, or the change dropped by the user's answer), before
    // anything else closes: the program ending closes the windows under it
    // next.
    std::function<void()> LeftUnstored;

    // Each returns false when the document cannot be loaded. Errors of the
    // preparation or the printer are thrown (ReportError). The editor opens
    // also on a document that does not load, showing why, so a damaged
    // template can be mended; its edit fails only when the user closes it
    // without saving. Leaving the editor with a source other than the
    // field's (an import's included) asks first.
    bool EditReport_FromBlobField(ds::Field &blob, const QString &caption);
    bool PreviewReport_FromBlobField(ds::Field &blob);
    bool PrintReport_FromBlobField(ds::Field &blob);

    // Why the last load failed, when the after-load hook did not already
    // tell the user (a document that is not a template of this program, or
    // a damaged one); empty otherwise.
    const QString &unreportedLoadError() const { return m_unreportedLoadError; }

    // The datasets offered now.
    ReportDataSets offeredDataSets() const;

private:
    // The reason when the load failed; nullopt when it worked.
    std::optional<QString> load(ds::Field &blob, std::unique_ptr<LoadedReport> &loaded);

    QString m_unreportedLoadError;
};

} // namespace report
