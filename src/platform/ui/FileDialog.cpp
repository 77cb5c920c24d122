/*
 * Builds a save dialog on the stack and passes it, with a run that executes it, through the dialog
 * seam; a seam may fill it in instead of showing it, and the first selected file is read back
 * afterwards.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QFileDialog>

namespace ui {

QString getSaveFileName(const QString &Caption, const QString &Filter, const QString &DefaultSuffix,
                        const QString &Directory)
{
    QFileDialog dialog(QApplication::activeWindow(), Caption, Directory, Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    DialogRequest request;
    request.kind = QStringLiteral("GetSaveFileName");
    request.caption = Caption;
    request.text = Filter;
    request.dialog = &dialog;
    request.run = [&]() { return dialog.exec(); };
    // Any answer other than Accepted, such as 0 from a seam with no run, is taken as a cancel.
    if (showDialog(request) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

} // namespace ui
