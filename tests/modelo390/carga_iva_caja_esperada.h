/*
 * Works out box by box what the cash-criterion loaders should put on pages 2 to 4, and runs those
 * loaders for comparison. Filas reads the book lines, the summed period-return columns and the
 * cash book joined to its base line, invoice and VAT table, all in one read transaction. esperadas
 * walks these rows in memory, setting boxes with poner or adding to them with sumar, then builds
 * each total from the boxes it set. cargar runs both loaders on zeroed pages, and casilla reads
 * one of their boxes in cents.
 */
#pragma once

// What the cash-criterion loaders should give, worked out row by row from a
// company's VAT book, cash book and stored period returns, without SQL
// filters: the loaders' own tests and the return window's tests compare
// against it. Amounts in cents.
#include "filas_libro_iva.h"

#include "modelo390/engine/CargaIvaDeducibleRECC.h"
#include "modelo390/engine/CargaIvaDevengadoRECC.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "support/TempDatabase.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace esperadoCaja {

using libro390::centimos;
using libro390::entero;
using libro390::Linea;

// A movement of the cash book with what its base line says, if it has one.
struct Movimiento {
    // Side of the cash-book row itself; ladoFactura is the side of the invoice its base line
    // belongs to, used by the class-6 passes.
    QString lado;
    double iva = 0;
    qint64 base = 0;
    qint64 cuota = 0;
    // Empty when the LEFT JOINs find no invoice or base line; ceroONulo and unoONulo decide what
    // an empty value means in each test.
    std::optional<int> tipoX;
    std::optional<int> clase;
    std::optional<int> deducible;
    std::optional<int> inversion;
    std::optional<int> tabla;
    std::optional<int> casilla44;
    QString ladoFactura;
};

struct Filas {
    std::vector<Linea> lineas;
    std::vector<Movimiento> caja;
    std::map<QString, qint64> declaraciones; // MODELO303_RECC column -> sum

    // The three reads share one transaction, so they see the same rows.
    explicit Filas(const TempDatabase &db)
    {
        libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
            lineas = libro390::leerLineas(conexion, transaccion);
            declaraciones = libro390::leerDeclaraciones(conexion, transaccion);
            leerCaja(conexion, transaccion);
        });
    }

    // The LEFT JOINs keep every cash-book row, even one with no base line, invoice or table;
    // columns are read by position in the SELECT's order.
    void leerCaja(fb::Database &conexion, fb::Transaction &transaccion)
    {
        fb::Statement s(&conexion, &transaccion);
        s.setSql(QStringLiteral(
            "SELECT C.SOPOR_REPER_LCAJA, C.PORCENTAJEIVA_LCAJA, C.BASEIMPONIBLE_LCAJA, C.IMPORTEIVA_LCAJA, "
            "L.TIPOX_LIVA, B.CLASEIVA_BIVA, B.DEDUCIBLESN_BIVA, B.INVERSIONSN_BIVA, B.ID_TABLAIVA_BIVA, "
            "T.MOD303_CASILLA_44_SN_IVA, L.SOPOR_REPER_LIVA "
            "FROM LIBROCAJA C LEFT JOIN BASESLIBROIVA B ON B.IDBASESLIBROIVA_BIVA = C.ID_BASELIBROIVA_LCAJA "
            "LEFT JOIN LIBROIVA L ON L.IDLIBROIVA_LIVA = B.ID_LIBROIVA_BIVA "
            "LEFT JOIN TABLAIVA T ON T.IDTABLAIVA_IVA = B.ID_TABLAIVA_BIVA"));
        s.execute();
        for (const fb::Row &f : s.rows()) {
            Movimiento m;
            m.lado = f[0].toString();
            m.iva = f[1].toDouble();
            m.base = centimos(f[2].toDouble());
            m.cuota = centimos(f[3].toDouble());
            m.tipoX = entero(f[4]);
            m.clase = entero(f[5]);
            m.deducible = entero(f[6]);
            m.inversion = entero(f[7]);
            m.tabla = entero(f[8]);
            m.casilla44 = entero(f[9]);
            m.ladoFactura = f[10].toString();
            caja.push_back(m);
        }
    }

    // Sum of one MODELO303_RECC column, 0 when that column was not read.
    qint64 declarado(const char *columna) const
    {
        const auto it = declaraciones.find(QString::fromLatin1(columna));
        return it == declaraciones.end() ? 0 : it->second;
    }
};

