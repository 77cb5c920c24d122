#pragma once

#include <QString>

namespace ui {

// Asks for the name of a file to write, through the dialog seam (kind
// "GetSaveFileName"; the request's dialog is the QFileDialog, which a seam
// that does not show it can fill in). The name gets DefaultSuffix when it
// has none. Empty when the user cancels. It does not ask before replacing a
// file: the caller does, in the program's own words.
QString getSaveFileName(const QString &Caption, const QString &Filter, const QString &DefaultSuffix,
                        const QString &Directory = {});

} // namespace ui
