#include "platform/report/ReportFile.h"

#include "platform/report/ReportError.h"
#include "platform/system/ReplacementFile.h"

#include <QBuffer>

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

} // namespace report
