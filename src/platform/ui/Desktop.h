#pragma once

#include <QString>

namespace desktop {

// Opens a document with the application the desktop associates with its
// kind; false when it cannot be opened.
bool openDocument(const QString &fileName);

} // namespace desktop
