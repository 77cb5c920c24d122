#pragma once

#include <QString>

#include <stdexcept>

namespace ds {

// An error of the dataset framework: a missing field, a value that does not
// convert, an operation the dataset's state does not allow. what() is the
// text shown to the user, prefixed with the dataset's name when it has one
// ("tEmpresas: Field 'X' not found"), as the program's messages expect.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString &message);

    // The error that an error handler's Abort answer raises: the operation
    // ends without a message of its own.
    static DataSetError aborted();
    bool isAbort() const { return m_abort; }

private:
    DataSetError(const QString &message, bool abort);

    bool m_abort = false;
};

} // namespace ds
