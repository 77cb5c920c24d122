#include "platform/ui/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace desktop {

bool openDocument(const QString &fileName)
{
    // One local file, blanks in the path included.
    return QFileInfo(fileName).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

} // namespace desktop
