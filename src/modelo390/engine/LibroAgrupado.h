#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace fb {
class Database;
class Transaction;
}

// Text as a CHAR column compares it: without its trailing blanks.
QString sinBlancosFinales(const QString &texto);

// A book read once and summed into groups by every attribute the loaders'
// statements test, so that those statements can be answered from memory. A
// key column keeps its value; an amount column stands in the key by its sign
// (-1, 0 or 1; NULL when the amount is), which is all a test of it against
// zero needs, and is summed over the group. Columns are named as the
// statements name them, with their table's alias ("BIVA.CLASEIVA_BIVA").
class LibroAgrupado {
public:
    struct Grupo {
        std::vector<QVariant> clave;    // the key columns, then each amount's sign
        std::vector<long double> sumas; // each amount summed
        std::vector<bool> sumado;       // whether any row had that amount (else the sum is NULL)
    };

    // Base lines of the VAT book with their entries and VAT types.
    static LibroAgrupado libroIva(fb::Database &baseDatos, fb::Transaction &transaccion);
    // Movements of the cash book with the base lines and entries they collect
    // or pay, and those lines' VAT types (any of them may be missing).
    static LibroAgrupado libroCaja(fb::Database &baseDatos, fb::Transaction &transaccion);

    // Where the column stands in a group's key (an amount: its sign), or -1.
    int clave(const QString &columna) const;
    // Where the amount stands in a group's sums, or -1.
    int importe(const QString &columna) const;
    const std::vector<Grupo> &grupos() const { return m_grupos; }

private:
    LibroAgrupado(QStringList claves, QStringList importes);
    void leer(fb::Database &baseDatos, fb::Transaction &transaccion, const QString &origen);
    void unirTiposIva(fb::Database &baseDatos, fb::Transaction &transaccion);

    QStringList m_claves;
    QStringList m_importes;
    std::vector<Grupo> m_grupos;
};
