/*
 * Keeps box values as page number to box name to value, with no catalogue needed to read or write
 * them. Reads of an amount turn an absent box, a NULL or a blank text into 0, and parse other
 * texts with a comma and then a point. While retenerDecimales holds a catalogue, asignar stores
 * each double written to that catalogue's non-percentage amount boxes already rounded.
 * leerColumnas and columnas use the catalogue to move a page between column names and boxes.
 */
#include "modelo390/engine/ValoresCasillas.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ErrorModelo390.h"

#include "app/FormatoNumerico.h"
#include "app/Varios.h"

#include <optional>

namespace {

// An amount kept as text: with the decimal comma of the program, or the
// point of the filing document, without thousands separators.
double importeDeTexto(const ClaveCasilla &clave, const QString &texto)
{
    // Text made only of blanks reads as 0 rather than failing.
    if (texto.trimmed().isEmpty())
        return 0.0;
    // The comma reading is tried first, so a text that both readings accept takes the comma's
    // value.
    std::optional<double> v = LeerNumero(texto, QLatin1Char(','));
    if (!v)
        v = LeerNumero(texto, QLatin1Char('.'));
    if (!v)
        throw ErrorModelo390(QStringLiteral("La casilla %1 no tiene un importe válido: «%2»")
                                 .arg(clave.casilla, texto)
                                 .toStdString());
    return *v;
}

} // namespace

QVariant ValoresCasillas::valor(const ClaveCasilla &clave) const
{
    // A missing page yields the shared empty map from pagina(), so reading never creates a page.
    const Pagina &p = pagina(clave.pagina);
    const auto it = p.find(clave.casilla);
    return it == p.end() ? QVariant() : it->second;
}

double ValoresCasillas::importe(const ClaveCasilla &clave) const
{
    const QVariant v = valor(clave);
    // An absent box (invalid variant) and a stored NULL both read as 0.
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return importeDeTexto(clave, v.toString());
    return v.toDouble();
}

void ValoresCasillas::asignar(const ClaveCasilla &clave, const QVariant &valor)
{
    // Only a double is rounded. Ints, texts and NULLs are stored as given, even in amount boxes.
    if (m_retenidas && valor.typeId() == QMetaType::Double) {
        const Casilla *c = m_retenidas->buscar(clave);
        // The box must be known to the retained catalogue, carry an amount, and be a percentage by
        // neither class nor type.
        if (c && LlevaImporte(c->tipo) && c->clase != ClaseCasilla::Porcentaje && c->tipo != TipoCasilla::Porcentaje) {
            m_paginas[clave.pagina][clave.casilla] = Redondear(valor.toDouble(), m_decimales);
            return;
        }
    }
    // operator[] creates the page and the box when they are missing, and replaces any earlier
    // value.
    m_paginas[clave.pagina][clave.casilla] = valor;
}

void ValoresCasillas::retenerDecimales(const CatalogoCasillas *Catalogo, int Decimales)
{
    // Only the pointer is kept, and nothing here deletes it. DecimalesRetenidos puts back the
    // previous pair when its scope ends.
    m_retenidas = Catalogo;
    m_decimales = Decimales;
}

bool ValoresCasillas::contiene(const ClaveCasilla &clave) const
{
    return pagina(clave.pagina).count(clave.casilla) != 0;
}

const ValoresCasillas::Pagina &ValoresCasillas::pagina(int pagina) const
{
    // A single static map, so the returned reference stays valid for any page number.
    static const Pagina vacia;
    const auto it = m_paginas.find(pagina);
    return it == m_paginas.end() ? vacia : it->second;
}

void ValoresCasillas::leerColumnas(const CatalogoCasillas &catalogo, int pagina, const QVariantMap &columnas)
{
    for (auto it = columnas.begin(); it != columnas.end(); ++it) {
        const Casilla *c = catalogo.buscarColumna(it.key());
        // Columns taken before a bad one stay assigned when this throws.
        if (!c || c->clave.pagina != pagina)
            throw ErrorModelo390("La página " + std::to_string(pagina) + " no tiene la columna " + it.key().toStdString());
        // Goes through asignar, so the retained rounding applies to page loads too.
        asignar(c->clave, it.value());
    }
}

QVariantMap ValoresCasillas::columnas(const CatalogoCasillas &catalogo, int pagina) const
{
    QVariantMap resultado;
    for (const auto &[casilla, valor] : this->pagina(pagina))
        resultado.insert(catalogo.casilla(ClaveCasilla{pagina, casilla}).columna, valor);
    return resultado;
}
