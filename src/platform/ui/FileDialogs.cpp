/*
 * Runs the program's file dialogs either through a handler installed by tests or, when none is
 * set, through a QFileDialog built from the request. The Windows-style filter becomes Qt name
 * filters, and the 1-based filter index is mapped both ways between request and answer.
 */
#include "platform/ui/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace ui {

namespace {

FileDialogHandler &handler()
{
    static FileDialogHandler h;
    return h;
}

// "Name|*.A|Other|*.B" as Qt's "Name (*.A);;Other (*.B)", the patterns of
// each entry matched as given.
QStringList qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out.append(QStringLiteral("%1 (%2)").arg(parts[i], pattern));
    }
    return out;
}

std::optional<FileDialogAnswer> realDialog(const FileDialogRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(request.mode == FileDialogRequest::Mode::Save ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == FileDialogRequest::Mode::Open && request.mustExist ? QFileDialog::ExistingFile
                                                                                           : QFileDialog::AnyFile);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    // An index outside 1..count leaves Qt's own first choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The index comes from looking the chosen filter up again, so it is 0 when that filter is not
    // among them.
    return FileDialogAnswer{dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

} // namespace

std::optional<FileDialogAnswer> runFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    if (handler())
        return handler()(request);
    return realDialog(request, parent);
}

void setFileDialogHandler(FileDialogHandler h)
{
    handler() = std::move(h);
}

} // namespace ui
