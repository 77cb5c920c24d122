/*
 * Keeps an earlier file so that a failed set of replacements can be undone: a hard link
 * "<path>.anterior" when link() succeeds, otherwise its bytes in memory. commitTogether checks the
 * owner write bit of every existing target and keeps each one. It commits the replacements in
 * order, then unlinks the removed paths, counting each step. On a FileWriteError it restores the
 * counted ones newest first and names any it could not.
 */
#include "platform/system/KeptFile.h"

#include "platform/system/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

QString linkPathOf(const QString &path)
{
    return path + QStringLiteral(".anterior");
}

} // namespace

KeptFile::KeptFile(const QString &path) : m_path(path)
{
    // A path that is not a regular file is kept as absent, and restore() then unlinks whatever is
    // there.
    m_existed = QFileInfo(path).isFile();
    if (!m_existed)
        return;
    const QString link = linkPathOf(path);
    const QByteArray linkName = QFile::encodeName(link);
    // One an ended run left holds an older file still.
    removeLeftover(path);
    // Any failure of link() falls back to reading the bytes.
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
    // After restore() or leave(), m_linkPath is empty and nothing is unlinked.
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
        // ENOENT counts as done: there is nothing under the name to remove.
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            throw FileWriteError::forFile(errno, m_path);
        return;
    }
    if (m_bytes) {
        ReplacementFile::replace(m_path, *m_bytes);
        return;
    }
    // rename() over the new file puts the kept one back in one step and consumes the link, hence
    // the clear.
    if (std::rename(QFile::encodeName(m_linkPath).constData(), name.constData()) != 0)
        throw FileWriteError::forFile(errno, m_path);
    m_linkPath.clear();
}

QString KeptFile::leave()
{
    // Clearing the path stops the destructor from unlinking what may be the only name left for the
    // earlier content.
    return std::exchange(m_linkPath, QString());
}

void commitTogether(std::vector<ReplacementFile> &files, const QStringList &removed)
{
    QStringList targets;
    for (const ReplacementFile &f : files)
        targets << f.path();
    targets << removed;
    // A file the user marked read-only is not replaced, nor removed, by a
    // set: refused before any file of it moves.
    for (const QString &path : targets) {
        const QFileInfo existing(path);
        if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
            throw FileWriteError::forFile(EACCES, path);
    }
    std::vector<std::unique_ptr<KeptFile>> kept;
    for (const QString &path : targets)
        kept.push_back(std::make_unique<KeptFile>(path));
    // done indexes kept: the first files.size() entries are the files, and the removed paths
    // follow, so it counts both.
    size_t done = 0;
    try {
        for (; done < files.size(); ++done)
            files[done].commit();
        for (const QString &path : removed) {
            if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
                throw FileWriteError::forFile(errno, path);
            ++done;
        }
    } catch (const FileWriteError &e) {
        // Every file already placed or removed gets its earlier one back.
        QStringList notRestored;
        // Walks from done - 1 down to 0, restoring only the entries counted as moved, newest
        // first.
        for (size_t i = done; i-- > 0;) {
            try {
                kept[i]->restore();
            } catch (const std::exception &r) {
                const QString where = kept[i]->leave();
                notRestored << (where.isEmpty()
                                    ? QStringLiteral("%1 no se ha podido dejar como estaba: %2")
                                          .arg(QDir::toNativeSeparators(kept[i]->path()), QString::fromUtf8(r.what()))
                                    : QStringLiteral("%1 ha quedado con el contenido nuevo; el anterior está en %2")
                                          .arg(QDir::toNativeSeparators(kept[i]->path()),
                                               QDir::toNativeSeparators(where)));
            }
        }
        // When all came back, the first error is rethrown unchanged. Otherwise its code is kept
        // and the unrestored files are appended.
        if (notRestored.isEmpty())
            throw;
        throw FileWriteError(e.code(), QString::fromUtf8(e.what()) + QStringLiteral("\r\n")
                                           + notRestored.join(QStringLiteral("\r\n")));
    }
}
