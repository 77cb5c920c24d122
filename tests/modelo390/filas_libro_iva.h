#pragma once

// The books' rows as the loaders' tests read and write them themselves,
// apart from the loaders' SQL: the base lines of the VAT book with their
// entry and VAT type, the period returns' sums, and the lines a test writes.
// Amounts in cents.
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "support/ErrorBaseDatos.h"
#include "support/TempDatabase.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace libro390 {

inline qint64 centimos(double importe)
{
    return std::llround(importe * 100.0);
}

// A NULL column as no value.
inline std::optional<int> entero(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? std::optional<int>(v.toInt()) : std::nullopt;
}

// Runs Trabajo(conexion, transaccion) on a connection of its own, as an
// ordinary user, and rolls its transaction back. A database error fails the
// test with the layer's operation and SQL.
template <typename Trabajo>
void enLectura(const TempDatabase &db, Trabajo &&trabajo)
{
    const std::unique_ptr<fb::Database> conexion = db.connect();
    fb::Transaction transaccion(conexion.get());
    transaccion.params() = TempDatabase::transactionParams();
    SinErrorBaseDatos([&] { trabajo(*conexion, transaccion); });
    transaccion.rollback();
}

// A base line of the VAT book with its entry and VAT type; no value where
// the line has no entry or no VAT type.
struct Linea {
    QString lado;
    std::optional<int> tipoX;
    int clase = 0;
    double iva = 0;
    double recargo = 0;
    qint64 base = 0;
    qint64 cuota = 0;
    qint64 importeRecargo = 0;
    int deducible = 0;
    std::optional<int> inversion;
    QString bienServicio;
    std::optional<int> casilla44;
    std::optional<int> tabla;
    int criterioCaja = 0; // -1: the entry's mark is NULL
};

inline std::vector<Linea> leerLineas(fb::Database &conexion, fb::Transaction &transaccion)
{
    std::vector<Linea> lineas;
    fb::Statement s(&conexion, &transaccion);
    s.setSql(QStringLiteral(
        "SELECT L.SOPOR_REPER_LIVA, L.TIPOX_LIVA, B.CLASEIVA_BIVA, B.PORCENTAJEIVA_BIVA, "
        "B.PORCENTAJERECARGO_BIVA, B.BASEIMPONIBLE_BIVA, B.IMPORTEIVA_BIVA, B.IMPORTERECARGO_BIVA, "
        "B.DEDUCIBLESN_BIVA, B.INVERSIONSN_BIVA, B.BIEN_O_SERVICIO_BIVA, T.MOD303_CASILLA_44_SN_IVA, "
        "B.ID_TABLAIVA_BIVA, L.ESCRITERIOCAJASN_LIVA "
        "FROM BASESLIBROIVA B LEFT JOIN LIBROIVA L ON L.IDLIBROIVA_LIVA = B.ID_LIBROIVA_BIVA "
        "LEFT JOIN TABLAIVA T ON T.IDTABLAIVA_IVA = B.ID_TABLAIVA_BIVA"));
    s.execute();
    for (const fb::Row &f : s.rows()) {
        Linea l;
        l.lado = f[0].toString();
        l.tipoX = entero(f[1]);
        l.clase = f[2].toInt();
        l.iva = f[3].toDouble();
        l.recargo = f[4].toDouble();
        l.base = centimos(f[5].toDouble());
        l.cuota = centimos(f[6].toDouble());
        l.importeRecargo = centimos(f[7].toDouble());
        l.deducible = f[8].toInt();
        l.inversion = entero(f[9]);
        l.bienServicio = f[10].toString();
        l.casilla44 = entero(f[11]);
        l.tabla = entero(f[12]);
        l.criterioCaja = entero(f[13]).value_or(-1);
        lineas.push_back(l);
    }
    return lineas;
}

// Every column of the period returns (MODELO303_RECC) to its sum.
inline std::map<QString, qint64> leerDeclaraciones(fb::Database &conexion, fb::Transaction &transaccion)
{
    std::map<QString, qint64> sumas;
    fb::Statement s(&conexion, &transaccion);
    s.setSql(QStringLiteral("SELECT * FROM MODELO303_RECC"));
    s.execute();
    for (const fb::Row &f : s.rows()) {
        for (int i = 0; i < s.columns().size(); ++i)
            sumas[s.columns()[i].name] += centimos(f[i].toDouble());
    }
    return sumas;
}

// The boxes of pages 2 to 4 at 0, as a new return starts them.
inline ValoresCasillas cerosPaginas2a4()
{
    ValoresCasillas valores;
    for (const Casilla &c : CatalogoModelo390().casillas()) {
        if (c.clave.pagina >= 2 && c.clave.pagina <= 4)
            valores.asignar(c.clave, 0.0);
    }
    return valores;
}

// A line of the book written by a test: VAT type 1 sends reverse charge to
// the rate rows, 2 to boxes 27 and 28, 0 is none (no VAT-table row).
struct LineaLibro {
    const char *que;
    const char *lado; // nullptr: a base line without its entry
    int tipoX;
    int clase;
    double iva;
    double recargo;
    double base;
    int deducible;
    const char *inversion; // SQL text: "0", "1" or "NULL"
    const char *bienServicio;
    int tipoIva;
};

// The VAT types 1 and 2 and the lines, as a script.
inline QString scriptLineas(std::initializer_list<LineaLibro> lineas)
{
    QString script = QStringLiteral("INSERT INTO TABLAIVA (IDTABLAIVA_IVA, "
                                    "MOD303_CASILLA_44_SN_IVA) VALUES (1, 0);\n"
                                    "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, "
                                    "MOD303_CASILLA_44_SN_IVA) VALUES (2, 1);\n");
    int id = 0;
    for (const LineaLibro &c : lineas) {
        ++id;
        if (c.lado)
            script += QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, "
                                     "SOPOR_REPER_LIVA, TIPOX_LIVA) VALUES "
                                     "(%1, '%2', %3);\n")
                          .arg(id)
                          .arg(QLatin1String(c.lado))
                          .arg(c.tipoX);
        script += QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, "
                                 "ID_LIBROIVA_BIVA, ID_TABLAIVA_BIVA, "
                                 "BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, "
                                 "IMPORTEIVA_BIVA, PORCENTAJERECARGO_BIVA, "
                                 "IMPORTERECARGO_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, "
                                 "INVERSIONSN_BIVA, "
                                 "BIEN_O_SERVICIO_BIVA) VALUES (%1, %2, %3, %4, %5, %6, "
                                 "%7, %8, %9, %10, %11, %12);\n")
                      .arg(id)
                      .arg(c.lado ? QString::number(id) : QStringLiteral("NULL"))
                      .arg(c.tipoIva ? QString::number(c.tipoIva) : QStringLiteral("NULL"))
                      .arg(c.base, 0, 'f', 2)
                      .arg(c.iva, 0, 'f', 2)
                      .arg(std::round(c.base * c.iva) / 100.0, 0, 'f', 2)
                      .arg(c.recargo, 0, 'f', 2)
                      .arg(std::round(c.base * c.recargo) / 100.0, 0, 'f', 2)
                      .arg(c.clase)
                      .arg(c.deducible)
                      .arg(QLatin1String(c.inversion))
                      .arg(*c.bienServicio ? QStringLiteral("'%1'").arg(QLatin1String(c.bienServicio))
                                           : QStringLiteral("NULL"));
    }
    return script;
}

} // namespace libro390
