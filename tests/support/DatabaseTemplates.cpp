#include "support/DatabaseTemplates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace {

QString templateFile(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + key + QStringLiteral(".fdb");
}

QString keptDataFile(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + key + QStringLiteral(".data");
}

// A program built again has new templates; the older builds' go.
void removeOtherBuilds(const QString &folder)
{
    const QDir parent = QFileInfo(folder).dir();
    const QString current = QFileInfo(folder).fileName();
    for (const QString &build : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (build != current)
            QDir(parent.filePath(build)).removeRecursively();
    }
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QSaveFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Copies the template to path and reads what was kept with it; false when
// either is not there.
bool copyExisting(const QString &folder, const QString &key, const QString &path, QByteArray &kept)
{
    QFile data(keptDataFile(folder, key));
    if (!QFileInfo::exists(templateFile(folder, key)) || !data.open(QIODevice::ReadOnly))
        return false;
    kept = data.readAll();
    return QFile::copy(templateFile(folder, key), path);
}

// Keeps the database just made at path as the template of key: written under
// a name of its own and renamed, so that a template is there whole or not at
// all. A template that cannot be kept is made again next time.
void keep(const QString &folder, const QString &key, const QString &path, const QByteArray &kept)
{
    const QString partial = templateFile(folder, key) + QStringLiteral(".part");
    QFile::remove(partial);
    if (QFile::copy(path, partial) && writeFile(keptDataFile(folder, key), kept)
        && QFile::rename(partial, templateFile(folder, key)))
        return;
    QFile::remove(partial);
}

} // namespace

QString DatabaseTemplates::folder()
{
    if (!QCoreApplication::instance())
        return {};
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString build = QString::number(program.lastModified().toMSecsSinceEpoch(), 16) + QLatin1Char('-')
                          + QString::number(program.size(), 16);
    return program.absolutePath() + QLatin1Char('/') + program.fileName() + QStringLiteral("_templates/") + build;
}

QByteArray DatabaseTemplates::copy(const QString &key, const QString &path, const Make &make)
{
    const QString templates = folder();
    QByteArray kept;
    if (templates.isEmpty() || !QDir().mkpath(templates))
        return make(path);
    if (copyExisting(templates, key, path, kept))
        return kept;

    // Only the holder of a dead process's lock is stale, however long a
    // template takes to make.
    QLockFile lock(templates + QLatin1Char('/') + key + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return make(path);
    if (copyExisting(templates, key, path, kept))
        return kept;
    QFile::remove(path);
    kept = make(path);
    removeOtherBuilds(templates);
    keep(templates, key, path, kept);
    return kept;
}
