/*
 * Computes the figures the general-regime VAT loaders should produce and compares them with what
 * the loaders actually left. Carga runs both loaders into a set of values (or takes values loaded
 * elsewhere), then reads the VAT book lines and the summed columns of the stored period returns
 * from the same database. bloques() describes each block as a filter over lines plus its base and
 * quota boxes per rate; esperado sums the lines a block takes at one rate. compararBloques and
 * compararDeclaracionesYTotales read only a built Carga, so the loading and reading must come
 * first.
 */
#pragma once

// What the general-regime loaders should give, worked out line by line from
// a company's VAT book and stored period returns: the loaders' own tests and
// the return window's tests compare against it.
#include "filas_libro_iva.h"

#include "modelo390/engine/CargaIvaDeducible.h"
#include "modelo390/engine/CargaIvaDevengado.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace esperado390 {

using libro390::centimos;
using libro390::Linea;

// The two loaders run as "Nueva Liquidación" runs them, on new rows whose
// amounts are all 0, through an ordinary user's connection.
struct Carga {
    // Starts from the zero-filled pages 2 to 4, so every box the loaders do not touch stays at
    // zero.
    ValoresCasillas valores = libro390::cerosPaginas2a4();
    std::vector<Linea> lineas;
    // One entry per column, summed over all stored returns; a column with no entry counts as 0
    // when compared.
    std::map<QString, qint64> declaraciones; // MODELO303_RECC column -> sum in cents

    // Runs the loaders first and reads the book afterwards; leer never touches valores.
    explicit Carga(const TempDatabase &db)
    {
        libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
            // Accrued before deductible, the same order as the direct calls in the general-regime
            // test.
            CargarDatosIVADEVENGADO(DisenoModelo390Actual(), conexion, transaccion, 2, valores);
            CargarDatosIVADEDUCIBLE(DisenoModelo390Actual(), conexion, transaccion, 2, valores);
        });
        leer(db);
    }

    // Values loaded elsewhere (the return window), against the same book.
    Carga(const TempDatabase &db, ValoresCasillas cargados) : valores(std::move(cargados)) { leer(db); }

    // Both reads share one read-only transaction, so lines and declaraciones see the same state of
    // the database.
    void leer(const TempDatabase &db)
    {
        libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
            lineas = libro390::leerLineas(conexion, transaccion);
            declaraciones = libro390::leerDeclaraciones(conexion, transaccion);
        });
    }

    // Returns the box in cents, so every comparison in this header is between integers.
    qint64 casilla(int pagina, const QString &numero) const { return centimos(valores.importe(pagina, numero)); }
};

using Filtro = std::function<bool(const Linea &)>;

// An accrued line: issued side, tipoX 0 and marked deductible; a line with deducible 0 is left out
// of every block built on it.
inline bool devengada(const Linea &l)
{
    return l.tipoX == 0 && l.lado == QLatin1String("R") && l.deducible == 1;
}

// Received side with tipoX 0 only; each block adds its own deducible condition, which lets block A
// take reverse charge regardless of it.
inline bool soportada(const Linea &l)
{
    return l.tipoX == 0 && l.lado == QLatin1String("S");
}

// A block: which lines it takes, and its box pair at each rate.
struct Bloque {
    const char *nombre;
    int pagina;
    Filtro filtro;
    // Each tuple holds a rate and the names of its base box and quota box.
    std::vector<std::tuple<double, const char *, const char *>> pares;
    // When set, esperado matches lines by surcharge rate and sums their surcharge amounts instead
    // of their VAT quota.
    bool recargo = false; // the second box takes the surcharge, the rate is the surcharge's
};

// Pairs fourteen box names into seven (rate, base, quota) tuples in the order of tasas, two names
// per rate: the list starting "190", "191", "192" gives (4, "190", "191") and then (7, "192",
// "193"); fewer than fourteen names reads past the list.
inline std::vector<std::tuple<double, const char *, const char *>> siete(std::initializer_list<const char *> casillas)
{
    static const double tasas[] = {4, 7, 8, 10, 16, 18, 21};
    std::vector<std::tuple<double, const char *, const char *>> pares;
    auto it = casillas.begin();
    for (double t : tasas) {
        const char *base = *it++;
        pares.emplace_back(t, base, *it++);
    }
    return pares;
}

