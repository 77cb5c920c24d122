// The 2011 layout's loaders against sums worked out here from the same rows:
// a generated 2011 company, a handful of lines that each hit one rule, and an
// empty book.
#include "carga_anterior_esperada.h"

#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/DisenoModelo390_2011.h"

#include <gtest/gtest.h>

namespace {

using namespace esperadoAnterior;
using C = Columna;
using Filtro = std::function<bool(const Linea &)>;
using Tasas = std::initializer_list<std::tuple<double, const char *, const char *>>;

// Appends the boxes of mas after those already in cajas, keeping their order, so the expected list
// follows the order in which the sections below are declared.
void anadir(std::vector<Caja> &cajas, const std::vector<Caja> &mas)
{
    cajas.insert(cajas.end(), mas.begin(), mas.end());
}

// Each section of the return with the lines it takes, rate by rate.
std::vector<Caja> cajas2011()
{
    std::vector<Caja> cajas;
    // For each (rate, base box, quota box) triple, adds the pair par builds on that page for lines
    // that are at that rate and pass f; the quota box reads column cuota, which is Cuota unless a
    // caller passes another.
    const auto filas = [&](int pagina, Filtro f, Tasas t, Columna cuota = C::Cuota) {
        for (const auto &[r, base, q] : t)
            anadir(cajas, par(
                              pagina, base, q, [=](const Linea &l) { return tasa(l, r) && f(l); }, cuota));
    };
    // Issued deductible class-1 lines are split over the 2011 rates 4, 7, 8, 16 and 18; a line at
    // 21 or 10 matches no triple, which is why the rule test expects its 333 and 444 nowhere.
    filas(2, [](const Linea &l) { return emitida(l) && l.clase == 1 && l.deducible == 1; },
          {{4, "01", "02"}, {7, "03", "04"}, {8, "527", "528"}, {16, "05", "06"}, {18, "529", "530"}});
    filas(2, [](const Linea &l) { return emitida(l) && (l.clase == 2 || l.clase == 3) && l.deducible == 1; },
          {{4, "07", "08"}, {7, "09", "10"}, {8, "535", "536"}, {16, "11", "12"}, {18, "537", "538"}});
    // Class 4 has rows only at 16 and 18, so a class-4 line at any other rate is left off page 2.
    filas(2, [](const Linea &l) { return emitida(l) && l.clase == 4 && l.deducible == 1; },
          {{16, "13", "14"}, {18, "539", "540"}});
    // Filtered with vigente instead of emitida: the rule test's received class-5 lines at 16 (100
    // and 2000) are expected here, giving box 25 = 2100 and box 26 = 336.
    filas(2, [](const Linea &l) { return vigente(l) && l.clase == 5 && l.deducible == 1; },
          {{4, "21", "22"}, {7, "23", "24"}, {8, "541", "542"}, {16, "25", "26"}, {18, "543", "544"}});
    // No rate filter, so every issued deductible class-6 line reaches 27/28: 500 at 21 and 300 at
    // 8 give 27 = 800 and 28 = 105 + 24 = 129, while the non-deductible 900 stays out.
    anadir(cajas, par(2, "27", "28", [](const Linea &l) { return emitida(l) && l.clase == 6 && l.deducible == 1; }));
    // A surcharge row takes a line only when its stored surcharge is within 1e-9 of 0.5, 1, 4 or
    // 1.75, and its quota is read from the Recargo column; 0.55 and 1.4 therefore fall in no row,
    // and 200 at 0.5 gives 35 = 200 with 36 = 1.
    for (const auto &[r, base, cuota] : Tasas{{0.5, "35", "36"}, {1, "37", "38"}, {4, "39", "40"}, {1.75, "41", "42"}})
        anadir(cajas, par(
                          2, base, cuota,
                          [=](const Linea &l) {
                              return emitida(l) && l.clase == 1 && l.deducible == 1 && std::abs(l.recargo - r) < 1e-9;
                          },
                          C::Recargo));

    // A line whose investment mark is null is neither current (0) nor investment (1), so every
    // section filtered on the mark leaves it out.
    const auto inversion = [](const Linea &l, int v) { return l.inversion && *l.inversion == v; };
    // A page-3/4 section: received deductible lines of the given class that also pass the variant,
    // split rate by rate through filas.
    const auto seccion = [&](int pagina, int clase, Filtro variante, Tasas t) {
        filas(
            pagina, [=](const Linea &l) { return recibida(l) && l.clase == clase && l.deducible == 1 && variante(l); },
            t);
    };
    const Filtro todas = [](const Linea &) { return true; };
    const Filtro corrientes = [=](const Linea &l) { return inversion(l, 0); };
    const Filtro deInversion = [=](const Linea &l) { return inversion(l, 1); };
    // Current and investment class-1 purchases fill separate sections; in the rule test 60 and 100
    // received at 18 give 557 = 160 and 558 = 28.8.
    seccion(3, 1, corrientes,
            {{4, "190", "191"}, {7, "192", "193"}, {8, "555", "556"}, {16, "194", "195"}, {18, "557", "558"}});
    seccion(3, 1, deInversion,
            {{4, "196", "197"}, {7, "198", "199"}, {8, "563", "564"}, {16, "200", "201"}, {18, "565", "566"}});
    // Class 2 has an all-lines section and an investment-only one, so an imported investment good
    // counts in both: its 500 at 8 gives 571 = 500 and 575 = 500.
    seccion(3, 2, todas,
            {{4, "202", "203"}, {7, "204", "205"}, {8, "571", "572"}, {16, "206", "207"}, {18, "573", "574"}});
    seccion(3, 2, deInversion,
            {{4, "208", "209"}, {7, "210", "211"}, {8, "575", "576"}, {16, "212", "213"}, {18, "577", "578"}});
    // The same split for class 5 on page 4: the 2000 investment good and the 100 service at 16
    // give 218 = 2100, while 224 takes the 2000 alone.
    seccion(4, 5, todas,
            {{4, "214", "215"}, {7, "216", "217"}, {8, "579", "580"}, {16, "218", "219"}, {18, "581", "582"}});
    seccion(4, 5, deInversion,
            {{4, "220", "221"}, {7, "222", "223"}, {8, "583", "584"}, {16, "224", "225"}, {18, "585", "586"}});
    // Received deductible class-3 lines go to 60/61 whatever their rate.
    anadir(cajas, par(4, "60", "61", [](const Linea &l) { return recibida(l) && l.clase == 3 && l.deducible == 1; }));
    anadir(cajas, cajasPaginas67());
    return cajas;
}

// The groups list the page-2 base boxes of class 1 (with 27, 29 and 31), of classes 2 and 3, of
// class 4 and of the surcharges, in the rate order cajas2011 uses; the leading flag is false where
// the 2012 call passes true.
void comparar2011(const CargaAnterior &carga)
{
    compararCarga(carga, CatalogoModelo390_2011(), cajas2011(),
                  {false,
                   {"01", "03", "527", "05", "529", "27", "29", "31"},
                   {"07", "09", "535", "11", "537"},
                   {"13", "539"},
                   {"35", "37", "39", "41"}});
}

// Builds a demo company for fiscal year 2011 from seed 2011 with 900 book entries, checks the load
// against the sums above, then requires the listed boxes to be non-zero.
TEST(CargaModelo390_2011, AGeneratedCompanyFillsEveryBoxWithItsBookSums)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 2011;
    opciones.fiscalYear = 2011;
    opciones.vatBookEntries = 900;
    const TempDatabase db(opciones);
    const CargaAnterior carga(DisenoModelo390_2011(), db);
    comparar2011(carga);
    // The late invoices at 7 % and 16 % fill their rows too.
    for (const char *casilla : {"01", "03", "527", "05", "529", "35", "37", "39", "41", "27", "21", "23", "541", "25",
                                "543", "07", "09", "535", "11", "537", "13", "539", "33", "47"})
        EXPECT_NE(carga.casilla(2, casilla), 0) << casilla;
    // Each box is read on both page 3 and page 4 and the two are added, so the check holds
    // whichever page carries it.
    for (const char *casilla : {"557", "565", "573", "577", "581", "194", "49"})
        EXPECT_NE(carga.casilla(3, casilla) + carga.casilla(4, casilla), 0) << casilla;
    EXPECT_NE(carga.casilla(6, "112"), 0);
    EXPECT_NE(carga.casilla(7, "523"), 0);
}

