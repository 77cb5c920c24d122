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
        const QString texto = sql.join(QLatin1Char('\n'));
        auto it = m_sentencias.find(texto);
        if (it == m_sentencias.end())
            it = m_sentencias.insert(texto, SentenciaLibro::leer(sql));
        if (!it.value())
            return std::nullopt;
        const SentenciaLibro &s = *it.value();
        return s.evaluar(libro(s.libro()), parametros);
    }

private:
    const LibroAgrupado &libro(SentenciaLibro::Libro cual)
    {
        std::optional<LibroAgrupado> &l = cual == SentenciaLibro::Libro::Caja ? m_caja : m_iva;
        if (!l)
            l = cual == SentenciaLibro::Libro::Caja ? LibroAgrupado::libroCaja(m_baseDatos, m_transaccion)
                                                    : LibroAgrupado::libroIva(m_baseDatos, m_transaccion);
        return *l;
    }

    fb::Database &m_baseDatos;
    fb::Transaction &m_transaccion;
    std::optional<LibroAgrupado> m_iva;
    std::optional<LibroAgrupado> m_caja;
    QHash<QString, std::optional<SentenciaLibro>> m_sentencias;
};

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
