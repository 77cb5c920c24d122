/*
 * Builds the log as Latin-1 bytes with CRLF after each line and hands them to writeBesideProgram,
 * which chooses the folder; its path and per-folder errors are returned as they are.
 */
#include "app/LogActualizacion.h"

#include "platform/system/BesideProgram.h"
#include "platform/system/ReplacementFile.h"

#include <QByteArray>

LogGuardado GuardarLogActualizacion(const QString &Fichero, const QStringList &Lineas)
{
    QByteArray contenido;
    for (const QString &linea : Lineas)
        contenido += (linea + QStringLiteral("\r\n")).toLatin1();

    const places::WrittenBesideProgram escrito = places::writeBesideProgram(
        Fichero, [&](const QString &Ruta) { ReplacementFile::replace(Ruta, contenido); });
    return LogGuardado{escrito.path, escrito.errors};
}
