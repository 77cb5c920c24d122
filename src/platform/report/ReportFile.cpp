#include "platform/report/ReportFile.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"
#include "platform/system/ReplacementFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace report {

void writeReportFile(const QString &fileName, const QByteArray &contents)
{
    // The same route as the filing files: a temporary file written whole and
    // flushed to the disk, then renamed; a failed write leaves no file and
    // tells the system's reason.
    try {
        ReplacementFile::replace(fileName, contents);
    } catch (const FileWriteError &e) {
        throw ReportError(QString::fromStdString(e.what()));
    }
}

void writeReportFile(const QString &fileName, const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    buffer.close();
    writeReportFile(fileName, buffer.data());
}

QByteArray readTemplateFile(const QString &fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("No se puede leer el fichero %1: %2").arg(name, file.errorString()));
    const QByteArray document = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("No se puede leer el fichero %1: %2").arg(name, file.errorString()));
    try {
        ReportTemplate::fromDocument(document);
    } catch (const ReportError &e) {
        throw ReportError(QStringLiteral("El fichero %1 no se puede cargar: %2").arg(name, QString::fromUtf8(e.what())));
    }
    return document;
}

} // namespace report
