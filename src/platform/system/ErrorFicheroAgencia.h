#pragma once

#include <QString>

#include <stdexcept>

// A filing file for the tax agency that cannot be written: a character
// outside its code page, or a temporary file that cannot be created, written
// or given its name.
class ErrorFicheroAgencia : public std::runtime_error {
public:
    explicit ErrorFicheroAgencia(const QString &message) : std::runtime_error(message.toStdString()) {}
};
