#pragma once

#include "modelo390/engine/SentenciaLibro.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace fb {
class Database;
class Transaction;
}

// Where the loaders' queries take the statements over the VAT book and the
// cash book from.
class FuenteLibros {
public:
    virtual ~FuenteLibros() = default;
    // The statement's result, or nothing: the query runs it on the database.
    virtual std::optional<SentenciaLibro::Resultado> responder(const QStringList &sql,
                                                              const QVariantMap &parametros) = 0;
};

// The books of that connection read when a statement first needs them (the
// cash book together with the VAT book, whose lines lead to its movements),
// and every statement over them worked out in memory.
std::unique_ptr<FuenteLibros> LibrosEnMemoria(fb::Database &baseDatos, fb::Transaction &transaccion);

// While one lives, the loaders' queries on its connection answer their
// statements over the books from memory: each book is read once, grouped
// (LibroAgrupado), when a statement first needs it, and every statement is
// then worked out over its groups. One opened while another lives on the same
// connection uses the other's books, so a new return that opens one around
// its loaders reads each book once. Single thread.
class LecturaUnicaLibros {
public:
    LecturaUnicaLibros(fb::Database &baseDatos, fb::Transaction &transaccion);
    // Another source for every connection while it lives.
    explicit LecturaUnicaLibros(FuenteLibros &fuente);
    ~LecturaUnicaLibros();
    LecturaUnicaLibros(const LecturaUnicaLibros &) = delete;
    LecturaUnicaLibros &operator=(const LecturaUnicaLibros &) = delete;

    // The source in force for that connection, if any.
    static FuenteLibros *fuente(const fb::Database &baseDatos);

private:
    struct Vigente {
        FuenteLibros *fuente = nullptr;
        const fb::Database *baseDatos = nullptr; // none: every connection
    };
    void instalar(Vigente vigente);

    std::unique_ptr<FuenteLibros> m_propia;
    Vigente m_anterior;
    bool m_instalada = false;
};
