#pragma once

#include <QString>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fb {
class Database;
class RowView;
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
    // That VAT book and the cash book's movements, each with the base line
    // and entry it collects or pays and the line's VAT type (any of them may
    // be missing), read together: the movements are reached from their base
    // lines, in the order the book keeps those lines, and only the movements
    // without a base line are read on their own.
    static std::pair<LibroAgrupado, LibroAgrupado> libroIvaYCaja(fb::Database &baseDatos,
                                                                 fb::Transaction &transaccion);

    // Where the column stands in a group's key (an amount: its sign), or -1.
    int clave(const QString &columna) const;
    // Where the amount stands in a group's sums, or -1.
    int importe(const QString &columna) const;
    const std::vector<Grupo> &grupos() const { return m_grupos; }

private:
    LibroAgrupado(QStringList claves, QStringList importes);
    static LibroAgrupado iva();
    static LibroAgrupado caja();
    QStringList columnas() const { return m_claves + m_importes; }
    // Where each of the book's columns (its keys, then its amounts) stands
    // in a row of those columns.
    std::vector<int> posiciones(const QStringList &leidas) const;
    void anadir(const fb::RowView &fila, const std::vector<int> &posiciones);
    // Each VAT type's flag of box 44, by the type's id.
    using TiposIva = QHash<qlonglong, QVariant>;
    static TiposIva tiposIva(fb::Database &baseDatos, fb::Transaction &transaccion);
    void unirTiposIva(const TiposIva &tipos);

    QStringList m_claves;
    QStringList m_importes;
    std::vector<Grupo> m_grupos;
    std::unordered_map<std::string, std::size_t> m_indice; // each key's group, while reading
    std::string m_clave;
};
