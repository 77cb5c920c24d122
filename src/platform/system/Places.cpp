/*
 * Works out the folders the program uses: its own folder, the folder for the agency's files and
 * the user's data folder, each with a trailing native separator. Each one can be pointed elsewhere
 * through its setter; an empty override means the default. aeatFolder and userDataFolder create
 * the folder on every call where needed and throw PlaceError when they cannot. fileInFolder joins
 * a folder and a file name, and refuses any name that would not land directly in that folder.
 */
#include "platform/system/Places.h"

#include "platform/system/PlaceError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace places {

namespace {

// An empty override means the default is used. Each override is read on every call, so a setter
// takes effect at the next call.
QString overriddenProgramFolder;
QString overriddenAeatFolder;
QString overriddenUserDataFolder;

QString withSeparator(const QString &folder)
{
    // For example, "C:/Prog" becomes "C:\Prog\" on Windows and "/opt/p" becomes "/opt/p/"
    // elsewhere; a path that already ends in a separator keeps it.
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

// The drive of a path on Windows (the share on a network share); elsewhere
// the folder that holds it.
QString unidadDe(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
#ifdef Q_OS_WIN
    // Tracing "\\srv\share\dir": the first backslash after position 2 is at 5 (server) and the
    // next is at 11 (share), so the result is "\\srv\share". Without a second backslash the whole
    // path is returned.
    if (native.startsWith(QLatin1String("\\\\"))) {
        // \\server\share: the share is the drive.
        const int server = native.indexOf(QLatin1Char('\\'), 2);
        const int share = server < 0 ? -1 : native.indexOf(QLatin1Char('\\'), server + 1);
        return share < 0 ? native : native.left(share);
    }
    // A path with a drive letter gives its first two characters, for example "C:" from
    // "C:\Prog\x".
    return native.left(2);
#else
    // For example, "/opt/p/bin" gives "/opt/p".
    return QDir::toNativeSeparators(QFileInfo(native).absolutePath());
#endif
}

// Where the agency's folder lives when nobody points it elsewhere.
QString defaultAeatFolder()
{
#ifdef Q_OS_WIN
    // A program in "D:\Apps\Prog\" gives "D:\AEAT".
    return unidadDe(programFolder()) + QStringLiteral("\\AEAT");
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
    // mkpath also succeeds when the folder already exists. The exception carries the folder's
    // drive (or its parent) so that callers can name it.
    if (!QDir().mkpath(folder))
        throw PlaceError::carpetaNoCreada(
            QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(folder)), unidadDe(folder));
    return withSeparator(folder);
}

void setAeatFolder(const QString &folder)
{
    overriddenAeatFolder = folder;
}

QString userDataFolderName()
{
    const QString folder = overriddenUserDataFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : overriddenUserDataFolder;
    // Without this check, withSeparator would turn an empty location into a lone separator.
    return folder.isEmpty() ? QString() : withSeparator(folder);
}

QString userDataFolder()
{
    const QString folder = userDataFolderName();
    // An empty name, meaning the system has no such place, throws as well.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw PlaceError(QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(folder)));
    return withSeparator(folder);
}

void setUserDataFolder(const QString &folder)
{
    overriddenUserDataFolder = folder;
}

QString fileInFolder(const QString &Folder, const QString &Name)
{
    // Any ".." is refused, even inside a name such as "a..b".
    const bool unsafe = Name.isEmpty() || Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\'))
                        || Name.contains(QLatin1Char(':')) || Name.contains(QLatin1String(".."));
    // cleanPath drops trailing separators and "." parts, so the folder can be compared with the
    // absolutePath of the joined path.
    const QString folder = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + Name);
    // The second test catches names the first one lets through. For example, Name "." cleans
    // "/f/." to "/f", whose parent "/" is not "/f", so it is refused.
    if (unsafe || QFileInfo(path).absolutePath() != folder)
        throw PlaceError(QStringLiteral("El nombre de fichero \"%1\" no es válido en la carpeta %2")
                             .arg(Name, QDir::toNativeSeparators(folder)));
    return QDir::toNativeSeparators(path);
}

} // namespace places
