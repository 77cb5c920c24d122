/*
 * Encodes text to Windows-1252, or takes bytes as given, and writes them through a
 * ReplacementFile. Every FileWriteError from writing or committing becomes an ErrorFicheroAgencia,
 * so callers catch one type. The text constructor encodes, then delegates to the bytes
 * constructor.
 */
#include "platform/system/FicheroAgencia.h"

#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/Windows1252.h"

namespace {

QByteArray ansi(const QString &Ruta, const QString &Contenido)
{
    QChar fuera;
    // fuera receives a character the code page lacks, and the message names it.
    const std::optional<QByteArray> bytes = windows1252::encode(Contenido, &fuera);
    if (!bytes)
        throw ErrorFicheroAgencia(QStringLiteral("El carácter \"%1\" no se puede escribir en el fichero %2")
                                      .arg(QString(fuera), Ruta));
    return *bytes;
}

ReplacementFile escribir(const QString &Ruta, const QByteArray &Bytes)
{
    try {
        // The file is created before the leftovers are removed, so its own temporary path can be
        // passed to be spared.
        ReplacementFile fichero(Ruta, Bytes);
        // What an ended run left goes once this file is whole: until then it
        // tells that a confirmation did not finish writing.
        ReplacementFile::removeLeftovers(Ruta, fichero.temporaryPath());
        return fichero;
    } catch (const FileWriteError &e) {
        throw ErrorFicheroAgencia(QString::fromUtf8(e.what()));
    }
}

} // namespace

FicheroAgencia::FicheroAgencia(const QString &Ruta, const QString &Contenido)
    : FicheroAgencia(Ruta, ansi(Ruta, Contenido))
{
}

FicheroAgencia::FicheroAgencia(const QString &Ruta, const QByteArray &Bytes) : m_fichero(escribir(Ruta, Bytes))
{
}

void FicheroAgencia::Confirmar()
{
    try {
        m_fichero.commit();
    } catch (const FileWriteError &e) {
        throw ErrorFicheroAgencia(QString::fromUtf8(e.what()));
    }
}
