#include "platform/report/ReportDesignerDialog.h"

#include "platform/dataset/Field.h"
#include "platform/report/LoadedReport.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/ui/DialogSeam.h"

#include <QDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace report {

ReportDataSets ReportDesignerDialog::offeredDataSets() const
{
    ReportDataSets offered;
    for (const QString &name : DataModules.names())
        if (AvailableDatasetNames.isEmpty() || AvailableDatasetNames.contains(name, Qt::CaseInsensitive))
            offered.add(name, DataModules.find(name), DataModules.hiddenFields(name));
    return offered;
}

bool ReportDesignerDialog::load(ds::Field &blob, std::unique_ptr<LoadedReport> &loaded)
{
    try {
        loaded = std::make_unique<LoadedReport>(blob.value().toByteArray(), offeredDataSets(), FormatNumber);
        if (AfterReportLoaded)
            AfterReportLoaded(*loaded);
        return true;
    } catch (const std::exception &) {
        // The hook has reported its own failure; a document that is not ours
        // is the caller's failed load.
        return false;
    }
}

bool ReportDesignerDialog::EditReport_FromBlobField(ds::Field &blob, const QString &caption)
{
    std::unique_ptr<LoadedReport> loaded;
    if (!load(blob, loaded))
        return false;
    ReportDesignerWindow window(*loaded, ShowPreview);
    window.setWindowTitle(caption);
    ui::DialogRequest request;
    request.kind = QStringLiteral("ReportDesigner");
    request.caption = caption;
    request.text = QString::fromUtf8(loaded->document());
    request.run = [&] { return window.exec(); };
    if (ui::showDialog(request) == QDialog::Accepted)
        blob.setValue(window.document());
    return true;
}

bool ReportDesignerDialog::PreviewReport_FromBlobField(ds::Field &blob)
{
    std::unique_ptr<LoadedReport> loaded;
    if (!load(blob, loaded))
        return false;
    const PreparedReport pages = loaded->prepare();
    if (ShowPreview)
        ShowPreview(pages);
    else
        ReportPreviewWindow::showReport(pages);
    return true;
}

bool ReportDesignerDialog::PrintReport_FromBlobField(ds::Field &blob)
{
    std::unique_ptr<LoadedReport> loaded;
    if (!load(blob, loaded))
        return false;
    const PreparedReport pages = loaded->prepare();
    if (Print) {
        Print(pages, PrinterIndex, Copies);
        return true;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const QPrinterInfo chosen = PrinterIndex >= 0 && PrinterIndex < printers.size() ? printers[PrinterIndex]
                                                                                   : QPrinterInfo::defaultPrinter();
    if (chosen.isNull())
        throw ReportError(QStringLiteral("No hay ninguna impresora instalada."));
    QPrinter printer(chosen, QPrinter::HighResolution);
    printer.setDocName(pages.title);
    printer.setCopyCount(qMax(1, Copies));
    paintReport(pages, printer);
    return true;
}

} // namespace report