inline const std::vector<Bloque> &bloques()
{
    // Built once and shared by every caller for the rest of the run.
    static const std::vector<Bloque> lista = {
        {"used goods",
         2,
         [](const Linea &l) { return devengada(l) && (l.clase == 2 || l.clase == 3) && l.base > 0 && l.iva != 21; },
         {{4, "07", "08"}, {10, "09", "10"}, {21, "11", "12"}}},
        {"travel agencies", 2, [](const Linea &l) { return devengada(l) && l.clase == 4; }, {{21, "13", "14"}}},
        {"intra-community goods acquired",
         2,
         [](const Linea &l) {
             // No side condition, so an issued line counts too; base above zero keeps rectified
             // goods out, unlike the services filter below, which takes any sign.
             return l.tipoX == 0 && l.deducible == 1 && l.clase == 5 && l.bienServicio == QLatin1String("B") &&
                    l.base > 0;
         },
         {{4, "21", "22"}, {10, "23", "24"}, {21, "25", "26"}}},
        {"intra-community services acquired",
         2,
         [](const Linea &l) {
             return l.tipoX == 0 && l.deducible == 1 && l.clase == 5 && l.bienServicio == QLatin1String("S");
         },
         {{4, "545", "546"}, {10, "547", "548"}, {21, "551", "552"}}},
        {"equivalence surcharge",
         2,
         [](const Linea &l) { return devengada(l) && l.clase == 1 && l.base > 0; },
         {{0.5, "35", "36"}, {1.4, "599", "600"}, {5.2, "601", "602"}, {1.75, "41", "42"}},
         true},
        {"A interior current goods", 3,
         [](const Linea &l) {
             // Two ways in: an ordinary deductible line that is not an investment, or a
             // reverse-charge line (clase 6) whose casilla44 is 0, deductible or not; rectified
             // lines stay out either way.
             return soportada(l) && l.base > 0 &&
                    ((l.clase == 1 && l.deducible == 1 && l.inversion == 0) || (l.clase == 6 && l.casilla44 == 0));
         },
         siete({"190", "191", "192", "193", "555", "556", "603", "604", "194", "195", "557", "558", "605", "606"})},
        {"B interior investment goods", 3,
         [](const Linea &l) {
             return soportada(l) && l.deducible == 1 && l.clase == 1 && l.inversion == 1 && l.base > 0;
         },
         siete({"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614"})},
        {"C imports of current goods", 3,
         [](const Linea &l) {
             // inversion != 1 rather than == 0, so an import whose mark is anything but 1 still
             // lands here.
             return soportada(l) && l.deducible == 1 && l.clase == 2 && l.inversion != 1 && l.base > 0;
         },
         siete({"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622"})},
        {"D imports of investment goods", 4,
         [](const Linea &l) {
             return soportada(l) && l.deducible == 1 && l.clase == 2 && l.inversion == 1 && l.base > 0;
         },
         siete({"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626"})},
        {"E intra-community current goods", 4,
         [](const Linea &l) {
             return soportada(l) && l.deducible == 1 && l.clase == 5 && l.inversion == 0 &&
                    l.bienServicio == QLatin1String("B") && l.base > 0;
         },
         siete({"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630"})},
        {"F intra-community investment goods", 4,
         [](const Linea &l) {
             // No base condition, so a rectified intra-community investment good lowers this block
             // instead of being left out.
             return soportada(l) && l.deducible == 1 && l.clase == 5 && l.inversion == 1 &&
                    l.bienServicio == QLatin1String("B");
         },
         siete({"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634"})},
        {"G intra-community services", 4,
         [](const Linea &l) {
             return soportada(l) && l.deducible == 1 && l.clase == 5 && l.bienServicio == QLatin1String("S");
         },
         siete({"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638"})},
        {"H agriculture compensation",
         4,
         [](const Linea &l) { return soportada(l) && l.deducible == 1 && l.clase == 3 && l.base > 0; },
         {{-1, "60", "61"}}},
    };
    return lista;
}

// Base and quota in cents of the lines of a block at a rate (-1: any rate).
inline std::pair<qint64, qint64> esperado(const Carga &carga, const Bloque &b, double tasa)
{
    qint64 base = 0, cuota = 0;
    for (const Linea &l : carga.lineas) {
        if (!b.filtro(l))
            continue;
        // Surcharge rates match within 0.051, so a line stored at 0.55 joins the 0.5 pair while
        // 1.75 stays apart from 1.4; VAT rates must match exactly, and a negative rate takes any.
        if (b.recargo ? std::fabs(l.recargo - tasa) > 0.051 : (tasa >= 0 && l.iva != tasa))
            continue;
        base += l.base;
        cuota += b.recargo ? l.importeRecargo : l.cuota;
    }
    return {base, cuota};
}

