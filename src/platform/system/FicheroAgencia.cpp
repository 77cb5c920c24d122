#include "platform/system/FicheroAgencia.h"

#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/Windows1252.h"

namespace {

ReplacementFile escribir(const QString &Ruta, const QString &Contenido)
{
    QChar fuera;
    const std::optional<QByteArray> bytes = windows1252::encode(Contenido, &fuera);
    if (!bytes)
        throw ErrorFicheroAgencia(QStringLiteral("El carácter \"%1\" no se puede escribir en el fichero %2")
                                      .arg(QString(fuera), Ruta));
    try {
        ReplacementFile::removeLeftovers(Ruta);
        return ReplacementFile(Ruta, *bytes);
    } catch (const FileWriteError &e) {
        throw ErrorFicheroAgencia(QString::fromUtf8(e.what()));
    }
}

} // namespace

FicheroAgencia::FicheroAgencia(const QString &Ruta, const QString &Contenido) : m_fichero(escribir(Ruta, Contenido))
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
