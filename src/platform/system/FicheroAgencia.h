#pragma once

#include "platform/system/ReplacementFile.h"

#include <QString>

// A filing file for the tax agency. The constructor writes it whole into a
// temporary file of its folder, flushed to the disk, every error checked; it
// takes its name (replacing an older file) only when confirmed, and is
// discarded otherwise. Temporary files of the same name that an ended run
// left behind are removed once this one is whole: the caller writes while
// it holds the return, so no other run is writing them. The text goes out in the ANSI
// code page (Windows-1252) with no line break added.
class FicheroAgencia {
public:
    // ErrorFicheroAgencia when the text holds a character outside the code
    // page or the temporary file cannot be created or written whole.
    FicheroAgencia(const QString &Ruta, const QString &Contenido);
    // The bytes as they are (a text already encoded by its format).
    FicheroAgencia(const QString &Ruta, const QByteArray &Bytes);

    // Gives the file its name; ErrorFicheroAgencia when it cannot.
    void Confirmar();
    const QString &Ruta() const { return m_fichero.path(); }

private:
    ReplacementFile m_fichero;
};
