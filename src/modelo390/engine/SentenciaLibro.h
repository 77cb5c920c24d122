#pragma once

#include "platform/firebird/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class LibroAgrupado;

// A statement of the loaders over the VAT book or the cash book, answered
// from the book's groups (LibroAgrupado) as the engine would answer it: the
// rows whose groups pass the WHERE clause (NULL tests read as SQL reads
// them), summed by the GROUP BY columns, one row per group in ascending
// order (NULL first), or a single row without GROUP BY (NULL sums when no row
// passes). It understands the statements the loaders write: sums and grouped
// columns in the select list, the joins of the VAT book with its entries and
// VAT types, comparisons, IS [NOT] NULL, IS [NOT] DISTINCT FROM, AND, OR,
// NOT and parentheses; an amount may only be compared with zero.
class SentenciaLibro {
public:
    enum class Libro { Iva, Caja };

    struct Resultado {
        QStringList columnas;
        std::vector<fb::Row> filas;
    };

    // The statement when it reads one of the books (nothing when it reads
    // something else); ErrorModelo390 when it reads a book in a way not
    // understood here.
    static std::optional<SentenciaLibro> leer(const QStringList &sql);

    Libro libro() const;
    Resultado evaluar(const LibroAgrupado &libro, const QVariantMap &parametros) const;

    struct Datos;

private:
    explicit SentenciaLibro(std::shared_ptr<const Datos> datos);
    std::shared_ptr<const Datos> m_datos;
};
