#include "platform/system/LockFile.h"

#include "platform/system/ReplacementFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

LockFile::LockFile(const QString &path) : m_path(path)
{
}

LockFile::~LockFile()
{
    if (m_descriptor >= 0) {
        // Removed while still held: a process waiting on it finds it gone
        // and makes a new one.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_descriptor);
    }
}

bool LockFile::lock(int timeoutMs)
{
    const QByteArray name = QFile::encodeName(m_path);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw FileWriteError::forFile(errno, m_path);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The one that held it may have removed it meanwhile: a lock on
            // a removed file guards nothing.
            struct stat held {};
            struct stat named {};
            if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino) {
                m_descriptor = fd;
                return true;
            }
            ::close(fd);
            continue;
        }
        const int code = errno;
        ::close(fd);
        if (code != EWOULDBLOCK && code != EINTR)
            throw FileWriteError::forFile(code, m_path);
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
}
