#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace desktop {

// Opens a document with the application the desktop associates with its
// kind; false when it cannot be opened.
bool openDocument(const QString &fileName);

// Hands a web address to the desktop's default browser without waiting for
// it; false when the desktop could not take it.
bool openUrl(const QUrl &url);

// What openUrl and openDocument hand their addresses to, so tests can see
// them without a program starting; an empty opener puts back the desktop's.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);

} // namespace desktop
