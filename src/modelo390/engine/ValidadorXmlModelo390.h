#pragma once

#include "modelo390/engine/DestinosFicheroXml.h"

#include <QString>

// The hand-off of an edited XML filing file to the agency's validator.

// The validator: the installation setting "ValidadorModelo390" of the
// program's key, else "miiva11.bat" in the program folder's
// "Mod_Oficiales/Modelo390".
QString RutaValidadorModelo390();

// Saves Texto as the main file (ISO-8859-1, each line break as CR LF,
// replacing the file whole), starts the validator with "/E:" and the file's
// path in the validator's folder without waiting for it, and copies the file
// over the agency's copy. The notice to show: the file written, or the copy's
// failure, and the validator that could not be started. ErrorModelo390 (a
// text that is not one well-formed XML document, a character the file cannot
// hold) or ErrorFicheroAgencia when the text cannot be saved; nothing is
// written, started or copied then.
QString GuardarYValidarXml(const QString &Texto, const DestinosFicheroXml &Destinos, const QString &Validador);
