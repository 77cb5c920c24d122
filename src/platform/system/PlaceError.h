#pragma once

#include <QString>

#include <stdexcept>

// A folder or file name the program cannot use: the folder cannot be
// created, or a name built from data would leave its folder.
class PlaceError : public std::runtime_error {
public:
    explicit PlaceError(const QString &message) : std::runtime_error(message.toStdString()) {}

    // A folder that could not be created on Unidad: the drive (Windows) or
    // the folder that was to hold it.
    static PlaceError carpetaNoCreada(const QString &message, const QString &Unidad)
    {
        PlaceError e(message);
        e.m_unidad = Unidad;
        return e;
    }
    bool esCarpetaNoCreada() const { return !m_unidad.isEmpty(); }
    const QString &unidad() const { return m_unidad; }

private:
    QString m_unidad;
};
