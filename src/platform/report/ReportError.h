#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A template that cannot be read or run, or a report file that cannot be
// written: the text says what and where, in the user's words.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message);
};

} // namespace report
