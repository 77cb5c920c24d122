/*
 * Keeps, per thread, the source that the loaders' book statements are answered from, and builds
 * the in-memory source that reads each book once and caches each parsed statement. A
 * LecturaUnicaLibros installs a source when it is built, remembering the one before, and puts that
 * one back when it is destroyed, so nested instances must end in reverse order of creation.
 */
#include "modelo390/engine/LecturaUnicaLibros.h"

#include "modelo390/engine/LibroAgrupado.h"

#include <QHash>

namespace
{

class Libros : public FuenteLibros {
public:
    Libros(fb::Database &baseDatos, fb::Transaction &transaccion)
        : m_baseDatos(baseDatos), m_transaccion(transaccion)
    {
    }

    std::optional<SentenciaLibro::Resultado> responder(const QStringList &sql, const QVariantMap &parametros) override
    {
        // Statements are cached by their lines joined, so each distinct text is parsed once per
        // source.
        const QString texto = sql.join(QLatin1Char('\n'));
        auto it = m_sentencias.find(texto);
        if (it == m_sentencias.end())
            it = m_sentencias.insert(texto, SentenciaLibro::leer(sql));
        // A text that SentenciaLibro::leer cannot read stays cached as empty, so each later call
        // with it returns nullopt at once without parsing again.
        if (!it.value())
            return std::nullopt;
        const SentenciaLibro &s = *it.value();
        // The book is read only here, on the first statement that needs it, and kept for every
        // later one.
        return s.evaluar(libro(s.libro()), parametros);
    }

private:
    // The cash book is read with the VAT book, which is then kept unless
    // already read; the VAT book alone when it comes first.
    const LibroAgrupado &libro(SentenciaLibro::Libro cual)
    {
        if (cual == SentenciaLibro::Libro::Caja) {
            if (!m_caja) {
                auto [iva, caja] = LibroAgrupado::libroIvaYCaja(m_baseDatos, m_transaccion);
                m_caja = std::move(caja);
                if (!m_iva)
                    m_iva = std::move(iva);
            }
            return *m_caja;
        }
        if (!m_iva)
            m_iva = LibroAgrupado::libroIva(m_baseDatos, m_transaccion);
        return *m_iva;
    }

    fb::Database &m_baseDatos;
    fb::Transaction &m_transaccion;
    std::optional<LibroAgrupado> m_iva;
    std::optional<LibroAgrupado> m_caja;
    QHash<QString, std::optional<SentenciaLibro>> m_sentencias;
};

// The source in force on this thread and the connection it serves; a null connection means it
// serves every connection.
thread_local struct {
    FuenteLibros *fuente = nullptr;
    const fb::Database *baseDatos = nullptr;
} vigente;

} // namespace

std::unique_ptr<FuenteLibros> LibrosEnMemoria(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    return std::make_unique<Libros>(baseDatos, transaccion);
}

LecturaUnicaLibros::LecturaUnicaLibros(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    // Another instance already serves this connection, so this one installs nothing and its
    // destructor leaves the state alone.
    if (fuente(baseDatos))
        return;
    m_propia = LibrosEnMemoria(baseDatos, transaccion);
    instalar({m_propia.get(), &baseDatos});
}

LecturaUnicaLibros::LecturaUnicaLibros(FuenteLibros &fuente)
{
    instalar({&fuente, nullptr});
}

LecturaUnicaLibros::~LecturaUnicaLibros()
{
    // Puts back what was in force before this one, which only holds if instances end in reverse
    // order of creation.
    if (m_instalada) {
        vigente.fuente = m_anterior.fuente;
        vigente.baseDatos = m_anterior.baseDatos;
    }
}

void LecturaUnicaLibros::instalar(Vigente nueva)
{
    m_anterior = {vigente.fuente, vigente.baseDatos};
    vigente.fuente = nueva.fuente;
    vigente.baseDatos = nueva.baseDatos;
    m_instalada = true;
}

FuenteLibros *LecturaUnicaLibros::fuente(const fb::Database &baseDatos)
{
    return vigente.fuente && (!vigente.baseDatos || vigente.baseDatos == &baseDatos) ? vigente.fuente : nullptr;
}
