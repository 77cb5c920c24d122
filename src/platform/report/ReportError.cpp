/*
 * Builds a runtime_error holding the UTF-8 message and the template line.
 */
#include "platform/report/ReportError.h"

namespace report {

ReportError::ReportError(const QString &message, int line) : std::runtime_error(message.toStdString()), m_line(line) {}

} // namespace report
