#include "platform/report/ReportFile.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QSaveFile>

namespace report {

namespace {

ReportError writeError(const QString &fileName, const QString &why)
{
    return ReportError(QStringLiteral("No se puede escribir el fichero %1: %2").arg(QDir::toNativeSeparators(fileName), why));
}

} // namespace

void writeReportFile(const QString &fileName, const std::function<void(QIODevice &)> &write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(fileName, file.errorString());
    write(file);
    if (!file.commit())
        throw writeError(fileName, file.errorString());
}

void writeReportFile(const QString &fileName, const QByteArray &contents)
{
    writeReportFile(fileName, [&](QIODevice &device) {
        if (device.write(contents) != contents.size())
            throw writeError(fileName, device.errorString());
    });
}

} // namespace report
