#pragma once

#include <QString>

// A lock on a file beside the one it guards, held while the object lives.
// The system's lock goes with the process, so a program that ended leaves
// none behind, and the empty file needs no space on the disk: a full disk
// is told by the file being written, not taken for another program.
class LockFile {
public:
    explicit LockFile(const QString &path);
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Takes the lock, waiting up to timeoutMs while another process holds
    // it; false when it still does. FileWriteError (the system's reason)
    // when the file cannot be made or locked.
    bool lock(int timeoutMs);

private:
    QString m_path;
    int m_descriptor = -1;
};
