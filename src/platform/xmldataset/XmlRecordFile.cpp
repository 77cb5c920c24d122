/*
 * Reads and writes record files as raw bytes decoded as Latin-1, rewriting long element names to
 * short ones only in memory before parsing. Read and write failures both come out as
 * XmlRecordError naming the file by its native path.
 */
#include "platform/xmldataset/XmlRecordFile.h"

#include "platform/system/ReplacementFile.h"
#include "platform/xmldataset/XmlRecordError.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QDir>
#include <QFile>

namespace xmlds {
namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A failed open and an error during the read give the same message, with the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        throw XmlRecordError(
            QStringLiteral("No se puede leer el fichero %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw XmlRecordError(
            QStringLiteral("No se puede leer el fichero %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

} // namespace

ds::RecordValues readXmlRecordFile(const XmlRecordLayout &layout, const QString &path)
{
    const QString text = QString::fromLatin1(readBytes(path));
    return readXmlRecord(layout, layout.toShortNames(text), QDir::toNativeSeparators(path));
}

void writeXmlRecordFile(const QString &path, const QByteArray &bytes)
{
    try {
        ReplacementFile file(path, bytes);
        file.commit();
    } catch (const FileWriteError &e) {
        throw XmlRecordError(QString::fromStdString(e.what()));
    }
}

OpenedXmlRecord openXmlRecordFile(const XmlRecordLayout &layout, const QString &path, const QString &templatePath)
{
    if (QFile::exists(path))
        return {readXmlRecordFile(layout, path), false};
    if (QFile::exists(templatePath)) {
        const QByteArray bytes = readBytes(templatePath);
        // The template is parsed only to check it and the result is dropped, so one that does not
        // read throws before anything is copied; the bytes copied are the original ones, not the
        // short-named text.
        readXmlRecord(layout, layout.toShortNames(QString::fromLatin1(bytes)), QDir::toNativeSeparators(templatePath));
        writeXmlRecordFile(path, bytes);
    }
    return {std::nullopt, true};
}

} // namespace xmlds
