#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class CatalogoCasillas;
struct ClaveCasilla;

// What the filing-file writers read: the stored row of each page table, as
// the database gives it (column name to value), and whether the company is
// an entity. The writers ask for a box; the layout's catalogue says which
// column of its page's row stores it.
class DatosFicheroModelo390 {
public:
    // The page's row; an empty map for a page without a row (its amounts
    // read as 0 and its texts as empty). Names are matched case-insensitively.
    void setPagina(int Pagina, const QVariantMap &Columnas);
    void setEntidad(bool Entidad) { m_entidad = Entidad; }
    bool Entidad() const { return m_entidad; }

    // The box's value; NULL when its page has no row. ErrorModelo390 when
    // the catalogue has no such box or the page's row lacks its column.
    QVariant Valor(const CatalogoCasillas &Catalogo, const ClaveCasilla &Casilla) const;

    QString Texto(const CatalogoCasillas &Catalogo, const ClaveCasilla &Casilla) const;
    // NULL reads as 0.
    double Importe(const CatalogoCasillas &Catalogo, const ClaveCasilla &Casilla) const;

    // The same rows, value by value, and the same kind of company.
    friend bool operator==(const DatosFicheroModelo390 &a, const DatosFicheroModelo390 &b)
    {
        return a.m_paginas == b.m_paginas && a.m_entidad == b.m_entidad;
    }

private:
    QHash<int, QVariantMap> m_paginas;
    bool m_entidad = false;
};
