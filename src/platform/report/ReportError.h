#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A template that cannot be read or run, or a report file that cannot be
// written: the text says what and where, in the user's words; line is the
// template source's line at fault (0 when none).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message, int line = 0);
    int line() const { return m_line; }

private:
    int m_line;
};

} // namespace report
