#include "modelo390/engine/LibroAgrupado.h"

#include "modelo390/engine/LibroIvaSql_p.h"

#include "platform/firebird/Statement.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

namespace
{

// What the statements test of a base line and of its entry.
const QStringList clavesLibroIva = {
    QStringLiteral("LIVA.TIPOX_LIVA"),          QStringLiteral("LIVA.SOPOR_REPER_LIVA"),
    QStringLiteral("LIVA.ESCRITERIOCAJASN_LIVA"), QStringLiteral("BIVA.CLASEIVA_BIVA"),
    QStringLiteral("BIVA.PORCENTAJEIVA_BIVA"),  QStringLiteral("BIVA.PORCENTAJERECARGO_BIVA"),
    QStringLiteral("BIVA.DEDUCIBLESN_BIVA"),    QStringLiteral("BIVA.BIEN_O_SERVICIO_BIVA"),
    QStringLiteral("BIVA.INVERSIONSN_BIVA"),    QStringLiteral("BIVA.ID_TABLAIVA_BIVA"),
};
const QStringList importesLibroIva = {QStringLiteral("BIVA.BASEIMPONIBLE_BIVA"),
                                      QStringLiteral("BIVA.IMPORTEIVA_BIVA"),
                                      QStringLiteral("BIVA.IMPORTERECARGO_BIVA")};
// The VAT type's columns, joined after grouping (they follow from the type).
const QString idTabla = QStringLiteral("TIVA.IDTABLAIVA_IVA");
const QString casilla44 = QStringLiteral("TIVA.MOD303_CASILLA_44_SN_IVA");

qsizetype largoSinBlancos(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

// The bytes that tell one key from another: NULL, text without its trailing
// blanks (CHAR columns compare so) or a number.
void anadirClave(std::string &clave, const fb::RowView &fila, int columna)
{
    if (fila.isNull(columna)) {
        clave += 'N';
    } else if (fila.isText(columna)) {
        QByteArrayView texto = fila.text(columna);
        while (texto.endsWith(' '))
            texto.chop(1);
        const auto largo = std::uint32_t(texto.size());
        char bytes[sizeof largo];
        std::memcpy(bytes, &largo, sizeof largo);
        clave += 'S';
        clave.append(bytes, sizeof largo);
        clave.append(texto.data(), std::size_t(texto.size()));
    } else {
        double d = fila.number(columna);
        if (d == 0)
            d = 0; // -0.0 groups with 0.0
        char bytes[sizeof d];
        std::memcpy(bytes, &d, sizeof d);
        clave += 'D';
        clave.append(bytes, sizeof d);
    }
}

// An amount stands in the key by its sign.
char signo(const fb::RowView &fila, int columna)
{
    if (fila.isNull(columna))
        return 'N';
    const double d = fila.number(columna);
    return d < 0 ? '-' : (d > 0 ? '+' : '0');
}

QVariant valorSigno(char signo)
{
    switch (signo) {
    case '-':
        return -1;
    case '+':
        return 1;
    case '0':
        return 0;
    default:
        return QVariant();
    }
}

// The link of a movement to the base line it collects or pays.
const QString enlace = QStringLiteral("LCAJA.ID_BASELIBROIVA_LCAJA");

// Runs the select of those columns and hands each row over as it comes.
void leer(fb::Database &baseDatos, fb::Transaction &transaccion, const QStringList &columnas,
          const QStringList &origen, const std::function<void(const fb::RowView &)> &cadaFila)
{
    fb::Statement s(&baseDatos, &transaccion);
    s.setSql(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QLatin1Char(' ')
             + origen.join(QLatin1Char(' ')));
    s.execute(cadaFila);
}

// How many movements of the cash book carry a link to a base line.
qlonglong movimientosEnlazados(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    fb::Statement s(&baseDatos, &transaccion);
    s.setSql(QStringLiteral("SELECT COUNT(*) FROM LIBROCAJA LCAJA WHERE (LCAJA.ID_BASELIBROIVA_LCAJA IS NOT NULL)"));
    s.execute();
    return s.rows().front().front().toLongLong();
}

} // namespace

QString sinBlancosFinales(const QString &texto)
{
    return texto.left(largoSinBlancos(texto));
}

LibroAgrupado::LibroAgrupado(QStringList claves, QStringList importes)
    : m_claves(std::move(claves)), m_importes(std::move(importes))
{
}

LibroAgrupado LibroAgrupado::iva()
{
    return LibroAgrupado(clavesLibroIva, importesLibroIva);
}

LibroAgrupado LibroAgrupado::caja()
{
    return LibroAgrupado(QStringList{QStringLiteral("LCAJA.SOPOR_REPER_LCAJA"), QStringLiteral("LCAJA.PORCENTAJEIVA_LCAJA")}
                             + clavesLibroIva,
                         QStringList{QStringLiteral("LCAJA.BASEIMPONIBLE_LCAJA"), QStringLiteral("LCAJA.IMPORTEIVA_LCAJA")}
                             + importesLibroIva);
}

LibroAgrupado LibroAgrupado::libroIva(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    LibroAgrupado libro = iva();
    const QStringList columnas = libro.columnas();
    const std::vector<int> posiciones = libro.posiciones(columnas);
    leer(baseDatos, transaccion, columnas, LibroIvaSql::origen(), [&](const fb::RowView &fila) {
        libro.anadir(fila, posiciones);
    });
    libro.unirTiposIva(tiposIva(baseDatos, transaccion));
    return libro;
}

std::pair<LibroAgrupado, LibroAgrupado> LibroAgrupado::libroIvaYCaja(fb::Database &baseDatos,
                                                                     fb::Transaction &transaccion)
{
    LibroAgrupado libroIva = iva();
    LibroAgrupado libroCaja = caja();
    // Each base line with every movement that links to it: a line that
    // several movements collect comes once per movement, those rows one after
    // another (the line drives the join), and the VAT book takes only the
    // first. A line without movements comes once, without a link.
    const QStringList columnas = QStringList{enlace} + libroCaja.columnas();
    const std::vector<int> enIva = libroIva.posiciones(columnas);
    const std::vector<int> enCaja = libroCaja.posiciones(columnas);
    std::optional<double> anterior;
    qlonglong enlazados = 0;
    leer(baseDatos, transaccion, columnas,
         LibroIvaSql::origen() << QStringLiteral("LEFT OUTER JOIN LIBROCAJA LCAJA ON (LCAJA.ID_BASELIBROIVA_LCAJA = "
                                                 "BIVA.IDBASESLIBROIVA_BIVA)"),
         [&](const fb::RowView &fila) {
             if (fila.isNull(0)) {
                 libroIva.anadir(fila, enIva);
                 anterior.reset();
                 return;
             }
             const double base = fila.number(0);
             if (base != anterior)
                 libroIva.anadir(fila, enIva);
             libroCaja.anadir(fila, enCaja);
             anterior = base;
             ++enlazados;
         });
    // The movements the join did not reach: those without a link when every
    // link found its line (as many linked movements as the join gave), else
    // also those whose link leads to no line.
    const QStringList columnasCaja = libroCaja.columnas();
    const std::vector<int> posiciones = libroCaja.posiciones(columnasCaja);
    leer(baseDatos, transaccion, columnasCaja,
         LibroIvaSql::origenLibroCaja()
             << (movimientosEnlazados(baseDatos, transaccion) == enlazados
                     ? QStringLiteral("WHERE (LCAJA.ID_BASELIBROIVA_LCAJA IS NULL)")
                     : QStringLiteral("WHERE (BIVA.IDBASESLIBROIVA_BIVA IS NULL)")),
         [&](const fb::RowView &fila) { libroCaja.anadir(fila, posiciones); });
    const TiposIva tipos = tiposIva(baseDatos, transaccion);
    libroIva.unirTiposIva(tipos);
    libroCaja.unirTiposIva(tipos);
    return {std::move(libroIva), std::move(libroCaja)};
}

std::vector<int> LibroAgrupado::posiciones(const QStringList &leidas) const
{
    std::vector<int> r;
    for (const QString &c : columnas())
        r.push_back(int(leidas.indexOf(c)));
    return r;
}

void LibroAgrupado::anadir(const fb::RowView &fila, const std::vector<int> &posiciones)
{
    const std::size_t nClaves = std::size_t(m_claves.size());
    const std::size_t nImportes = std::size_t(m_importes.size());
    m_clave.clear();
    for (std::size_t i = 0; i < nClaves; ++i)
        anadirClave(m_clave, fila, posiciones[i]);
    const std::size_t signos = m_clave.size();
    for (std::size_t i = 0; i < nImportes; ++i)
        m_clave += signo(fila, posiciones[nClaves + i]);
    auto [it, nuevo] = m_indice.try_emplace(m_clave, m_grupos.size());
    if (nuevo) {
        Grupo g;
        for (std::size_t i = 0; i < nClaves; ++i)
            g.clave.push_back(fila.value(posiciones[i]));
        for (std::size_t i = 0; i < nImportes; ++i)
            g.clave.push_back(valorSigno(m_clave[signos + i]));
        g.sumas.assign(nImportes, 0.0L);
        g.sumado.assign(nImportes, false);
        m_grupos.push_back(std::move(g));
    }
    Grupo &g = m_grupos[it->second];
    for (std::size_t i = 0; i < nImportes; ++i) {
        const int c = posiciones[nClaves + i];
        if (!fila.isNull(c)) {
            g.sumas[i] += static_cast<long double>(fila.number(c));
            g.sumado[i] = true;
        }
    }
}

LibroAgrupado::TiposIva LibroAgrupado::tiposIva(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    fb::Statement s(&baseDatos, &transaccion);
    s.setSql(QStringLiteral("SELECT IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA FROM TABLAIVA"));
    s.execute();
    TiposIva tipos;
    for (const fb::Row &f : s.rows())
        tipos.insert(f.at(0).toLongLong(), f.at(1).isNull() ? QVariant() : f.at(1));
    return tipos;
}

void LibroAgrupado::unirTiposIva(const TiposIva &tipos)
{
    m_indice = {}; // the book is read
    // The amounts' signs follow the key columns: the type's columns go after them.
    const int tabla = int(m_claves.indexOf(QStringLiteral("BIVA.ID_TABLAIVA_BIVA")));
    m_claves << idTabla << casilla44;
    for (Grupo &g : m_grupos) {
        const QVariant &id = g.clave.at(tabla);
        const bool unida = id.isValid() && !id.isNull() && tipos.contains(id.toLongLong());
        const auto posicion = g.clave.begin() + (m_claves.size() - 2);
        g.clave.insert(posicion, {unida ? id : QVariant(), unida ? tipos.value(id.toLongLong()) : QVariant()});
    }
}

int LibroAgrupado::clave(const QString &columna) const
{
    const int i = int(m_claves.indexOf(columna));
    if (i >= 0)
        return i;
    const int j = int(m_importes.indexOf(columna));
    return j >= 0 ? int(m_claves.size()) + j : -1;
}

int LibroAgrupado::importe(const QString &columna) const
{
    return int(m_importes.indexOf(columna));
}
