#pragma once

#include <QString>

#include <memory>

class QSaveFile;

// A filing file for the tax agency written whole into a temporary file of
// its folder; it takes its name (replacing an older file) only when
// confirmed, and is discarded otherwise. The text goes out in the ANSI code
// page (Windows-1252) with no line break added.
class FicheroAgencia {
public:
    // ErrorFicheroAgencia when the text holds a character outside the code page
    // or the temporary file cannot be created or written.
    FicheroAgencia(const QString &Ruta, const QString &Contenido);
    ~FicheroAgencia();
    FicheroAgencia(FicheroAgencia &&) noexcept;
    FicheroAgencia &operator=(FicheroAgencia &&) noexcept;

    // Gives the file its name; ErrorFicheroAgencia when it cannot.
    void Confirmar();
    const QString &Ruta() const { return m_ruta; }

private:
    QString m_ruta;
    std::unique_ptr<QSaveFile> m_fichero;
};
