#pragma once

#include <QByteArray>
#include <QString>

namespace report {

struct PreparedReport;

// The writers behind exportReport. The text ones give UTF-8 with CR LF.
QByteArray htmlText(const PreparedReport &report);
QByteArray plainText(const PreparedReport &report);
QByteArray csvText(const PreparedReport &report);
QByteArray rtfText(const PreparedReport &report);
// An .xlsx workbook at that path, whole or not at all, numbers and dates as
// such; ReportError when it cannot be written.
void writeWorkbook(const PreparedReport &report, const QString &path);

} // namespace report
