#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace report {

// Writes a report file whole or not at all: into a temporary file in the
// same folder, renamed over the target once complete. ReportError naming the
// file when it cannot be written.
void writeReportFile(const QString &fileName, const QByteArray &contents);
void writeReportFile(const QString &fileName, const std::function<void(QIODevice &)> &write);

} // namespace report
