#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ui {

// Every modal dialog and modal window of the program is run through one
// seam, so tests can answer them without a modal loop blocking the run.
struct DialogRequest {
    QString kind;        // what is asked: "Aviso", "AvisoError", "Error", a window's class name...
    QString caption;
    QString text;
    QString details;
    // Shows the real dialog and gives its answer; the default seam calls it.
    std::function<int()> run;
    // The dialog that run shows, when it is built before being shown, so a
    // seam that does not show it can still fill it in before answering.
    QWidget *dialog = nullptr;
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual int show(const DialogRequest &request) = 0;
};

// Runs a request through the seam in use.
int showDialog(const DialogRequest &request);

// Installs a seam (tests); nullptr puts back the one that shows the dialogs.
void setDialogSeam(DialogSeam *seam);

// The platform's standard error box: an exception's text, nothing else.
void showErrorBox(const QString &text, QWidget *parent = nullptr);

} // namespace ui
