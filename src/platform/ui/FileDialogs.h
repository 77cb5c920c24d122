#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ui {

// A file dialog of the program: open or save, with its title, starting
// name, Windows-style filter ("Texto|*.TXT|...") and the 1-based filter
// shown first.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString fileName;
    QString filter;
    int filterIndex = 1;
    // Open: the file must exist. Save: ask before replacing one.
    bool mustExist = true;
    bool confirmOverwrite = true;
};

struct FileDialogAnswer {
    QString fileName;
    int filterIndex = 1; // the filter in use when the user confirmed
};

// Runs the dialog (the handler in use); nullopt when the user cancels.
std::optional<FileDialogAnswer> runFileDialog(const FileDialogRequest &request, QWidget *parent = nullptr);

// Tests answer file dialogs with a handler of their own; nullptr puts back
// the real dialogs.
using FileDialogHandler = std::function<std::optional<FileDialogAnswer>(const FileDialogRequest &)>;
void setFileDialogHandler(FileDialogHandler handler);

} // namespace ui
