#pragma once

#include <QString>

#include <stdexcept>

namespace xmlds {

// A stored record that cannot be read or written: a file that is not the
// expected XML document, a value that is not of its field's kind, a file
// that cannot be renamed or replaced. what() is the Spanish text shown.
class XmlRecordError : public std::runtime_error {
public:
    explicit XmlRecordError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace xmlds
