#include "platform/system/Places.h"

#include "platform/system/PlaceError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace places {

namespace {

QString overriddenProgramFolder;
QString overriddenAeatFolder;

QString withSeparator(const QString &folder)
{
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

// Where the agency's folder lives when nobody points it elsewhere.
QString defaultAeatFolder()
{
#ifdef Q_OS_WIN
    const QString program = QDir::toNativeSeparators(programFolder());
    QString root;
    if (program.startsWith(QLatin1String("\\\\"))) {
        // \\server\share: the share is the drive.
        const int server = program.indexOf(QLatin1Char('\\'), 2);
        const int share = server < 0 ? -1 : program.indexOf(QLatin1Char('\\'), server + 1);
        root = share < 0 ? program : program.left(share);
    } else {
        root = program.left(2);
    }
    return root + QStringLiteral("\\AEAT");
#else
    return QDir::home().filePath(QStringLiteral("AEAT"));
#endif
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

QString aeatFolder()
{
    const QString folder = overriddenAeatFolder.isEmpty() ? defaultAeatFolder() : overriddenAeatFolder;
    if (!QDir().mkpath(folder))
        throw PlaceError(QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(folder)));
    return withSeparator(folder);
}

void setAeatFolder(const QString &folder)
{
    overriddenAeatFolder = folder;
}

QString fileInFolder(const QString &Folder, const QString &Name)
{
    const bool unsafe = Name.isEmpty() || Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\'))
                        || Name.contains(QLatin1Char(':')) || Name.contains(QLatin1String(".."));
    const QString folder = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + Name);
    if (unsafe || QFileInfo(path).absolutePath() != folder)
        throw PlaceError(QStringLiteral("El nombre de fichero \"%1\" no es válido en la carpeta %2")
                             .arg(Name, QDir::toNativeSeparators(folder)));
    return QDir::toNativeSeparators(path);
}

} // namespace places
