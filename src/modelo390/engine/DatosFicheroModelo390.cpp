/*
 * Keeps each page's stored row keyed by page, with the column names upper-cased, so Valor finds a
 * box's column whatever its case. Texto and Importe read through Valor and turn NULL into empty
 * text or 0.
 */
#include "modelo390/engine/DatosFicheroModelo390.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ErrorModelo390.h"

void DatosFicheroModelo390::setPagina(int Pagina, const QVariantMap &Columnas)
{
    QVariantMap mayusculas;
    for (auto it = Columnas.begin(); it != Columnas.end(); ++it)
        mayusculas.insert(it.key().toUpper(), it.value());
    // A later call for the same page replaces its earlier row.
    m_paginas.insert(Pagina, mayusculas);
}

QVariant DatosFicheroModelo390::Valor(const CatalogoCasillas &Catalogo, const ClaveCasilla &Casilla) const
{
    const QString columna = Catalogo.casilla(Casilla).columna;
    const QVariantMap fila = m_paginas.value(Casilla.pagina);
    // A page without a row, whether never set or set empty, gives NULL. A page that has a row but
    // lacks the column throws instead.
    if (fila.isEmpty())
        return {};
    const auto it = fila.find(columna.toUpper());
    if (it == fila.end())
        throw ErrorModelo390(QStringLiteral("Campo %1 no encontrado en la página %2").arg(columna).arg(Casilla.pagina)
                                 .toStdString());
    return it.value();
}

QString DatosFicheroModelo390::Texto(const CatalogoCasillas &Catalogo, const ClaveCasilla &Casilla) const
{
    const QVariant v = Valor(Catalogo, Casilla);
    return v.isNull() ? QString() : v.toString();
}

double DatosFicheroModelo390::Importe(const CatalogoCasillas &Catalogo, const ClaveCasilla &Casilla) const
{
    const QVariant v = Valor(Catalogo, Casilla);
    return v.isNull() ? 0.0 : v.toDouble();
}
