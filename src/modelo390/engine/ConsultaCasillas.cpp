/*
 * Runs a statement and keeps its result as column names and rows, which suma, valor and importe
 * read by column name. When a books source lives on the connection and answers the statement, that
 * source's columns and rows are taken instead and the database is not asked. setSql must come
 * before abrir, and each abrir replaces the previous run's result.
 */
#include "modelo390/engine/ConsultaCasillas.h"

#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"

ConsultaCasillas::ConsultaCasillas(fb::Database &database, fb::Transaction &transaction)
    : m_consulta(&database, &transaction)
{
}

void ConsultaCasillas::setSql(const QStringList &lineas)
{
    // The books source is handed these lines as given, not the joined text that the database runs.
    m_lineas = lineas;
    m_consulta.setSql(lineas.join(QLatin1Char('\n')));
}

void ConsultaCasillas::abrir(const QVariantMap &parametros)
{
    // Without a source, or when the source does not answer, the parameters are bound and the
    // database runs the statement.
    if (FuenteLibros *libros = LecturaUnicaLibros::fuente(*m_consulta.database())) {
        if (std::optional<SentenciaLibro::Resultado> r = libros->responder(m_lineas, parametros)) {
            m_columnas = std::move(r->columnas);
            m_filas = std::move(r->filas);
            return;
        }
    }
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        m_consulta.setParam(it.key(), it.value());
    m_consulta.execute();
    m_columnas.clear();
    for (const fb::Column &c : m_consulta.columns())
        m_columnas << c.alias;
    m_filas = m_consulta.takeRows();
}

int ConsultaCasillas::indice(const QString &columna) const
{
    for (int i = 0; i < m_columnas.size(); ++i) {
        // Names match without regard to case and the first match wins; an unknown column throws
        // rather than reading as 0.
        if (m_columnas[i].compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw ErrorModelo390("La consulta no tiene la columna " + columna.toStdString());
}

long double ConsultaCasillas::suma(const QString &columna) const
{
    const int i = indice(columna);
    long double total = 0.0L;
    for (const fb::Row &fila : m_filas) {
        const QVariant &v = fila.at(i);
        // NULL or invalid cells add nothing, so a column of NULLs, or no rows at all, sums to 0.
        if (v.isValid() && !v.isNull())
            total += static_cast<long double>(v.toDouble());
    }
    return total;
}

int ConsultaCasillas::filas() const
{
    return int(m_filas.size());
}

QVariant ConsultaCasillas::valor(int fila, const QString &columna) const
{
    const QVariant &v = m_filas.at(fila).at(indice(columna));
    return v.isNull() ? QVariant() : v;
}

long double ConsultaCasillas::importe(int fila, const QString &columna) const
{
    const QVariant v = valor(fila, columna);
    return v.isValid() ? static_cast<long double>(v.toDouble()) : 0.0L;
}
