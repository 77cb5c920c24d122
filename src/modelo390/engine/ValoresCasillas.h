#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <QVariant>
#include <QVariantMap>

#include <map>

class CatalogoCasillas;

// The values of a return's boxes, page by page: what the loaders fill, the
// rules recompute and the page datasets store. A box absent from the map
// and a NULL box both read as 0 where an amount is wanted; so does an empty
// text. A text (the 2011 return keeps its amounts as texts) reads with a
// decimal comma or point, and importe() throws ErrorModelo390 naming the box
// for a text that is no amount.
class ValoresCasillas {
public:
    using Pagina = std::map<QString, QVariant>;

    // Invalid QVariant (NULL) when the box has no value.
    QVariant valor(const ClaveCasilla &clave) const;
    double importe(const ClaveCasilla &clave) const;
    double importe(int pagina, const QString &casilla) const { return importe(ClaveCasilla{pagina, casilla}); }
    void asignar(const ClaveCasilla &clave, const QVariant &valor);
    void asignar(int pagina, const QString &casilla, const QVariant &valor)
    {
        asignar(ClaveCasilla{pagina, casilla}, valor);
    }
    bool contiene(const ClaveCasilla &clave) const;

    // The boxes of one page; empty when the page has none.
    const Pagina &pagina(int pagina) const;
    const std::map<int, Pagina> &paginas() const { return m_paginas; }

    // Takes the values of one page's columns (column name, any case, to
    // value), as a row of MODELO390_Pn gives them. Throws ErrorModelo390 for
    // a column the catalogue does not place on that page.
    void leerColumnas(const CatalogoCasillas &catalogo, int pagina, const QVariantMap &columnas);
    // The page's boxes held here as column name to value.
    QVariantMap columnas(const CatalogoCasillas &catalogo, int pagina) const;

    friend bool operator==(const ValoresCasillas &a, const ValoresCasillas &b) { return a.m_paginas == b.m_paginas; }

    // While a rule runs, every amount it computes into an amount box of
    // the catalogue (a double; percentages apart) is held to the company's
    // decimals with Redondear as it is written, so that the next step reads
    // the box as it shows and is filed. Null catalogue: stored as given.
    void retenerDecimales(const CatalogoCasillas *Catalogo, int Decimales);
    const CatalogoCasillas *catalogoRetenido() const { return m_retenidas; }
    int decimalesRetenidos() const { return m_decimales; }

private:
    std::map<int, Pagina> m_paginas;
    const CatalogoCasillas *m_retenidas = nullptr;
    int m_decimales = 2;
};

// The rounding of ValoresCasillas::retenerDecimales for the life of a rule;
// a rule run by another keeps the caller's when it ends.
class DecimalesRetenidos {
public:
    DecimalesRetenidos(ValoresCasillas &Valores, const CatalogoCasillas &Catalogo, int Decimales)
        : m_valores(Valores), m_catalogo(Valores.catalogoRetenido()), m_decimales(Valores.decimalesRetenidos())
    {
        m_valores.retenerDecimales(&Catalogo, Decimales);
    }
    ~DecimalesRetenidos() { m_valores.retenerDecimales(m_catalogo, m_decimales); }
    DecimalesRetenidos(const DecimalesRetenidos &) = delete;
    DecimalesRetenidos &operator=(const DecimalesRetenidos &) = delete;

private:
    ValoresCasillas &m_valores;
    const CatalogoCasillas *m_catalogo;
    int m_decimales;
};
