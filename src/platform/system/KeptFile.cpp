#include "platform/system/KeptFile.h"

#include "platform/system/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

QString linkPathOf(const QString &path)
{
    return path + QStringLiteral(".anterior");
}

} // namespace

KeptFile::KeptFile(const QString &path) : m_path(path)
{
    m_existed = QFileInfo(path).isFile();
    if (!m_existed)
        return;
    const QString link = linkPathOf(path);
    const QByteArray linkName = QFile::encodeName(link);
    // One an ended run left holds an older file still.
    removeLeftover(path);
    if (::link(QFile::encodeName(path).constData(), linkName.constData()) == 0) {
        m_linkPath = link;
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileWriteError(EIO, QStringLiteral("No se puede leer el fichero %1: %2").arg(path, file.errorString()));
    m_bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileWriteError(EIO, QStringLiteral("No se puede leer el fichero %1: %2").arg(path, file.errorString()));
}

KeptFile::~KeptFile()
{
    if (!m_linkPath.isEmpty())
        ::unlink(QFile::encodeName(m_linkPath).constData());
}

void KeptFile::removeLeftover(const QString &path)
{
    ::unlink(QFile::encodeName(linkPathOf(path)).constData());
}

QString KeptFile::leftoverPath(const QString &path)
{
    return linkPathOf(path);
}

void KeptFile::restore()
{
    const QByteArray name = QFile::encodeName(m_path);
    if (!m_existed) {
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            throw FileWriteError::forFile(errno, m_path);
        return;
    }
    if (m_bytes) {
        ReplacementFile::replace(m_path, *m_bytes);
        return;
    }
    if (std::rename(QFile::encodeName(m_linkPath).constData(), name.constData()) != 0)
        throw FileWriteError::forFile(errno, m_path);
    m_linkPath.clear();
}
