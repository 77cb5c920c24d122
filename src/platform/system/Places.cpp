#include "platform/system/Places.h"

#include <QCoreApplication>
#include <QDir>

namespace places {

namespace {

QString overriddenProgramFolder;

QString withSeparator(const QString &folder)
{
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

} // namespace

QString programFolder()
{
    if (!overriddenProgramFolder.isEmpty())
        return withSeparator(overriddenProgramFolder);
    return withSeparator(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString &folder)
{
    overriddenProgramFolder = folder;
}

} // namespace places
