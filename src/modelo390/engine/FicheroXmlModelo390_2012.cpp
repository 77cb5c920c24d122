/*
 * Builds the 2012 layout's XML document, which serves both as the stored return and as the agency
 * filing, from the stored record and the window's control texts. FuenteRegistro2012 answers the
 * tree writer box by box. Boxes keyed to a control read the control hash, and every other box is
 * looked up by name in the record layout. ContenidoXmlModelo390_2012 writes the tree, and
 * GenerarficheroXMLModelo390_2012 writes the same bytes to both destinations.
 * FaltaCasillaModelo390_2012 asks the tree code why a box would be missing, using the same source
 * that writes the document.
 */
#include "modelo390/engine/FicheroXmlModelo390_2012.h"

#include "app/AvisosImporte.h"
#include "app/Varios.h"
#include "modelo390/engine/ArbolXmlModelo390_2012.h"
#include "modelo390/engine/ClasesLibresModelo390Anterior.h"
#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/ValorXml.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

namespace {

// The edits are named by their key after it.
const QString PrefijoControl = QStringLiteral("qvDBEdit_");

// A text of blanks only is no value.
QString sinBlancosSolos(const QString &Texto)
{
    // "   " becomes a null string, while "  a" is kept as it is, blanks included.
    return Texto.trimmed().isEmpty() ? QString() : Texto;
}

// Maps record field kinds to XML forms. Any kind other than amount or integer is written as text.
FormaValorXml forma(xmlds::XmlValueKind Tipo)
{
    switch (Tipo) {
    case xmlds::XmlValueKind::Amount:
        return FormaValorXml::Importe;
    case xmlds::XmlValueKind::Integer:
        return FormaValorXml::Entero;
    default:
        return FormaValorXml::Texto;
    }
}

class FuenteRegistro2012 : public FuenteXml {
public:
    FuenteRegistro2012(const ds::RecordValues &Registro, const QHash<QString, QString> &Controles)
        : m_registro(Registro), m_controles(Controles)
    {
    }

    QString Valor(const ClaveCasilla &Campo, FormaValorXml *Forma) const override
    {
        *Forma = FormaValorXml::Texto;
        switch (Campo.pagina) {
        case origen2012::Control:
            // A control absent from the hash reads as empty through QHash::value.
            return sinBlancosSolos(m_controles.value(Campo.casilla));
        case origen2012::ControlNoCero: {
            // An amount of a pro-rata row as typed ("12.500", "40,5"), filed
            // in the document's decimal form; the confirmation has refused
            // any other text.
            *Forma = FormaValorXml::Importe;
            const QString texto = sinBlancosSolos(m_controles.value(Campo.casilla));
            // The class is looked up by the control name with the "qvDBEdit_" prefix removed. Only
            // amount and percentage rows are parsed; empty texts and other classes are returned as
            // they were typed.
            const ClaseCasilla clase = ClaseLibreModelo390_2012(Campo.casilla.mid(PrefijoControl.size()));
            if (texto.isEmpty() || (clase != ClaseCasilla::Importe && clase != ClaseCasilla::Porcentaje))
                return texto;
            const ClaveCasilla casilla = CasillaProrrataModelo390_2012(Campo.casilla);
            QString rechazo;
            // The typed text is parsed with Decimales. When it is refused, rechazo holds the
            // reason, and that reason becomes the ErrorModelo390 thrown below.
            const std::optional<double> importe =
                LeerImporteTecleado(NombreCasilla(casilla.pagina, casilla.casilla), texto, Decimales, rechazo);
            if (!importe)
                throw ErrorModelo390(rechazo.toStdString());
            // The parsed number is written again through ImporteXml, so "40,5" and "40.5" give the
            // same text.
            return ImporteXml(*importe);
        }
        case origen2012::ControlAgencia:
            // Agency texts pass through FiltrarCartateres before the blank check, so a text that
            // becomes blank after filtering is written empty.
            return sinBlancosSolos(FiltrarCartateres(m_controles.value(Campo.casilla)));
        default:
            break;
        }
        const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
        const int i = registro.indexOf(Campo.casilla);
        // A name the layout lacks throws ErrorModelo390 naming the field, rather than reading a
        // wrong column.
        if (i < 0)
            throw ErrorModelo390(QStringLiteral("La declaración no tiene el campo %1").arg(Campo.casilla).toStdString());
        const xmlds::XmlRecordField &campo = registro.fields()[size_t(i)];
        *Forma = Campo.pagina == origen2012::CampoNoCero ? FormaValorXml::Importe : forma(campo.kind);
        QString texto = sinBlancosSolos(xmlds::xmlValueText(campo.kind, m_registro.value(i)));
        // The general regime's result is kept as text, with a decimal comma.
        if (campo.name == QLatin1String("ResRegGeneral"))
            texto.replace(QLatin1Char(','), QLatin1Char('.'));
        return texto;
    }

    QString Nombre(const ClaveCasilla &Campo) const override { return Campo.casilla; }

    // Always false: this source never reports an entity.
    bool Entidad() const override { return false; }

private:
    const ds::RecordValues &m_registro;
    const QHash<QString, QString> &m_controles;
};

} // namespace

QByteArray ContenidoXmlModelo390_2012(const ds::RecordValues &Registro, const QHash<QString, QString> &Controles,
                                      const QString &Ejercicio)
{
    DocumentoXml documento(QStringLiteral("AEATIVA") + Ejercicio);
    EscribirArbolXml(documento, ArbolXmlModelo390_2012(), FuenteRegistro2012(Registro, Controles));
    return documento.Bytes();
}

DestinosFicheroXml GenerarficheroXMLModelo390_2012(const ds::RecordValues &Registro,
                                                   const QHash<QString, QString> &Controles, const QString &Nif,
                                                   const QString &Ejercicio)
{
    // The same two places as the XML filing file of the current layout.
    const DestinosFicheroXml destinos = DestinosXmlModelo390(Nif, Ejercicio);
    const QByteArray bytes = ContenidoXmlModelo390_2012(Registro, Controles, Ejercicio);
    // The same bytes go to both places, so here the stored return and the agency copy are
    // identical.
    EscribirFicherosXml(destinos, bytes, bytes);
    return destinos;
}

std::optional<FaltaCasillaXml> FaltaCasillaModelo390_2012(const ds::RecordValues &Registro,
                                                          const QHash<QString, QString> &Controles,
                                                          const QString &Casilla)
{
    // The answer is built from the same source the document is written from, so it matches what
    // ContenidoXmlModelo390_2012 would write.
    return FaltaCasillaArbolXml(ArbolXmlModelo390_2012(), FuenteRegistro2012(Registro, Controles), Casilla);
}