// Every block's boxes equal the lines it should take; the blocks the
// generated book has are not empty; a block's total is its boxes' sum.
inline void compararBloques(const Carga &carga, bool libroCompleto)
{
    // Checks every pair of every block, including pairs no line reaches, which must then be zero.
    for (const Bloque &b : bloques()) {
        qint64 bloqueBase = 0;
        for (const auto &[tasa, casillaBase, casillaCuota] : b.pares) {
            auto [base, cuota] = esperado(carga, b, tasa);
            EXPECT_EQ(carga.casilla(b.pagina, QString::fromLatin1(casillaBase)), base) << b.nombre << " at " << tasa;
            EXPECT_EQ(carga.casilla(b.pagina, QString::fromLatin1(casillaCuota)), cuota) << b.nombre << " at " << tasa;
            bloqueBase += base;
        }
        // Only a full generated book must reach every block; a hand-made script touches just some
        // of them.
        if (libroCompleto) {
            EXPECT_NE(bloqueBase, 0) << b.nombre << ": the generated book should exercise it";
        }
    }
}

// The boxes from the period returns, and the totals, from the expected parts.
inline void compararDeclaracionesYTotales(const Carga &carga)
{
    // A column the stored returns never filled counts as 0.
    const auto d = [&](const char *columna) {
        const auto it = carga.declaraciones.find(QString::fromLatin1(columna));
        return it == carga.declaraciones.end() ? qint64(0) : it->second;
    };
    const struct {
        int pagina;
        const char *casilla;
        qint64 valor;
    } casos[] = {
        {2, "01", d("C01_RG_BASE_303")},
        {2, "02", d("C03_RG_CUOTA_303")},
        {2, "03", d("C04_RG_BASE_303")},
        {2, "04", d("C06_RG_CUOTA_303")},
        {2, "05", d("C07_RG_BASE_303")},
        {2, "06", d("C09_RG_CUOTA_303")},
        {2, "27", d("C12_RG_ISP_BASE_303")},
        {2, "28", d("C13_RG_ISP_CUOTA_303")},
        {2, "29", d("C14_RG_MOD_BASE_303")},
        {2, "30", d("C15_RG_MOD_CUOTA_303")},
        {2, "43", d("C25_RG_RE_MOD_BASE_303")},
        {2, "44", d("C26_RG_RE_MOD_CUOTA_303")},
        {4, "63", d("C43_RG_DE_REGU_BIENES_INVER_303")},
        {4, "522", d("C44_RG_DE_REGU_POR_PRORRATA_303")},
        {4, "639", d("C40_RG_DE_BASE_303")},
        {4, "62", d("C41_RG_DE_CUOTA_303")},
        {2, "500", 0},
        {2, "505", 0},
        {2, "643", 0},
        {2, "648", 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(carga.casilla(c.pagina, QString::fromLatin1(c.casilla)), c.valor) << c.pagina << "/" << c.casilla;

    // Signed sum in cents of a space-separated list of boxes on one page.
    const auto suma = [&](int pagina, const char *casillas) {
        qint64 total = 0;
        for (const QString &c : QString::fromLatin1(casillas).split(QLatin1Char(' ')))
            total += carga.casilla(pagina, c);
        return total;
    };
    const qint64 cuotas = suma(2, "02 04 06 08 10 12 14 22 24 26 546 548 552 28 30");
    EXPECT_EQ(carga.casilla(2, QStringLiteral("33")), suma(2, "01 03 05 07 09 11 13 21 23 25 545 547 551 27 29"));
    EXPECT_EQ(carga.casilla(2, QStringLiteral("34")), cuotas);
    // Total accrued quota: the ordinary quotas plus the surcharge quotas and their modification.
    const qint64 total47 = cuotas + suma(2, "36 600 602 42 44");
    EXPECT_EQ(carga.casilla(2, QStringLiteral("47")), total47);
    EXPECT_EQ(carga.casilla(3, QStringLiteral("48")), suma(3, "190 192 555 603 194 557 605"));
    EXPECT_EQ(carga.casilla(3, QStringLiteral("53")), suma(3, "203 205 572 620 207 574 622"));
    EXPECT_EQ(carga.casilla(4, QStringLiteral("59")), suma(4, "221 223 584 632 225 586 634"));
    EXPECT_EQ(carga.casilla(4, QStringLiteral("597")), suma(4, "587 589 591 635 593 595 637"));
    // Deductions gather totals from pages 3 and 4, the agriculture quota, the returned quota and
    // both regularisations; box 65 must be the accrued total minus this.
    const qint64 deducciones = suma(3, "49 51 53") + suma(4, "55 57 59 598 61 62 63 522");
    EXPECT_EQ(carga.casilla(4, QStringLiteral("64")), deducciones);
    EXPECT_EQ(carga.casilla(4, QStringLiteral("65")), total47 - deducciones);
}

} // namespace esperado390
