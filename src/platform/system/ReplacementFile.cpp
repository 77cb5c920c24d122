/*
 * Writes a file by way of a temporary sibling. The constructor creates a new, randomly named
 * temporary file, writes it whole, syncs it and closes it; commit renames it over the target and
 * then syncs the folder. Any failure removes the temporary file and throws FileWriteError with a
 * nonzero system code. File-scope state holds the test hooks shared by every instance. The
 * leftover functions find temporary files by matching the same naming pattern.
 */
#include "platform/system/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Nonzero makes every write in the constructor fail with this errno, whatever the content.
int failingWrites = 0;
std::function<void(const QString &)> afterWrite;
std::function<void(const QString &)> afterCommit;

const QString temporarySuffix = QStringLiteral(".tmp");

QString randomLetters()
{
    // The array's terminating NUL is excluded, so bounded picks among 36 characters (indices 0 to
    // 35).
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return text;
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

FileWriteError writeError(int code, const QString &path)
{
    return FileWriteError::forFile(code, path);
}

// Makes what was written to the open file reach the disk.
bool syncToDisk(QFile &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// Makes a name given in the folder reach the disk; a best effort, the file
// itself is already whole.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

int lastError()
{
    // Qt may fail without setting errno. errno is therefore cleared before each checked call, and
    // EIO stands in when it stays 0, so every error carries a nonzero code.
    return errno != 0 ? errno : EIO;
}

} // namespace

FileWriteError FileWriteError::forFile(int code, const QString &path)
{
    return FileWriteError(code, QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                    .arg(code)
                                    .arg(QDir::toNativeSeparators(path), systemText(code)));
}

ReplacementFile::ReplacementFile(const QString &path, const QByteArray &content) : m_path(path)
{
    QFile file;
    // NewOnly refuses an existing name. EEXIST draws new letters, for 11 attempts in all (attempt
    // 0 to 10). Any other error throws at once.
    for (int attempt = 0;; ++attempt) {
        m_temporaryPath = path + QLatin1Char('.') + randomLetters() + temporarySuffix;
        file.setFileName(m_temporaryPath);
        errno = 0;
        // Unbuffered sends each write straight to the file, so a failure shows on the call that
        // caused it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const int code = lastError();
        if (code != EEXIST || attempt >= 10) {
            m_temporaryPath.clear();
            throw writeError(code, path);
        }
    }
    try {
        qint64 written = 0;
        // Writes may be partial, so the loop goes on until all bytes are written. A result of 0
        // counts as a failure, which keeps the loop from spinning. Empty content skips the loop
        // and leaves an empty, synced file.
        while (written < content.size()) {
            errno = 0;
            qint64 n;
            if (failingWrites != 0) {
                errno = failingWrites;
                n = -1;
            } else {
                n = file.write(content.constData() + written, content.size() - written);
            }
            if (n <= 0)
                throw writeError(lastError(), path);
            written += n;
        }
        errno = 0;
        // The data must be on disk before commit renames the file, or a crash could leave the
        // target name on an incomplete file.
        if (!syncToDisk(file))
            throw writeError(lastError(), path);
        errno = 0;
        file.close();
        // Errors from closing are only reported through error().
        if (file.error() != QFileDevice::NoError)
            throw writeError(lastError(), path);
    } catch (...) {
        file.close();
        // Removes the temporary file, so a failed constructor leaves nothing in the folder.
        discard();
        throw;
    }
    if (afterWrite) {
        // A copy: the call may set another one.
        const std::function<void(const QString &)> call = afterWrite;
        call(m_temporaryPath);
    }
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

// Emptying other's temporary path keeps its destructor from removing the file that this object now
// owns.
ReplacementFile::ReplacementFile(ReplacementFile &&other) noexcept
    : m_path(std::move(other.m_path)), m_temporaryPath(std::exchange(other.m_temporaryPath, QString()))
{
}

ReplacementFile &ReplacementFile::operator=(ReplacementFile &&other) noexcept
{
    if (this != &other) {
        // Drops this object's own unnamed temporary file before taking over other's.
        discard();
        m_path = std::move(other.m_path);
        m_temporaryPath = std::exchange(other.m_temporaryPath, QString());
    }
    return *this;
}

void ReplacementFile::discard() noexcept
{
    // The result of remove is ignored so that discard can stay noexcept.
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
    m_temporaryPath.clear();
}

void ReplacementFile::keepExistingPermissions()
{
    const QFileInfo existing(m_path);
    if (existing.isFile() && !m_temporaryPath.isEmpty())
        QFile::setPermissions(m_temporaryPath, existing.permissions());
}

void ReplacementFile::commit()
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target. The error_code overload lets a failure
    // become a FileWriteError instead of a filesystem_error.
    std::filesystem::rename(QFile::encodeName(m_temporaryPath).toStdString(),
                            QFile::encodeName(m_path).toStdString(), error);
    if (error) {
        discard();
        throw writeError(error.value() != 0 ? error.value() : EIO, m_path);
    }
    // After the rename the temporary name no longer exists. Clearing it keeps the destructor from
    // removing the file that now has the target's name.
    m_temporaryPath.clear();
    // Runs after the rename so that the new name itself reaches the disk.
    syncFolder(QFileInfo(m_path).absolutePath());
    if (afterCommit) {
        const std::function<void(const QString &)> call = afterCommit;
        call(m_path);
    }
}

void ReplacementFile::replace(const QString &path, const QByteArray &content)
{
    ReplacementFile file(path, content);
    // Permissions go on the temporary file before the rename, so the named file already has them
    // when it appears.
    file.keepExistingPermissions();
    file.commit();
}

namespace {

// The names of path's temporary files in its folder.
QStringList leftovers(const QString &path)
{
    const QFileInfo target(path);
    // For "/d/datos.xml" this matches "datos.xml.ab12cd.tmp" but not "datos.xml.AB12CD.tmp" or
    // "datos.xml.tmp". Escaping keeps the dots in the name literal.
    const QRegularExpression leftover(QStringLiteral("^") + QRegularExpression::escape(target.fileName())
                                      + QStringLiteral("\\.[a-z0-9]{6}") + QRegularExpression::escape(temporarySuffix)
                                      + QStringLiteral("$"));
    QStringList names;
    // QDir::Hidden also lists names that start with a dot on Unix.
    for (const QString &name : target.absoluteDir().entryList(QDir::Files | QDir::Hidden))
        if (leftover.match(name).hasMatch())
            names << name;
    return names;
}

} // namespace

void ReplacementFile::removeLeftovers(const QString &path, const QString &except)
{
    QDir folder = QFileInfo(path).absoluteDir();
    // except is compared by file name alone; its folder is ignored.
    const QString kept = except.isEmpty() ? QString() : QFileInfo(except).fileName();
    for (const QString &name : leftovers(path))
        if (name != kept)
            folder.remove(name);
}

bool ReplacementFile::hasLeftovers(const QString &path)
{
    return !leftovers(path).isEmpty();
}

QStringList ReplacementFile::leftoverPaths(const QString &path)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    QStringList paths;
    for (const QString &name : leftovers(path))
        paths << folder.filePath(name);
    return paths;
}

void ReplacementFile::setWriteFailureForTests(int errorCode)
{
    failingWrites = errorCode;
}

int ReplacementFile::writeFailureForTests()
{
    return failingWrites;
}

void ReplacementFile::setAfterWriteForTests(std::function<void(const QString &)> call)
{
    afterWrite = std::move(call);
}

void ReplacementFile::setAfterCommitForTests(std::function<void(const QString &)> call)
{
    afterCommit = std::move(call);
}
