#include "modelo390/engine/DestinosFicheroXml.h"

#include "platform/system/FicheroAgencia.h"
#include "platform/system/Places.h"

#include <QFile>

#include <exception>

DestinosFicheroXml DestinosXml(const QString &Carpeta, const QString &Nombre)
{
    return {places::fileInFolder(places::programFolder() + Carpeta, Nombre),
            places::fileInFolder(places::aeatFolder(), Nombre)};
}

QString CopiarFicheroXml(const QString &Origen, const QString &Destino)
{
    QFile origen(Origen);
    if (!origen.open(QIODevice::ReadOnly))
        return QStringLiteral("no se puede leer %1: %2").arg(Origen, origen.errorString());
    const QByteArray bytes = origen.readAll();
    if (origen.error() != QFileDevice::NoError)
        return QStringLiteral("no se puede leer %1: %2").arg(Origen, origen.errorString());
    try {
        FicheroAgencia copia(Destino, bytes);
        copia.Confirmar();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
