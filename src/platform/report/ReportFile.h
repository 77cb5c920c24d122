#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace report {

// Writes a report file whole or not at all: into a temporary file in the
// same folder, flushed to the disk and renamed over the target once complete
// (ReplacementFile). ReportError naming the file and the system's reason
// when it cannot be written; no file is then left behind.
void writeReportFile(const QString &fileName, const QByteArray &contents);
void writeReportFile(const QString &fileName, const std::function<void(QIODevice &)> &write);

// Reads a template document from a file: every way a document comes into a
// template from outside passes here. ReportError naming the file and why
// when it cannot be read or is not a template of this program that loads
// (another engine's document, a damaged or cut one).
QByteArray readTemplateFile(const QString &fileName);

} // namespace report
