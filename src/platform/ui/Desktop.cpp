#include "platform/ui/Desktop.h"

#include "platform/system/ProgramDescriptors.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace desktop {

namespace {

UrlOpener &currentOpener()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

bool openDocument(const QString &fileName)
{
    // One local file, blanks in the path included.
    return QFileInfo(fileName).isFile() && openUrl(QUrl::fromLocalFile(fileName));
}

bool openUrl(const QUrl &url)
{
    if (const UrlOpener &opener = currentOpener())
        return opener(url);
    // The desktop's handler is a program started by code other than ours.
    programs::keepDescriptorsFromPrograms();
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace desktop
