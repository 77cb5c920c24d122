/*
 * Builds the XML filing of the years before 2015 from the page rows. FuentePaginas adapts the rows
 * and the box catalogue to the FuenteXml interface, which both the tree writer (EscribirArbolXml)
 * and the gap check (FaltaArbolXml) read box by box. ContenidoXmlModelo390 renders the whole
 * document from that source, and GenerarficheroXML wraps those bytes for the agency file.
 * DestinosXmlModelo390 checks the tax id and the year before it builds the file's name from them.
 */
#include "modelo390/engine/FicheroXmlModelo390.h"

#include "modelo390/engine/ArbolXmlModelo390.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/FicheroModelo390.h"

namespace {

// Maps a box's type to the form its XML value takes. Marks are written as text, and any type not
// listed falls to the amount form.
FormaValorXml forma(TipoCasilla Tipo)
{
    switch (Tipo) {
    case TipoCasilla::Texto:
    case TipoCasilla::Marca:
        return FormaValorXml::Texto;
    case TipoCasilla::Fecha:
        return FormaValorXml::Fecha;
    case TipoCasilla::Entero:
        return FormaValorXml::Entero;
    default:
        return FormaValorXml::Importe;
    }
}

// The page rows, each box read through the catalogue as the fixed-width
// writer reads its fields' boxes.
class FuentePaginas : public FuenteXml {
public:
    FuentePaginas(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo)
        : m_datos(Datos), m_catalogo(Catalogo)
    {
    }

    // Sets the form before formatting, so the text returned and the form the caller reads always
    // agree.
    QString Valor(const ClaveCasilla &Campo, FormaValorXml *Forma) const override
    {
        const Casilla &casilla = m_catalogo.casilla(Campo);
        *Forma = forma(casilla.tipo);
        // The row's value is read through the same catalogue, so the box resolves as it does for
        // the fixed-width writer.
        return ValorXml(m_datos.Valor(m_catalogo, Campo), *Forma);
    }

    QString Nombre(const ClaveCasilla &Campo) const override { return m_catalogo.casilla(Campo).columna; }

    bool Entidad() const override { return m_datos.Entidad(); }

private:
    const DatosFicheroModelo390 &m_datos;
    const CatalogoCasillas &m_catalogo;
};

} // namespace

QByteArray ContenidoXmlModelo390(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo,
                                 const QString &Ejercicio)
{
    DocumentoXml documento(QStringLiteral("AEATIVA") + Ejercicio);
    // GruposXml::Completos writes each group whole.
    EscribirArbolXml(documento, ArbolXmlModelo390(Ejercicio), FuentePaginas(Datos, Catalogo), GruposXml::Completos);
    return documento.Bytes();
}

std::optional<FaltaXml> FaltaXmlModelo390(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo)
{
    // The year IdDoc carries is no box.
    return FaltaArbolXml(ArbolXmlModelo390(QString()), FuentePaginas(Datos, Catalogo));
}

DestinosFicheroXml DestinosXmlModelo390(const QString &Nif, const QString &Ejercicio)
{
    // The check runs before the name is built, so a tax id or year that cannot name a file fails
    // with ErrorModelo390 before any path exists.
    ComprobarNombreFicheroModelo390(Nif, Ejercicio);
    return DestinosXml(QStringLiteral("Mod_Oficiales/Modelo390"),
                       QStringLiteral("MOD390_") + Nif + QLatin1Char('_') + Ejercicio + QStringLiteral(".xml"));
}

FicheroAgencia GenerarficheroXML(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo,
                                 const QString &Ejercicio, const QString &Ruta)
{
    return FicheroAgencia(Ruta, ContenidoXmlModelo390(Datos, Catalogo, Ejercicio));
}
