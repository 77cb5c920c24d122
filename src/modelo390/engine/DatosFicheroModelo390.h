#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// What the fixed-width writer reads: the stored row of each page table, by
// page number and column name, and whether the company is an entity.
class DatosFicheroModelo390 {
public:
    // The page's row; an empty map for a page without a row (its amounts
    // read as 0 and its texts as empty). Names are matched case-insensitively.
    void setPagina(int Pagina, const QVariantMap &Columnas);
    void setEntidad(bool Entidad) { m_entidad = Entidad; }
    bool Entidad() const { return m_entidad; }

    // The column's value; NULL when the page has no row. ErrorModelo390 when
    // the page's row has no such column.
    QVariant Valor(int Pagina, const QString &Columna) const;

    QString Texto(int Pagina, const QString &Columna) const;
    // NULL reads as 0.
    double Importe(int Pagina, const QString &Columna) const;

private:
    QHash<int, QVariantMap> m_paginas;
    bool m_entidad = false;
};
