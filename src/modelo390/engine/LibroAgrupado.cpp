#include "modelo390/engine/LibroAgrupado.h"

#include "modelo390/engine/LibroIvaSql_p.h"

#include "platform/firebird/Statement.h"

#include <QHash>

#include <cstring>
#include <string>
#include <unordered_map>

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

QVariant signo(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const double d = v.toDouble();
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

qsizetype largoSinBlancos(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

// The bytes that tell one key from another: NULL, text without its trailing
// blanks (CHAR columns compare so) or a number; an amount by its sign.
void anadirClave(std::string &clave, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        clave += 'N';
    } else if (v.typeId() == QMetaType::QString) {
        const QString texto = v.toString();
        const qsizetype n = largoSinBlancos(texto);
        clave += 'S';
        clave.append(reinterpret_cast<const char *>(texto.utf16()), std::size_t(n) * sizeof(char16_t));
        clave += '\0';
        clave += '\0';
    } else {
        double d = v.toDouble();
        if (d == 0)
            d = 0; // -0.0 groups with 0.0
        char bytes[sizeof d];
        std::memcpy(bytes, &d, sizeof d);
        clave += 'D';
        clave.append(bytes, sizeof d);
    }
}

void anadirSigno(std::string &clave, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        clave += 'N';
        return;
    }
    const double d = v.toDouble();
    clave += d < 0 ? '-' : (d > 0 ? '+' : '0');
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

LibroAgrupado LibroAgrupado::libroIva(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    LibroAgrupado libro(clavesLibroIva, importesLibroIva);
    libro.leer(baseDatos, transaccion, LibroIvaSql::origen().join(QLatin1Char(' ')));
    libro.unirTiposIva(baseDatos, transaccion);
    return libro;
}

LibroAgrupado LibroAgrupado::libroCaja(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    LibroAgrupado libro(QStringList{QStringLiteral("LCAJA.SOPOR_REPER_LCAJA"), QStringLiteral("LCAJA.PORCENTAJEIVA_LCAJA")}
                            + clavesLibroIva,
                        QStringList{QStringLiteral("LCAJA.BASEIMPONIBLE_LCAJA"), QStringLiteral("LCAJA.IMPORTEIVA_LCAJA")}
                            + importesLibroIva);
    libro.leer(baseDatos, transaccion, LibroIvaSql::origenLibroCaja().join(QLatin1Char(' ')));
    libro.unirTiposIva(baseDatos, transaccion);
    return libro;
}

void LibroAgrupado::leer(fb::Database &baseDatos, fb::Transaction &transaccion, const QString &origen)
{
    fb::Statement s(&baseDatos, &transaccion);
    s.setSql(QStringLiteral("SELECT ") + (m_claves + m_importes).join(QStringLiteral(", ")) + QLatin1Char(' ')
             + origen);
    const int nClaves = int(m_claves.size());
    const int nImportes = int(m_importes.size());
    std::unordered_map<std::string, std::size_t> indice;
    std::string clave;
    s.execute([&](const fb::Row &fila) {
        clave.clear();
        for (int i = 0; i < nClaves; ++i)
            anadirClave(clave, fila.at(i));
        for (int i = 0; i < nImportes; ++i)
            anadirSigno(clave, fila.at(nClaves + i));
        auto [it, nuevo] = indice.try_emplace(clave, m_grupos.size());
        if (nuevo) {
            Grupo g;
            for (int i = 0; i < nClaves; ++i)
                g.clave.push_back(fila.at(i).isNull() ? QVariant() : fila.at(i));
            for (int i = 0; i < nImportes; ++i)
                g.clave.push_back(signo(fila.at(nClaves + i)));
            g.sumas.assign(nImportes, 0.0L);
            g.sumado.assign(nImportes, false);
            m_grupos.push_back(std::move(g));
        }
        Grupo &g = m_grupos[it->second];
        for (int i = 0; i < nImportes; ++i) {
            const QVariant &v = fila.at(nClaves + i);
            if (v.isValid() && !v.isNull()) {
                g.sumas[i] += static_cast<long double>(v.toDouble());
                g.sumado[i] = true;
            }
        }
    });
}

void LibroAgrupado::unirTiposIva(fb::Database &baseDatos, fb::Transaction &transaccion)
{
    fb::Statement s(&baseDatos, &transaccion);
    s.setSql(QStringLiteral("SELECT IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA FROM TABLAIVA"));
    s.execute();
    QHash<qlonglong, QVariant> tipos;
    for (const fb::Row &f : s.rows())
        tipos.insert(f.at(0).toLongLong(), f.at(1).isNull() ? QVariant() : f.at(1));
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
