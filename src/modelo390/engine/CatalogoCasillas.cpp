/*
 * Indexes a layout's boxes by key and by upper-cased column, gives each box its kind, and records
 * in entraEn which totals each box enters. The constructor checks, in this order, for repeated
 * keys and columns, then the Textos entries, then the sums. It throws ErrorModelo390 at the first
 * failure. Lookups return null or throw, and the box pointers they give stay valid for the
 * catalogue's lifetime, since only the constructor changes m_casillas.
 */
#include "modelo390/engine/CatalogoCasillas.h"

#include "modelo390/engine/ErrorModelo390.h"

namespace {

// Gives the box as used in error messages. For example, {6, "108"} becomes "108 de la página 6".
std::string texto(const ClaveCasilla &clave)
{
    return clave.casilla.toStdString() + " de la página " + std::to_string(clave.pagina);
}

// Texto maps to SinDeclarar here because a text box takes its kind only from Textos.
ClaseCasilla claseDelTipo(TipoCasilla Tipo)
{
    switch (Tipo) {
    case TipoCasilla::Base:
    case TipoCasilla::Cuota:
    case TipoCasilla::Total:
    case TipoCasilla::Importe:
        return ClaseCasilla::Importe;
    case TipoCasilla::Porcentaje:
        return ClaseCasilla::Porcentaje;
    case TipoCasilla::Entero:
        return ClaseCasilla::Entero;
    case TipoCasilla::Marca:
        return ClaseCasilla::Marca;
    case TipoCasilla::Fecha:
        return ClaseCasilla::Fecha;
    case TipoCasilla::Texto:
        break;
    }
    return ClaseCasilla::SinDeclarar;
}

} // namespace

CatalogoCasillas::CatalogoCasillas(std::vector<Casilla> casillas, std::vector<SumaCasillas> sumas,
                                   const std::map<ClaveCasilla, ClaseCasilla> &Textos)
    : m_casillas(std::move(casillas)), m_sumas(std::move(sumas))
{
    // A text box left out of Textos stays SinDeclarar. A Textos entry for a box that is not a text
    // box is not applied here and is refused further down.
    for (Casilla &c : m_casillas)
        c.clase = c.tipo == TipoCasilla::Texto && Textos.count(c.clave) ? Textos.at(c.clave) : claseDelTipo(c.tipo);
    // The indexes store positions in m_casillas, which is why the vector is not resized after this
    // point.
    for (int i = 0; i < int(m_casillas.size()); ++i) {
        const Casilla &c = m_casillas[i];
        if (!m_porClave.emplace(c.clave, i).second)
            throw ErrorModelo390("Casilla repetida en el diseño: " + texto(c.clave));
        // Field names of the older layouts are mixed case; a column is found in any case.
        const QString columna = c.columna.toUpper();
        // Columns are compared upper-cased, so "p2_01_390" and "P2_01_390" count as a repeat.
        if (m_porColumna.contains(columna))
            throw ErrorModelo390("Columna repetida en el diseño: " + c.columna.toStdString());
        m_porColumna.insert(columna, i);
    }
    // This check runs after indexing because buscar needs m_porClave to be filled.
    for (const auto &[clave, clase] : Textos) {
        const Casilla *c = buscar(clave);
        if (!c || c->tipo != TipoCasilla::Texto)
            throw ErrorModelo390("Una clase de texto nombra una casilla de texto que el diseño no tiene: " + texto(clave));
    }
    for (const SumaCasillas &s : m_sumas) {
        if (!buscar(s.destino))
            throw ErrorModelo390("Una suma calcula una casilla que el diseño no tiene: " + texto(s.destino));
        // A box in several sums gets each destination in sum order. A box listed twice in one sum
        // gets that destination twice.
        for (const SumaCasillas::Termino &t : s.terminos) {
            const auto it = m_porClave.find(t.casilla);
            if (it == m_porClave.end())
                throw ErrorModelo390("Una suma añade una casilla que el diseño no tiene: " + texto(t.casilla));
            m_casillas[it->second].entraEn.push_back(s.destino);
        }
    }
}

// This is a linear scan that keeps the catalogue's order; it returns an empty vector for a page
// with no boxes.
std::vector<const Casilla *> CatalogoCasillas::pagina(int pagina) const
{
    std::vector<const Casilla *> resultado;
    for (const Casilla &c : m_casillas) {
        if (c.clave.pagina == pagina)
            resultado.push_back(&c);
    }
    return resultado;
}

const Casilla *CatalogoCasillas::buscar(const ClaveCasilla &clave) const
{
    const auto it = m_porClave.find(clave);
    return it == m_porClave.end() ? nullptr : &m_casillas[it->second];
}

const Casilla *CatalogoCasillas::buscarColumna(const QString &columna) const
{
    // The column is upper-cased on lookup as it was on insertion, so the search ignores case.
    const auto it = m_porColumna.constFind(columna.toUpper());
    return it == m_porColumna.constEnd() ? nullptr : &m_casillas[*it];
}

const Casilla &CatalogoCasillas::casilla(const ClaveCasilla &clave) const
{
    const Casilla *c = buscar(clave);
    if (!c)
        throw ErrorModelo390("El diseño no tiene la casilla " + texto(clave));
    return *c;
}

// This is a linear scan. If several sums share a destination, the first one listed is returned.
const SumaCasillas &CatalogoCasillas::suma(const ClaveCasilla &destino) const
{
    for (const SumaCasillas &s : m_sumas) {
        if (s.destino == destino)
            return s;
    }
    throw ErrorModelo390("Ninguna suma calcula la casilla " + texto(destino));
}
