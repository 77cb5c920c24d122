#pragma once

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

// A file that could not be written or given its name: the operating
// system's error code and a text naming the file.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(int code, const QString &message) : std::runtime_error(message.toStdString()), m_code(code) {}
    int code() const { return m_code; }

    // The text every file of the program gets when the system refuses to
    // write it: "Error <code> al grabar el fichero <path>: <the system's
    // reason>".
    static FileWriteError forFile(int code, const QString &path);

private:
    int m_code;
};

// A file that replaces the one of its name only once it is whole on disk.
// The constructor writes the content into a new temporary file of the same
// folder ("<name>.<six letters or digits>.tmp"), flushes it to the disk and
// closes it, checking every step; commit() then gives it its name in one
// step, replacing an older file. Until commit() the older file is untouched;
// a ReplacementFile destroyed without it removes its temporary file.
class ReplacementFile {
public:
    // FileWriteError when the temporary file cannot be created or written
    // whole (a full disk, a folder without rights); nothing is left behind.
    ReplacementFile(const QString &path, const QByteArray &content);
    ~ReplacementFile();
    ReplacementFile(ReplacementFile &&) noexcept;
    ReplacementFile &operator=(ReplacementFile &&) noexcept;

    // FileWriteError when the name cannot be given; the temporary file goes.
    void commit();
    // Writes content over path in one go, the new file keeping the
    // permissions of the one it replaces (a new file gets those of any new
    // file); FileWriteError as above.
    static void replace(const QString &path, const QByteArray &content);
    const QString &path() const { return m_path; }
    const QString &temporaryPath() const { return m_temporaryPath; }

    // Removes the temporary files of path that earlier runs left behind
    // (a process killed between writing and naming); the caller makes sure
    // no other one is being written.
    // except: one to keep (a temporary file just written).
    static void removeLeftovers(const QString &path, const QString &except = QString());
    // Whether such temporary files are there.
    static bool hasLeftovers(const QString &path);
    // Their paths.
    static QStringList leftoverPaths(const QString &path);

    // For tests: every write of content after the temporary file was opened
    // fails with this operating-system error code (ENOSPC for a full disk);
    // 0 writes again.
    static void setWriteFailureForTests(int errorCode);
    // The code set there (0 when writes are not made to fail), for writers
    // that do not go through this class.
    static int writeFailureForTests();
    // For tests: called with the temporary file's path each time one is
    // whole on disk, before it is named (a process killed there); an empty
    // function calls nothing.
    static void setAfterWriteForTests(std::function<void(const QString &temporaryPath)> call);
    // For tests: called with the file's path each time one has taken its
    // name (a process killed right after); an empty function calls nothing.
    static void setAfterCommitForTests(std::function<void(const QString &path)> call);

private:
    void discard() noexcept;
    // Gives the temporary file the permissions of the file it replaces, when
    // there is one.
    void keepExistingPermissions();

    QString m_path;
    QString m_temporaryPath;
};
