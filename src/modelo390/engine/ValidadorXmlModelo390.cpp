/*
 * Finds the validator and hands an edited XML filing text to it. GuardarYValidarXml first checks
 * the text is one well-formed document. It then makes its breaks CR LF, saves it as the main file
 * and starts the validator without waiting. Last, it copies the file to the agency's copy and
 * returns a notice naming the file written, any copy failure and any validator that could not
 * start.
 */
#include "modelo390/engine/ValidadorXmlModelo390.h"

#include "app/Varios.h"
#include "modelo390/engine/DocumentoXml.h"
#include "platform/system/FicheroAgencia.h"
#include "platform/system/DetachedProgram.h"
#include "platform/system/Places.h"

#include "modelo390/engine/ErrorModelo390.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// ErrorModelo390 unless Texto is one well-formed XML document.
void comprobarXml(const QString &Texto)
{
    QXmlStreamReader lector(Texto);
    bool raiz = false;
    // Reads to the end of the text or to the first error, noting whether any element started.
    while (!lector.atEnd()) {
        if (lector.readNext() == QXmlStreamReader::StartElement)
            raiz = true;
    }
    // An empty text, or one holding only a prolog or comments, has no element and is rejected.
    if (!lector.hasError() && raiz)
        return;
    const QString motivo = lector.hasError() ? QStringLiteral("línea %1, columna %2: %3")
                                                   .arg(lector.lineNumber())
                                                   .arg(lector.columnNumber())
                                                   .arg(lector.errorString())
                                             : QStringLiteral("no tiene ningún elemento");
    throw ErrorModelo390(QStringLiteral("El texto no es un documento XML bien formado (%1). No se ha guardado "
                                        "nada: los ficheros de la declaración siguen como estaban.")
                             .arg(motivo)
                             .toStdString());
}

} // namespace

QString RutaValidadorModelo390()
{
    // A non-empty setting wins and is not checked for existence here.
    const QString ajuste =
        LeerClaveRegistroWindows(ClaveRegistroPrograma, QStringLiteral("ValidadorModelo390")).toString();
    if (!ajuste.isEmpty())
        return ajuste;
    return QDir::toNativeSeparators(places::programFolder() + QStringLiteral("Mod_Oficiales/Modelo390/miiva11.bat"));
}

QString GuardarYValidarXml(const QString &Texto, const DestinosFicheroXml &Destinos, const QString &Validador)
{
    comprobarXml(Texto);
    QString texto = Texto;
    // CR LF is collapsed first so it does not become CR CR LF; "a\r\nb\nc" becomes "a\r\nb\r\nc".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    FicheroAgencia fichero(Destinos.Principal, TextoIso88591(texto, QStringLiteral("El texto del fichero XML")));
    // The validator is started and the copy made only after this returns.
    fichero.Confirmar();

    const QString salto = QStringLiteral("\t\n\t\n");
    QString aviso;
    QString motivo;
    // A missing or unstartable validator does not stop the copy; it is only added to the notice.
    if (!QFileInfo(Validador).isFile())
        motivo = QStringLiteral("no existe el fichero");
    else if (!programs::startDetached(Validador, {QStringLiteral("/E:") + Destinos.Principal},
                                      QFileInfo(Validador).absolutePath()))
        motivo = QStringLiteral("el programa no arranca");
    if (!motivo.isEmpty())
        aviso += salto + QStringLiteral("No se ha podido iniciar el validador %1: %2").arg(Validador, motivo);

    const QString fallo = CopiarFicheroXml(Destinos.Principal, Destinos.Copia);
    // An empty fallo means the copy succeeded and the notice names the copy; otherwise it names
    // the main file and the copy's failure.
    if (fallo.isEmpty())
        return salto + QStringLiteral("Proceso de Exportación finalizado") + salto + QStringLiteral("Fichero guardado en: ")
               + Destinos.Copia + aviso;
    return salto + QStringLiteral("Proceso de Exportación finalizado") + salto + QStringLiteral("Fichero guardado en: ")
           + Destinos.Principal + salto + QStringLiteral("No se ha podido copiar en %1: %2").arg(Destinos.Copia, fallo)
           + aviso;
}
