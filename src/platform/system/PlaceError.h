#pragma once

#include <QString>

#include <stdexcept>

// A folder or file name the program cannot use: the folder cannot be
// created, or a name built from data would leave its folder.
class PlaceError : public std::runtime_error {
public:
    explicit PlaceError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
