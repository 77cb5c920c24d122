/*
 * Takes a template stored in a blob field through loading, the after-load hook, and then the
 * source editor, a preview or a printer. Each entry point calls load first, which builds a
 * LoadedReport from the field's bytes over the datasets offered now. Editing carries on when the
 * load fails, while preview and print stop and return false. The offered set is rebuilt from
 * DataModules on each call.
 */
#include "platform/report/ReportDesignerDialog.h"

#include "platform/dataset/Field.h"
#include "platform/report/LoadedReport.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/SilentAbort.h"

#include <QDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace report {

ReportDataSets ReportDesignerDialog::offeredDataSets() const
{
    ReportDataSets offered;
    // Names come from DataModules, so a name in AvailableDatasetNames with no registered dataset
    // is simply absent.
    for (const QString &name : DataModules.names())
        if (AvailableDatasetNames.isEmpty() || AvailableDatasetNames.contains(name, Qt::CaseInsensitive))
            offered.add(name, DataModules.find(name), DataModules.hiddenFields(name));
    return offered;
}

std::optional<QString> ReportDesignerDialog::load(ds::Field &blob, std::unique_ptr<LoadedReport> &loaded)
{
    // Cleared first so an earlier failure does not outlive a later load.
    m_unreportedLoadError.clear();
    try {
        loaded = std::make_unique<LoadedReport>(blob.value().toByteArray(), offeredDataSets(), FormatNumber);
    } catch (const std::exception &e) {
        // Only a construction failure is kept as unreported; a hook failure is returned but leaves
        // this empty.
        m_unreportedLoadError = QString::fromUtf8(e.what());
        return m_unreportedLoadError;
    }
    try {
        if (AfterReportLoaded)
            AfterReportLoaded(*loaded);
        return std::nullopt;
    } catch (const ui::SilentAbort &) {
        // The hook has ended the whole operation: nothing is shown or printed.
        throw;
    } catch (const std::exception &e) {
        // The hook has reported its own failure.
        return QString::fromUtf8(e.what());
    }
}

bool ReportDesignerDialog::EditReport_FromBlobField(ds::Field &blob, const QString &caption)
{
    std::unique_ptr<LoadedReport> loaded;
    const std::optional<QString> problem = load(blob, loaded);
    // On the document as the hook left it, or as stored when it did not load.
    const QByteArray source = loaded ? loaded->document() : blob.value().toByteArray();
    // Without a loaded report the editor still gets the offered datasets, so its check can tell
    // what the broken template reads.
    ReportDesignerWindow window(source, loaded ? loaded->dataSets() : offeredDataSets(), FormatNumber, ShowPreview,
                                problem.value_or(QString()));
    window.setStore(StoreDocument);
    // The field's current bytes, not a source the hook rewrote, are the baseline for asking about
    // changes, so a rewritten document is a change even untouched.
    window.setStoredDocument(blob.value().toByteArray());
    window.setLeftUnstored(LeftUnstored);
    window.setWindowTitle(caption);
    ui::DialogRequest request;
    request.kind = QStringLiteral("ReportDesigner");
    request.caption = caption;
    request.text = QString::fromUtf8(source);
    request.run = [&] { return window.exec(); };
    const bool saved = ui::showDialog(request) == QDialog::Accepted;
    // Accepted without the store (no store, or closed some other way than
    // its "Guardar"): the field takes the document for the caller to store.
    if (saved && !window.stored())
        blob.setValue(window.document());
    // A failed load makes the call fail unless the user saved; a loaded template returns true
    // either way.
    return !problem || saved;
}

bool ReportDesignerDialog::PreviewReport_FromBlobField(ds::Field &blob)
{
    std::unique_ptr<LoadedReport> loaded;
    if (load(blob, loaded))
        return false;
    const PreparedReport pages = loaded->prepare();
    if (ShowPreview)
        ShowPreview(pages, nullptr);
    else
        ReportPreviewWindow::showReport(pages);
    return true;
}

bool ReportDesignerDialog::PrintReport_FromBlobField(ds::Field &blob)
{
    std::unique_ptr<LoadedReport> loaded;
    if (load(blob, loaded))
        return false;
    const PreparedReport pages = loaded->prepare();
    if (!PrintFileName.isEmpty()) {
        // A set PrintFileName wins over both the Print hook and the system printers.
        exportReport(pages, PrintFileName, ExportFilter::Pdf);
        return true;
    }
    if (Print) {
        Print(pages, PrinterIndex, Copies);
        return true;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // Any index out of range, -1 included, picks the default printer.
    const QPrinterInfo chosen = PrinterIndex >= 0 && PrinterIndex < printers.size() ? printers[PrinterIndex]
                                                                                   : QPrinterInfo::defaultPrinter();
    if (chosen.isNull())
        throw ReportError(QStringLiteral("No hay ninguna impresora instalada."));
    QPrinter printer(chosen, QPrinter::HighResolution);
    printer.setDocName(pages.title);
    // Copies below 1 print once.
    printer.setCopyCount(qMax(1, Copies));
    printReport(pages, printer);
    return true;
}

} // namespace report
