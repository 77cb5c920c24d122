#include "modelo390/engine/FicheroXmlModelo390_2011.h"

#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/FicheroModelo390.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"

namespace {

const QString Ejercicio = QStringLiteral("2011");
const QString FinLinea = QStringLiteral("\r\n");

} // namespace

ContenidoXmlModelo390_2011 PrepararFicherosXmlModelo390_2011(const ds::RecordValues &Registro, const QString &TipoEmpresa,
                                                       const PoderesModelo390_2011 &Poderes)
{
    const ds::RecordValues fichero = ImportesFicheroModelo390_2011(Registro);
    const QByteArray completo = VolcadoXmlModelo390_2011(fichero);
    // Every line ends with CR LF, so the last of the list is empty, as the
    // filter expects.
    const QStringList lineas = QString::fromLatin1(completo).split(FinLinea);
    const QStringList filtradas = FiltrarXmlModelo390_2011(lineas, fichero, TipoEmpresa, Poderes);
    return {completo, TextoIso88591(filtradas.join(FinLinea), QStringLiteral("El fichero de la declaración"))};
}

DestinosFicheroXml GenerarficheroXMLModelo390_2011(const ds::RecordValues &Registro, const QString &TipoEmpresa,
                                                   const PoderesModelo390_2011 &Poderes, const QString &Nif)
{
    ComprobarNombreFicheroModelo390(Nif, Ejercicio);
    const DestinosFicheroXml destinos =
        DestinosXml(QStringLiteral("Mod_Oficiales/Modelo390"),
                    QStringLiteral("MOD390_") + Nif + QLatin1Char('_') + Ejercicio + QStringLiteral(".xml"));
    const ContenidoXmlModelo390_2011 contenido = PrepararFicherosXmlModelo390_2011(Registro, TipoEmpresa, Poderes);
    EscribirFicherosXml(destinos, contenido.Principal, contenido.Copia);
    return destinos;
}
