#pragma once

#include "platform/firebird/Statement.h"

#include <QStringList>
#include <QVariantMap>

namespace fb {
class Database;
class Transaction;
}

// A scratch query of the loaders: its text is set once and it is run again
// for every set of parameters. A sum is read over every row the result
// holds, so a grouped query that splits a box into several rows (one per
// surcharge rate) loses none of them, whatever order they come in; an empty
// result or a NULL sum reads as 0. While a LecturaUnicaLibros lives on its
// connection, a statement over the VAT book or the cash book is answered
// from the books read once instead of by the database.
class ConsultaCasillas {
public:
    ConsultaCasillas(fb::Database &database, fb::Transaction &transaction);

    void setSql(const QStringList &lineas);
    // Binds the parameters by name and runs the query (fb::Error on failure).
    void abrir(const QVariantMap &parametros = {});
    // The column of that name or alias added over every row, in extended
    // precision.
    long double suma(const QString &columna) const;
    // Rows of the last run, for the loaders that walk a grouped result.
    int filas() const;
    // The column in that row; NULL reads as an invalid QVariant.
    QVariant valor(int fila, const QString &columna) const;
    // The amount in that row, NULL as 0.
    long double importe(int fila, const QString &columna) const;

private:
    int indice(const QString &columna) const;

    fb::Statement m_consulta;
    QStringList m_lineas;
    QStringList m_columnas;
    std::vector<fb::Row> m_filas;
};
