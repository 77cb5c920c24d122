#include "platform/system/FicheroAgencia.h"

#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/Windows1252.h"

#include <QSaveFile>

namespace {

ErrorFicheroAgencia errorGrabacion(const QSaveFile &Fichero, const QString &Ruta)
{
    return ErrorFicheroAgencia(QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                   .arg(int(Fichero.error()))
                                   .arg(Ruta, Fichero.errorString()));
}

} // namespace

FicheroAgencia::FicheroAgencia(const QString &Ruta, const QString &Contenido)
    : m_ruta(Ruta), m_fichero(std::make_unique<QSaveFile>(Ruta))
{
    QChar fuera;
    const std::optional<QByteArray> bytes = windows1252::encode(Contenido, &fuera);
    if (!bytes)
        throw ErrorFicheroAgencia(QStringLiteral("El carácter \"%1\" no se puede escribir en el fichero %2")
                                      .arg(QString(fuera), Ruta));
    if (!m_fichero->open(QIODevice::WriteOnly) || m_fichero->write(*bytes) != bytes->size())
        throw errorGrabacion(*m_fichero, Ruta);
}

FicheroAgencia::~FicheroAgencia() = default;
FicheroAgencia::FicheroAgencia(FicheroAgencia &&) noexcept = default;
FicheroAgencia &FicheroAgencia::operator=(FicheroAgencia &&) noexcept = default;

void FicheroAgencia::Confirmar()
{
    if (!m_fichero->commit())
        throw errorGrabacion(*m_fichero, m_ruta);
}
