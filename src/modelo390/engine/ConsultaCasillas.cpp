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

long double ConsultaCasillas::suma(const QString &columna) const
{
    const QList<fb::Column> &columnas = m_consulta.columns();
    int indice = -1;
    for (int i = 0; i < columnas.size() && indice < 0; ++i) {
        if (columnas[i].alias.compare(columna, Qt::CaseInsensitive) == 0)
            indice = i;
    }
    if (indice < 0)
        throw ErrorModelo390("The query has no column " + columna.toStdString());
    long double total = 0.0L;
    for (const fb::Row &fila : m_consulta.rows()) {
        const QVariant &v = fila.at(indice);
        if (v.isValid() && !v.isNull())
            total += static_cast<long double>(v.toDouble());
    }
    return total;
}