// Page boxes in cents, by page and box number.
using Casillas = std::map<std::pair<int, QString>, qint64>;

// An empty value never equals anything.
inline bool igual(std::optional<int> v, int valor)
{
    return v && *v == valor;
}

// An empty value counts as 0.
inline bool ceroONulo(std::optional<int> v)
{
    return !v || *v == 0;
}

// An empty value counts as 1.
inline bool unoONulo(std::optional<int> v)
{
    return !v || *v == 1;
}

// A base line and a movement in the books the returns read.
inline bool cuenta(const Linea &l)
{
    return igual(l.tipoX, 0);
}

// A movement counts when its tipoX is 0 or empty, its base is above 0 and its deducible flag is 1
// or empty; a movement with base 0 never enters a box.
inline bool cuenta(const Movimiento &m)
{
    return ceroONulo(m.tipoX) && m.base > 0 && unoONulo(m.deducible);
}

// The seven rates of each page-3/4 block, in the order of its box pairs: rate index i fills
// pares[2i] and pares[2i+1], so 8 (index 2) fills the fifth and sixth boxes.
inline const double tasas7[] = {4, 7, 8, 10, 16, 18, 21};

inline Casillas esperadas(const Filas &filas)
{
    Casillas e;
    // poner sets a box, replacing it; sumar adds to it, creating it at 0 when absent.
    const auto poner = [&](int pagina, const char *casilla, qint64 valor) {
        e[{pagina, QString::fromLatin1(casilla)}] = valor;
    };
    const auto sumar = [&](int pagina, const char *casilla, qint64 valor) {
        e[{pagina, QString::fromLatin1(casilla)}] += valor;
    };
    // Base and quota over counting lines that also pass the filter.
    const auto lineas = [&](const std::function<bool(const Linea &)> &filtro) {
        qint64 base = 0, cuota = 0;
        for (const Linea &l : filas.lineas) {
            if (cuenta(l) && filtro(l)) {
                base += l.base;
                cuota += l.cuota;
            }
        }
        return std::pair{base, cuota};
    };

    // Page 2, rate passes: the cash book into the cash-criterion boxes; for
    // every VAT type met there, its invoices outside the regime whose
    // surcharge lies in the window into the ordinary and surcharge boxes.
    const struct {
        double tasa;
        const char *cajas[6]; // ordinary, cash criterion, surcharge
        // Open bounds on the line's surcharge rate: the 4% pass takes surcharges strictly between
        // 0.3 and 0.7.
        double desde, hasta;
    } pasadas[] = {{4, {"01", "02", "643", "644", "35", "36"}, 0.3, 0.7},
                   {10, {"03", "04", "645", "646", "599", "600"}, 1.2, 1.6},
                   {21, {"05", "06", "647", "648", "601", "602"}, 5.0, 5.4}};
    for (const auto &p : pasadas) {
        // All six boxes start at 0, because the passes below only add.
        for (const char *c : p.cajas)
            poner(2, c, 0);
        // Pass 0 takes cash-book rows of side R with class 1 or empty; pass 1 takes rows whose
        // invoice is side R, class 6 and casilla44 0.
        for (int sujetoPasivo = 0; sujetoPasivo < 2; ++sujetoPasivo) {
            // VAT tables met in this pass's cash-book rows; only invoices of those tables are
            // added afterwards.
            std::set<int> tablas;
            for (const Movimiento &m : filas.caja) {
                const bool entra =
                    sujetoPasivo ? m.ladoFactura == QLatin1String("R") && igual(m.clase, 6) && igual(m.casilla44, 0)
                                 : m.lado == QLatin1String("R") && unoONulo(m.clase);
                // Rates are compared exactly as doubles here.
                if (!cuenta(m) || !entra || m.iva != p.tasa)
                    continue;
                sumar(2, p.cajas[2], m.base);
                sumar(2, p.cajas[3], m.cuota);
                // A row with no table records table 0.
                tablas.insert(m.tabla.value_or(0));
            }
            for (const Linea &l : filas.lineas) {
                const bool clase = sujetoPasivo ? l.clase == 6 && igual(l.casilla44, 0) : l.clase == 1;
                // An invoice enters only if its criterioCaja is 0, its base is above 0, it is side
                // R, deducible, of a table the cash book showed in this pass and its surcharge is
                // inside the window; its base goes to both the ordinary and the surcharge boxes.
                if (!cuenta(l) || l.criterioCaja != 0 || l.base <= 0 || l.lado != QLatin1String("R") || !clase ||
                    l.iva != p.tasa || l.deducible != 1 || !l.tabla || !tablas.count(*l.tabla) ||
                    l.recargo <= p.desde || l.recargo >= p.hasta)
                    continue;
                sumar(2, p.cajas[0], l.base);
                sumar(2, p.cajas[1], l.cuota);
                sumar(2, p.cajas[4], l.base);
                sumar(2, p.cajas[5], l.importeRecargo);
            }
        }
    }
    // Boxes no rule here fills are set to 0 so the totals find them.
    for (const char *c : {"500", "501", "502", "503", "504", "505", "11", "12"})
        poner(2, c, 0);

    // Page 2, the VAT book alone.
    const struct {
        double tasa;
        const char *base, *cuota;
    } usados[] = {{4, "07", "08"}, {10, "09", "10"}};
    for (const auto &u : usados) {
        // Boxes 07 to 10: positive R-side deducible lines of class 2 or 3 at 4% and 10%.
        auto [b, c] = lineas([&](const Linea &l) {
            return l.base > 0 && l.lado == QLatin1String("R") && (l.clase == 2 || l.clase == 3) && l.iva == u.tasa &&
                   l.deducible == 1;
        });
        poner(2, u.base, b);
        poner(2, u.cuota, c);
    }
    {
        // Class-4 R-side deducible lines at 21%, with no condition on the base's sign.
        auto [b, c] = lineas([](const Linea &l) {
            return l.lado == QLatin1String("R") && l.clase == 4 && l.iva == 21 && l.deducible == 1;
        });
        poner(2, "13", b);
        poner(2, "14", c);
    }
    const struct {
        const char *marca;
        double tasa;
        const char *base, *cuota;
    } intra[] = {{"B", 4, "21", "22"},   {"B", 10, "23", "24"},  {"B", 21, "25", "26"},
                 {"S", 4, "545", "546"}, {"S", 10, "547", "548"}, {"S", 21, "551", "552"}};
    // Class-5 deducible lines with a positive base, split by the B or S mark and by rate, each
    // into its own pair.
    for (const auto &i : intra) {
        auto [b, c] = lineas([&](const Linea &l) {
            return l.clase == 5 && l.bienServicio == QLatin1String(i.marca) && l.iva == i.tasa && l.deducible == 1 &&
                   l.base > 0;
        });
        poner(2, i.base, b);
        poner(2, i.cuota, c);
    }
    {
        // Class-6 R-side lines with casilla44 1, with no deducible condition.
        auto [b, c] = lineas(
            [](const Linea &l) { return l.lado == QLatin1String("R") && l.clase == 6 && igual(l.casilla44, 1); });
        poner(2, "27", b);
        poner(2, "28", c);
    }
    {
        // Box 41 takes the base and 42 the surcharge amount of class-1 lines whose surcharge rate
        // lies strictly between 1.74 and 1.76.
        qint64 base = 0, recargo = 0;
        for (const Linea &l : filas.lineas) {
            if (cuenta(l) && l.base > 0 && l.lado == QLatin1String("R") && l.clase == 1 && l.recargo > 1.74 &&
                l.recargo < 1.76 && l.deducible == 1) {
                base += l.base;
                recargo += l.importeRecargo;
            }
        }
        poner(2, "41", base);
        poner(2, "42", recargo);
    }
    // These boxes come straight from the summed period-return columns.
    poner(2, "29", filas.declarado("C14_RG_MOD_BASE_303"));
    poner(2, "30", filas.declarado("C15_RG_MOD_CUOTA_303"));
    poner(2, "43", filas.declarado("C25_RG_RE_MOD_BASE_303"));
    poner(2, "44", filas.declarado("C26_RG_RE_MOD_CUOTA_303"));

    // Pages 3 and 4, interior operations: the cash book at the rate, and
    // only then the invoices outside the regime at the rate.
    const struct {
        // The false block takes inversion 0 or empty, the true block only inversion 1.
        bool inversion;
        const char *pares[14];
    } interiores[] = {
        {false, {"190", "191", "192", "193", "555", "556", "603", "604", "194", "195", "557", "558", "605", "606"}},
        {true, {"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614"}}};
    for (const auto &bloque : interiores) {
        const auto marcaInversion = [&](std::optional<int> v) { return bloque.inversion ? igual(v, 1) : ceroONulo(v); };
        for (int i = 0; i < 7; ++i) {
            const double tasa = tasas7[i];
            qint64 base = 0, cuota = 0;
            // Each pass adds its cash-book rows first; invoices of that pass are added only when
            // the cash book had a row at the rate, so at 8% with no such row boxes 555 and 556
            // stay 0 whatever the book holds.
            for (int sujetoPasivo = 0; sujetoPasivo < 2; ++sujetoPasivo) {
                bool hayCaja = false;
                for (const Movimiento &m : filas.caja) {
                    const bool entra = sujetoPasivo ? m.ladoFactura == QLatin1String("S") && igual(m.clase, 6)
                                                    : m.lado == QLatin1String("S") && unoONulo(m.clase);
                    if (!cuenta(m) || !entra || m.iva != tasa || !marcaInversion(m.inversion))
                        continue;
                    hayCaja = true;
                    base += m.base;
                    cuota += m.cuota;
                }
                if (!hayCaja)
                    continue;
                auto [b, c] = lineas([&](const Linea &l) {
                    // Pass 0 wants class-1 deducible lines whose inversion field is present; pass
                    // 1 wants class-6 lines.
                    const bool clase = sujetoPasivo ? l.clase == 6 : l.clase == 1 && l.deducible == 1;
                    return clase && l.criterioCaja == 0 && l.lado == QLatin1String("S") && l.iva == tasa &&
                           l.base > 0 && marcaInversion(l.inversion) && (sujetoPasivo || l.inversion);
                });
                base += b;
                cuota += c;
            }
            // Both passes' base and quota land in one pair of page 3.
            poner(3, bloque.pares[2 * i], base);
            poner(3, bloque.pares[2 * i + 1], cuota);
        }
    }

    // Pages 3 and 4, the VAT book alone.
    const struct {
        int pagina;
        std::function<bool(const Linea &)> filtro;
        const char *pares[14];
    } secciones[] = {
        {3, [](const Linea &l) { return l.clase == 2 && !igual(l.inversion, 1); },
         {"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622"}},
        {4, [](const Linea &l) { return l.clase == 2 && igual(l.inversion, 1); },
         {"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626"}},
        {4,
         [](const Linea &l) {
             return l.clase == 5 && igual(l.inversion, 0) && l.bienServicio == QLatin1String("B") && l.base > 0;
         },
         {"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630"}},
        {4,
         [](const Linea &l) {
             return l.clase == 5 && igual(l.inversion, 1) && l.bienServicio == QLatin1String("B") && l.base > 0;
         },
         {"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634"}},
        {4, [](const Linea &l) { return l.clase == 5 && l.bienServicio == QLatin1String("S") && l.base > 0; },
         {"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638"}},
    };
    // Each section takes S-side deducible lines at each of the seven rates that pass its filter,
    // into its page.
    for (const auto &s : secciones) {
        for (int i = 0; i < 7; ++i) {
            auto [b, c] = lineas([&](const Linea &l) {
                return l.lado == QLatin1String("S") && l.deducible == 1 && l.iva == tasas7[i] && s.filtro(l);
            });
            poner(s.pagina, s.pares[2 * i], b);
            poner(s.pagina, s.pares[2 * i + 1], c);
        }
    }
    {
        // Class-3 S-side deducible lines into boxes 60 and 61.
        auto [b, c] =
            lineas([](const Linea &l) { return l.lado == QLatin1String("S") && l.clase == 3 && l.deducible == 1; });
        poner(4, "60", b);
        poner(4, "61", c);
    }
    // Deduction regularisations come straight from the summed period-return columns.
    poner(4, "639", filas.declarado("C40_RG_DE_BASE_303"));
    poner(4, "62", filas.declarado("C41_RG_DE_CUOTA_303"));
    poner(4, "63", filas.declarado("C43_RG_DE_REGU_BIENES_INVER_303"));
    poner(4, "522", filas.declarado("C44_RG_DE_REGU_POR_PRORRATA_303"));

    // The totals, over the boxes above (the ones no loader writes are 0).
    const auto suma = [&](int pagina, const char *casillas) {
        qint64 total = 0;
        for (const QString &c : QString::fromLatin1(casillas).split(QLatin1Char(' '))) {
            const auto it = e.find({pagina, c});
            total += it == e.end() ? 0 : it->second;
        }
        return total;
    };
    // Box 33 sums page 2's bases and 34 its quotas; 47 adds 34 to the surcharge quotas and the
    // modified boxes.
    poner(2, "33", suma(2, "01 03 05 500 502 504 643 645 647 07 09 11 13 21 23 25 545 547 551 27 29"));
    poner(2, "34", suma(2, "02 04 06 501 503 505 644 646 648 08 10 12 14 22 24 26 546 548 552 28 30"));
    poner(2, "47", suma(2, "34 36 600 602 42 44"));
    const struct {
        int pagina;
        const char *total;
        const char *casillas;
    } totales[] = {
        {3, "48", "190 192 555 603 194 557 605"}, {3, "49", "191 193 556 604 195 558 606"},
        {3, "50", "196 198 563 611 200 565 613"}, {3, "51", "197 199 564 612 201 566 614"},
        {3, "52", "202 204 571 619 206 573 621"}, {3, "53", "203 205 572 620 207 574 622"},
        {4, "54", "208 210 575 623 212 577 625"}, {4, "55", "209 211 576 624 213 578 626"},
        {4, "56", "214 216 579 627 218 581 629"}, {4, "57", "215 217 580 628 219 582 630"},
        {4, "58", "220 222 583 631 224 585 633"}, {4, "59", "221 223 584 632 225 586 634"},
        {4, "597", "587 589 591 635 593 595 637"}, {4, "598", "588 590 592 636 594 596 638"},
    };
    for (const auto &t : totales)
        poner(t.pagina, t.total, suma(t.pagina, t.casillas));
    // Deductions are the page-3 and page-4 quota totals plus 61, 62, 63 and 522; box 65 is 47
    // minus them, so 47 = 5000 and deductions 3200 give 1800.
    const qint64 deducciones = suma(3, "49 51 53") + suma(4, "55 57 59 598 61 62 63 522");
    poner(4, "64", deducciones);
    poner(4, "65", e[{2, QStringLiteral("47")}] - deducciones);
    return e;
}

// The loaders run as "Nueva Liquidación" runs them under the regime, on new
// rows whose amounts are all 0, through an ordinary user's connection.
inline ValoresCasillas cargar(const TempDatabase &db)
{
    // The loaders fill values that start from libro390::cerosPaginas2a4.
    ValoresCasillas valores = libro390::cerosPaginas2a4();
    libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
        // CargarDatosIVADEVENGADO_RECC runs first, then CargarDatosIVADEDUCIBLE_RECC, both on the
        // same values and transaction.
        CargarDatosIVADEVENGADO_RECC(DisenoModelo390Actual(), conexion, transaccion, 2, valores);
        CargarDatosIVADEDUCIBLE_RECC(DisenoModelo390Actual(), conexion, transaccion, 2, valores);
    });
    return valores;
}

// A loaded box in cents, to compare with what esperadas gives.
inline qint64 casilla(const ValoresCasillas &valores, int pagina, const QString &numero)
{
    return centimos(valores.importe(pagina, numero));
}

} // namespace esperadoCaja
