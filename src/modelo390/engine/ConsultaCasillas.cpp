#include "modelo390/engine/ConsultaCasillas.h"

#include "modelo390/engine/ErrorModelo390.h"

ConsultaCasillas::ConsultaCasillas(fb::Database &database, fb::Transaction &transaction)
    : m_consulta(&database, &transaction)
{
}

void ConsultaCasillas::setSql(const QStringList &lineas)
{
    m_consulta.setSql(lineas.join(QLatin1Char('\n')));
}

void ConsultaCasillas::abrir(const QVariantMap &parametros)
{
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        m_consulta.setParam(it.key(), it.value());
    m_consulta.execute();
}

int ConsultaCasillas::indice(const QString &columna) const
{
    const QList<fb::Column> &columnas = m_consulta.columns();
    for (int i = 0; i < columnas.size(); ++i) {
        if (columnas[i].alias.compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw ErrorModelo390("La consulta no tiene la columna " + columna.toStdString());
}

long double ConsultaCasillas::suma(const QString &columna) const
{
    const int i = indice(columna);
    long double total = 0.0L;
    for (const fb::Row &fila : m_consulta.rows()) {
        const QVariant &v = fila.at(i);
        if (v.isValid() && !v.isNull())
            total += static_cast<long double>(v.toDouble());
    }
    return total;
}

int ConsultaCasillas::filas() const
{
    return int(m_consulta.rows().size());
}

QVariant ConsultaCasillas::valor(int fila, const QString &columna) const
{
    const QVariant &v = m_consulta.rows().at(fila).at(indice(columna));
    return v.isNull() ? QVariant() : v;
}

long double ConsultaCasillas::importe(int fila, const QString &columna) const
{
    const QVariant v = valor(fila, columna);
    return v.isValid() ? static_cast<long double>(v.toDouble()) : 0.0L;
}
