/*
 * Every dialog request goes through one installed seam held in a file-level pointer; the default
 * seam calls the request's run, so the real dialog shows, and answers 0 when there is no run.
 */
#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

class ShowingSeam : public DialogSeam {
public:
    int show(const DialogRequest &request) override { return request.run ? request.run() : 0; }
};

ShowingSeam showingSeam;
DialogSeam *currentSeam = &showingSeam;

} // namespace

int showDialog(const DialogRequest &request)
{
    return currentSeam->show(request);
}

void setDialogSeam(DialogSeam *seam)
{
    // A null seam puts back the showing seam, so the pointer is never null.
    currentSeam = seam ? seam : &showingSeam;
}

void showErrorBox(const QString &text, QWidget *parent)
{
    DialogRequest request;
    request.kind = QStringLiteral("Error");
    request.caption = QApplication::applicationName();
    request.text = text;
    request.run = [&]() {
        return QMessageBox::critical(parent, QApplication::applicationName(), text);
    };
    showDialog(request);
}

} // namespace ui
