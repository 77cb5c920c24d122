#include "modelo390/engine/DatosFicheroModelo390.h"

#include "modelo390/engine/ErrorModelo390.h"

void DatosFicheroModelo390::setPagina(int Pagina, const QVariantMap &Columnas)
{
    QVariantMap mayusculas;
    for (auto it = Columnas.begin(); it != Columnas.end(); ++it)
        mayusculas.insert(it.key().toUpper(), it.value());
    m_paginas.insert(Pagina, mayusculas);
}

QVariant DatosFicheroModelo390::Valor(int Pagina, const QString &Columna) const
{
    const QVariantMap fila = m_paginas.value(Pagina);
    if (fila.isEmpty())
        return {};
    const auto it = fila.find(Columna.toUpper());
    if (it == fila.end())
        throw ErrorModelo390(QStringLiteral("Campo %1 no encontrado en la página %2").arg(Columna).arg(Pagina)
                                 .toStdString());
    return it.value();
}

QString DatosFicheroModelo390::Texto(int Pagina, const QString &Columna) const
{
    const QVariant v = Valor(Pagina, Columna);
    return v.isNull() ? QString() : v.toString();
}

double DatosFicheroModelo390::Importe(int Pagina, const QString &Columna) const
{
    const QVariant v = Valor(Pagina, Columna);
    return v.isNull() ? 0.0 : v.toDouble();
}
