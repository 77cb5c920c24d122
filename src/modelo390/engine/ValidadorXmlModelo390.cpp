#include "modelo390/engine/ValidadorXmlModelo390.h"

#include "app/Varios.h"
#include "modelo390/engine/DocumentoXml.h"
#include "platform/system/FicheroAgencia.h"
#include "platform/system/DetachedProgram.h"
#include "platform/system/Places.h"

#include <QDir>
#include <QFileInfo>

QString RutaValidadorModelo390()
{
    const QString ajuste =
        LeerClaveRegistroWindows(ClaveRegistroPrograma, QStringLiteral("ValidadorModelo390")).toString();
    if (!ajuste.isEmpty())
        return ajuste;
    return QDir::toNativeSeparators(places::programFolder() + QStringLiteral("Mod_Oficiales/Modelo390/miiva11.bat"));
}

QString GuardarYValidarXml(const QString &Texto, const DestinosFicheroXml &Destinos, const QString &Validador)
{
    QString texto = Texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    FicheroAgencia fichero(Destinos.Principal, TextoIso88591(texto, QStringLiteral("El texto del fichero XML")));
    fichero.Confirmar();

    const QString salto = QStringLiteral("\t\n\t\n");
    QString aviso;
    QString motivo;
    if (!QFileInfo(Validador).isFile())
        motivo = QStringLiteral("no existe el fichero");
    else if (!programs::startDetached(Validador, {QStringLiteral("/E:") + Destinos.Principal},
                                      QFileInfo(Validador).absolutePath()))
        motivo = QStringLiteral("el programa no arranca");
    if (!motivo.isEmpty())
        aviso += salto + QStringLiteral("No se ha podido iniciar el validador %1: %2").arg(Validador, motivo);

    const QString fallo = CopiarFicheroXml(Destinos.Principal, Destinos.Copia);
    if (fallo.isEmpty())
        return salto + QStringLiteral("Proceso de Exportación finalizado") + salto + QStringLiteral("Fichero guardado en: ")
               + Destinos.Copia + aviso;
    return salto + QStringLiteral("Proceso de Exportación finalizado") + salto + QStringLiteral("Fichero guardado en: ")
           + Destinos.Principal + salto + QStringLiteral("No se ha podido copiar en %1: %2").arg(Destinos.Copia, fallo)
           + aviso;
}
