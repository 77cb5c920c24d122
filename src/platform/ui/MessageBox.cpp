/*
 * Shows a plain message through the dialog seam; the run builds an icon-less box with one OK
 * button, titled with the application's name.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

void showMessage(const QString &text)
{
    DialogRequest request;
    request.kind = QStringLiteral("ShowMessage");
    request.caption = QApplication::applicationName();
    request.text = text;
    request.run = [&]() {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
        return box.exec();
    };
    showDialog(request);
}

} // namespace ui