// One line per rule of the loaders, each with the boxes it must move.
TEST(CargaModelo390_2011, EachRuleHoldsForItsOwnLine)
{
    // A database with no book lines; the script below adds one line per rule, each with its own
    // amount, so every expected figure can be traced to the lines that should reach it.
    const TempDatabase db;
    // The 99999 entry the returns leave out and the 88888 base line without an entry appear in
    // none of the expected figures.
    QString script = scriptLineas({
        {"class 1 at 16 %", "R", 0, 1, 16, 0, 1000, 1, "0", "B", 1},
        {"class 1 at 21 %: nowhere", "R", 0, 1, 21, 0, 333, 1, "0", "B", 1},
        {"class 1 at 10 %: nowhere", "R", 0, 1, 10, 0, 444, 1, "0", "B", 1},
        {"reverse charge at 21 %, deductible, flag 0: to 27/28", "R", 0, 6, 21, 0, 500, 1, "0", "S", 1},
        {"reverse charge at 8 %, deductible, flag 1: to 27/28", "R", 0, 6, 8, 0, 300, 1, "0", "S", 2},
        {"reverse charge not deductible: nowhere", "R", 0, 6, 18, 0, 900, 0, "0", "S", 1},
        {"intra-community service at 16 %: goods rows", "S", 0, 5, 16, 0, 100, 1, "0", "S", 1},
        {"intra-community goods at 7 %", "R", 0, 5, 7, 0, 200, 1, "0", "B", 1},
        {"surcharge 0.5 %", "R", 0, 1, 4, 0.5, 200, 1, "0", "B", 1},
        {"surcharge 0.55 %: no surcharge row", "R", 0, 1, 4, 0.55, 100, 1, "0", "B", 1},
        {"surcharge 1.4 %: no surcharge row", "R", 0, 1, 18, 1.4, 50, 1, "0", "B", 1},
        {"surcharge 1.75 %", "R", 0, 1, 18, 1.75, 400, 1, "0", "B", 1},
        {"received at 10 %: nowhere", "S", 0, 1, 10, 0, 700, 1, "0", "B", 1},
        {"received at 18 % with surcharge 4 %", "S", 0, 1, 18, 4, 60, 1, "0", "B", 1},
        {"received at 18 % without surcharge: same box", "S", 0, 1, 18, 0, 100, 1, "0", "B", 1},
        {"received reverse charge: nowhere on page 3", "S", 0, 6, 18, 0, 1000, 1, "0", "S", 1},
        {"intra-community investment good at 16 %: both sections", "S", 0, 5, 16, 0, 2000, 1, "1", "B", 1},
        {"imported investment good at 8 %: both import sections", "S", 0, 2, 8, 0, 500, 1, "1", "B", 1},
        {"agriculture compensation", "S", 0, 3, 12, 0, 800, 1, "0", "B", 1},
        {"an entry the returns leave out", "R", 1, 1, 18, 0, 99999, 1, "0", "B", 1},
        {"a base line without its entry", nullptr, 0, 1, 18, 0, 88888, 1, "0", "B", 1},
    });
    // Two stored returns, periods 1 and 4: their income amounts give 95 = 100 + 50 = 150, and the
    // last period's C49 of 80 is expected in 98 while 97 stays 0.
    script += QStringLiteral(
        "INSERT INTO MODELO303 (IDMODELO303_303, PERIODONUMERO_303, IMPORTEINGRESO_303, C42_ENTREGASINTRA_303, "
        "C43_EXPORTACIONES_303, C44_OPERACIONESNOSUJETAS_303, C49_IMPORTECOMPENSAR_303, C50_IMPORTEDEVOLUCION_303, "
        "DEVOLUCIONMENSUAL_303) VALUES (1, 1, 100, 10, 20, 5, -150, 7, 1);\n"
        "INSERT INTO MODELO303 (IDMODELO303_303, PERIODONUMERO_303, IMPORTEINGRESO_303, C42_ENTREGASINTRA_303, "
        "C43_EXPORTACIONES_303, C44_OPERACIONESNOSUJETAS_303, C49_IMPORTECOMPENSAR_303, C50_IMPORTEDEVOLUCION_303, "
        "DEVOLUCIONMENSUAL_303) VALUES (2, 4, 50, 1, 2, 3, 80, 9, 0);\n");
    db.run(script, TempDatabase::adminName());

    const CargaAnterior carga(DisenoModelo390_2011(), db);
    comparar2011(carga);
    // 01 = 300 gathers the 200 and the 100 at rate 4 whatever their surcharge; 101 = 896 is the
    // 800 agriculture base plus its 12 % quota of 96.
    compararCifras(carga, {
                              {2, "05", 1000},  {2, "06", 160},   {2, "27", 800},  {2, "28", 129},   {2, "25", 2100},
                              {2, "26", 336},   {2, "23", 200},   {2, "35", 200},  {2, "36", 1},     {2, "41", 400},
                              {2, "42", 7},     {2, "01", 300},   {3, "557", 160}, {3, "558", 28.8}, {3, "49", 28.8},
                              {4, "218", 2100}, {4, "224", 2000}, {3, "571", 500}, {3, "575", 500},  {6, "110", 0},
                              {6, "97", 0},     {6, "98", 80},    {6, "112", 600}, {6, "95", 150},   {6, "101", 896},
                          });
}

// With no book lines and no period returns, every loaded box must be 0 and page 6 must not hold
// box 110 at all.
TEST(CargaModelo390_2011, AnEmptyBookAndNoPeriodReturnsGiveZeros)
{
    const TempDatabase db;
    const CargaAnterior carga(DisenoModelo390_2011(), db);
    for (const auto &[pagina, casillas] : carga.valores.paginas()) {
        for (const auto &[casilla, valor] : casillas)
            EXPECT_EQ(valor.toDouble(), 0.0) << pagina << "/" << casilla.toStdString();
    }
    EXPECT_EQ(carga.valores.pagina(6).count(QStringLiteral("110")), 0u) << "box 110 is not loaded";
}

} // namespace
