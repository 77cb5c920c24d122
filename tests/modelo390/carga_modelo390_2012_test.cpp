// The 2012 layout's loaders against sums worked out here from the same rows:
// a generated 2012 company, a handful of lines that each hit one rule, and an
// empty book.
#include "carga_anterior_esperada.h"

#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/DisenoModelo390_2012.h"

#include <gtest/gtest.h>

namespace {

using namespace esperadoAnterior;
using C = Columna;
using Filtro = std::function<bool(const Linea &)>;

// Appends the boxes of mas after those already in cajas, in order.
void anadir(std::vector<Caja> &cajas, const std::vector<Caja> &mas)
{
    cajas.insert(cajas.end(), mas.begin(), mas.end());
}

// Wraps f so a line must also be at rate t; the rows and sections below use it to split one filter
// rate by rate.
Filtro deTasa(double t, Filtro f)
{
    return [=](const Linea &l) { return tasa(l, t) && f(l); };
}

// Each section of the return with the lines it takes, rate by rate.
std::vector<Caja> cajas2012()
{
    std::vector<Caja> cajas;
    // Like the 2011 builder but with no column choice: each (rate, base, quota) triple adds par's
    // boxes for the lines at that rate that pass f.
    const auto filas = [&](int pagina, Filtro f,
                           std::initializer_list<std::tuple<double, const char *, const char *>> t) {
        for (const auto &[r, base, cuota] : t)
            anadir(cajas, par(pagina, base, cuota, deTasa(r, f)));
    };
    // Reverse-charge lines with casilla44 0 join the class-1 rate rows without a deductible test:
    // in the rule test a non-deductible 500 at 21 adds to 1000 of class 1, giving 05 = 1500 and 06
    // = 315. The 2012 rows cover 4, 8, 10, 18 and 21, so lines at 7 or 16 reach no page-2 row.
    filas(2,
          [](const Linea &l) {
              return emitida(l) && ((l.clase == 1 && l.deducible == 1) || (l.clase == 6 && l.casilla44 == 0));
          },
          {{4, "01", "02"}, {8, "527", "528"}, {10, "03", "04"}, {18, "529", "530"}, {21, "05", "06"}});
    // Classes 2 and 3 share these rows; the used-goods sale of 400 at 18 gives 537 = 400.
    filas(2, [](const Linea &l) { return emitida(l) && (l.clase == 2 || l.clase == 3) && l.deducible == 1; },
          {{4, "07", "08"}, {8, "535", "536"}, {10, "09", "10"}, {18, "537", "538"}, {21, "11", "12"}});
    // Class 4 has rows only at 18 and 21; the 250 travel agency line at 18 gives 539 = 250.
    filas(2, [](const Linea &l) { return emitida(l) && l.clase == 4 && l.deducible == 1; },
          {{18, "539", "540"}, {21, "13", "14"}});
    filas(2,
          [](const Linea &l) {
              // Intra-community lines are split by the goods/services mark, so a line with an
              // empty mark (the 77 at 21) matches neither filter; the received 200 goods at 8 give
              // 541 = 200 and the 100 service at 21 gives 551 = 100.
              return vigente(l) && l.clase == 5 && l.bienServicio == QLatin1String("B") && l.deducible == 1;
          },
          {{4, "21", "22"}, {8, "541", "542"}, {10, "23", "24"}, {18, "543", "544"}, {21, "25", "26"}});
    filas(2,
          [](const Linea &l) {
              return vigente(l) && l.clase == 5 && l.bienServicio == QLatin1String("S") && l.deducible == 1;
          },
          {{4, "545", "546"}, {8, "549", "550"}, {10, "547", "548"}, {18, "553", "554"}, {21, "551", "552"}});
    // With casilla44 1 a reverse charge goes to 27/28 at any rate and with no deductible test: the
    // non-deductible 300 at 8 gives 27 = 300 and 28 = 24.
    anadir(cajas, par(2, "27", "28", [](const Linea &l) { return emitida(l) && l.clase == 6 && l.casilla44 == 1; }));
    // A surcharge row takes issued deductible class-1 lines whose surcharge lies below hasta and
    // above desde, or at desde too when incluido is set; the quota is read from the Recargo
    // column.
    const auto recargo = [&](double desde, double hasta, bool incluido, const char *base, const char *cuota) {
        anadir(cajas, par(
                          2, base, cuota,
                          [=](const Linea &l) {
                              return emitida(l) && l.clase == 1 && l.deducible == 1 &&
                                     (incluido ? l.recargo >= desde : l.recargo > desde) && l.recargo < hasta;
                          },
                          C::Recargo));
    };
    // The 0.4 to 0.6 band puts a stored 0.55 with 0.5: 200 and 100 give 35 = 300 and 36 = 1 + 0.55
    // = 1.55.
    recargo(0.4, 0.6, false, "35", "36");
    recargo(0.9, 1.1, false, "37", "38");
    // The only band that includes its lower bound: 300 at exactly 1.4 lands in 599 with 600 = 4.2,
    // while 1.5 equals hasta and reaches no band.
    recargo(1.4, 1.5, true, "599", "600");
    recargo(3.9, 4.1, false, "39", "40");
    recargo(5.1, 5.3, false, "601", "602");
    recargo(1.74, 1.76, false, "41", "42");

    // A null investment mark matches neither 0 nor 1; the 123 received at 4 without a mark leaves
    // 190 at 0.
    const auto inversion = [](const Linea &l, int v) { return l.inversion && *l.inversion == v; };
    // Walks the seven 2012 purchase rates in order and takes the next two names from casillas for
    // each as base and quota, so casillas must hold at least 14 names paired in the rate order 4,
    // 7, 8, 10, 16, 18, 21.
    const auto seccion = [&](int pagina, int clase, Filtro variante, std::initializer_list<const char *> casillas) {
        static const double tasas[] = {4, 7, 8, 10, 16, 18, 21};
        auto it = casillas.begin();
        for (double t : tasas) {
            const char *base = *it++;
            const char *cuota = *it++;
            anadir(cajas, par(pagina, base, cuota, deTasa(t, [=](const Linea &l) {
                                  return recibida(l) && l.clase == clase && l.deducible == 1 && variante(l);
                              })));
        }
    };
    // The reverse charge whose type does not go to 27/28 joins the domestic
    // current goods whatever its marks.
    const std::vector<Caja> interiores = [&] {
        std::vector<Caja> c;
        // In the rule test the non-deductible investment reverse charge of 1000 at 10 gives 603 =
        // 1000 and 604 = 100, and the class-1 purchases of 60 and 100 at 21 give 605 = 160 and 606
        // = 33.6.
        static const std::tuple<double, const char *, const char *> t[] = {
            {4, "190", "191"},  {7, "192", "193"},  {8, "555", "556"}, {10, "603", "604"},
            {16, "194", "195"}, {18, "557", "558"}, {21, "605", "606"}};
        for (const auto &[r, base, cuota] : t)
            anadir(c, par(3, base, cuota, deTasa(r, [=](const Linea &l) {
                              return recibida(l) && ((l.clase == 1 && l.deducible == 1 && inversion(l, 0)) ||
                                                     (l.clase == 6 && l.casilla44 == 0));
                          })));
        return c;
    }();
    anadir(cajas, interiores);
    // Class-1 investment purchases: the 5000 received at 18 gives 565 = 5000.
    seccion(3, 1, [=](const Linea &l) { return inversion(l, 1); },
            {"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614"});
    // Class 2 has an all-lines section and an investment-only one, so the imported investment good
    // at 21 counts in both: 621 = 2000 and 625 = 2000.
    seccion(3, 2, [](const Linea &) { return true; },
            {"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622"});
    seccion(3, 2, [=](const Linea &l) { return inversion(l, 1); },
            {"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626"});
    // Class 5 on page 4 splits goods into current and investment sections and keeps services in
    // one section whatever their investment mark.
    seccion(4, 5, [=](const Linea &l) { return inversion(l, 0) && l.bienServicio == QLatin1String("B"); },
            {"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630"});
    seccion(4, 5, [=](const Linea &l) { return inversion(l, 1) && l.bienServicio == QLatin1String("B"); },
            {"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634"});
    seccion(4, 5, [](const Linea &l) { return l.bienServicio == QLatin1String("S"); },
            {"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638"});
    // Received deductible class-3 lines at any rate: the 800 at 12 gives 60 = 800 and 61 = 96.
    anadir(cajas, par(4, "60", "61", [](const Linea &l) { return recibida(l) && l.clase == 3 && l.deducible == 1; }));
    anadir(cajas, cajasPaginas67());
    return cajas;
}

// Unlike the 2011 call, the flag is true and the surcharge group is empty; the class-1 group lists
// its boxes in the 2012 rate order 4, 8, 10, 18, 21.
void comparar2012(const CargaAnterior &carga)
{
    compararCarga(carga, CatalogoModelo390_2012(), cajas2012(),
                  {true,
                   {"01", "527", "03", "529", "05", "27", "29", "31"},
                   {"07", "535", "09", "537", "11"},
                   {"539", "13"},
                   {}});
}

// Builds a demo company for fiscal year 2012 from seed 2012 with 900 book entries, checks the load
// against the sums above, then requires the listed boxes to be non-zero.
TEST(CargaModelo390_2012, AGeneratedCompanyFillsEveryBoxWithItsBookSums)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 2012;
    opciones.fiscalYear = 2012;
    opciones.vatBookEntries = 900;
    const TempDatabase db(opciones);
    const CargaAnterior carga(DisenoModelo390_2012(), db);
    comparar2012(carga);
    // The book of 2012 holds both rates of the year, in every section the
    // generator fills.
    for (const char *casilla : {"01", "527", "03", "529", "05", "35", "37", "599", "39", "601", "41", "27", "21", "543",
                                "551", "07", "537", "539"})
        EXPECT_NE(carga.casilla(2, casilla), 0) << casilla;
    // Each box is read on both page 3 and page 4 and the two are added, so the check holds
    // whichever page carries it.
    for (const char *casilla : {"557", "605", "565", "613", "573", "621", "581", "629", "192", "194"})
        EXPECT_NE(carga.casilla(3, casilla) + carga.casilla(4, casilla), 0) << casilla;
    EXPECT_NE(carga.casilla(6, "95"), 0);
    EXPECT_NE(carga.casilla(7, "523"), 0);
}

// One line per rule of the loaders, each with the boxes it must move.
TEST(CargaModelo390_2012, EachRuleHoldsForItsOwnLine)
{
    // A database with no book lines; the script adds one line per rule with its own amount, and
    // the 99999 and 88888 lines must reach no box.
    const TempDatabase db;
    QString script = scriptLineas({
        {"class 1 at 21 %", "R", 0, 1, 21, 0, 1000, 1, "0", "B", 1},
        {"reverse charge at 21 %, not deductible, to the rate row", "R", 0, 6, 21, 0, 500, 0, "0", "S", 1},
        {"reverse charge to 27/28 at 8 %", "R", 0, 6, 8, 0, 300, 0, "0", "S", 2},
        {"reverse charge without a VAT type: nowhere", "R", 0, 6, 10, 0, 900, 1, "0", "S", 0},
        {"class 1 not deductible: nowhere", "R", 0, 1, 10, 0, 700, 0, "0", "B", 1},
        {"issued at 7 %: nowhere on page 2", "R", 0, 1, 7, 0, 111, 1, "0", "B", 1},
        {"issued at 16 %: nowhere on page 2", "R", 0, 2, 16, 0, 222, 1, "0", "B", 1},
        {"used goods at 18 %", "R", 0, 3, 18, 0, 400, 1, "0", "B", 1},
        {"travel agency at 18 %", "R", 0, 4, 18, 0, 250, 1, "0", "S", 1},
        {"intra-community goods on the received side", "S", 0, 5, 8, 0, 200, 1, "0", "B", 1},
        {"intra-community service", "S", 0, 5, 21, 0, 100, 1, "0", "S", 1},
        {"intra-community without a mark: nowhere", "S", 0, 5, 21, 0, 77, 1, "0", "", 1},
        {"surcharge 0.5 %", "R", 0, 1, 4, 0.5, 200, 1, "0", "B", 1},
        {"surcharge stored as 0.55 %: same box", "R", 0, 1, 4, 0.55, 100, 1, "0", "B", 1},
        {"surcharge 1.4 %: lower bound included", "R", 0, 1, 10, 1.4, 300, 1, "0", "B", 1},
        {"surcharge 1.5 %: nowhere", "R", 0, 1, 10, 1.5, 50, 1, "0", "B", 1},
        {"received at 21 % with surcharge 5.2 %", "S", 0, 1, 21, 5.2, 60, 1, "0", "B", 1},
        {"received at 21 % without surcharge: same box", "S", 0, 1, 21, 0, 100, 1, "0", "B", 1},
        {"received reverse charge at 10 %, investment, not deductible", "S", 0, 6, 10, 0, 1000, 0, "1", "S", 1},
        {"received investment good at 18 %", "S", 0, 1, 18, 0, 5000, 1, "1", "B", 1},
        {"received without investment mark: no domestic section", "S", 0, 1, 4, 0, 123, 1, "NULL", "B", 1},
        {"imported investment good at 21 %: both import sections", "S", 0, 2, 21, 0, 2000, 1, "1", "B", 1},
        {"agriculture compensation", "S", 0, 3, 12, 0, 800, 1, "0", "B", 1},
        {"exempt domestic purchase", "S", 0, 1, 0, 0, 90, 1, "0", "S", 1},
        {"not deductible purchase", "S", 0, 1, 21, 0, 40, 0, "0", "S", 1},
        {"deductible reverse charge received", "S", 0, 6, 21, 0, 75, 1, "0", "S", 2},
        {"exempt used-goods sale", "R", 0, 2, 0, 0, 600, 1, "0", "B", 1},
        {"an entry the returns leave out", "R", 1, 1, 21, 0, 99999, 1, "0", "B", 1},
        {"a base line without its entry", nullptr, 0, 1, 21, 0, 88888, 1, "0", "B", 1},
    });
    // The two returns are expected to give 103 = 10 + 1 = 11, 104 = 20 + 2 = 22, 110 = -5 + 3 = -2
    // and 95 = 150; only period 1 is marked as a monthly refund, so 96 takes its 7 alone, and the
    // last period's C49 of -150 is expected as 97 = 150 with 98 = 0.
    script += QStringLiteral("INSERT INTO MODELO303 (IDMODELO303_303, PERIODONUMERO_303, "
                             "IMPORTEINGRESO_303, C42_ENTREGASINTRA_303, "
                             "C43_EXPORTACIONES_303, C44_OPERACIONESNOSUJETAS_303, "
                             "C49_IMPORTECOMPENSAR_303, C50_IMPORTEDEVOLUCION_303, "
                             "DEVOLUCIONMENSUAL_303) VALUES (1, 1, 100, 10, 20, -5, 80, 7, 1);\n"
                             "INSERT INTO MODELO303 (IDMODELO303_303, PERIODONUMERO_303, "
                             "IMPORTEINGRESO_303, C42_ENTREGASINTRA_303, "
                             "C43_EXPORTACIONES_303, C44_OPERACIONESNOSUJETAS_303, "
                             "C49_IMPORTECOMPENSAR_303, C50_IMPORTEDEVOLUCION_303, "
                             "DEVOLUCIONMENSUAL_303) VALUES (2, 4, 50, 1, 2, 3, -150, 9, 0);\n"
                             "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                             "INICIALDEBE_CTA, INICIALHABER_CTA) "
                             "VALUES (1, '47000001', 100, 0);\n"
                             "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                             "INICIALDEBE_CTA, INICIALHABER_CTA) "
                             "VALUES (2, '47070001', 0, 20);\n"
                             "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                             "INICIALDEBE_CTA, INICIALHABER_CTA) "
                             "VALUES (3, '47010001', 500, 0);\n");
    db.run(script, TempDatabase::adminName());

    const CargaAnterior carga(DisenoModelo390_2012(), db);
    comparar2012(carga);
    // 03 = 350 is the 300 and 50 at 10, with the non-deductible 700 and the 900 reverse charge
    // left out; 230 = 90 takes the zero-quota exempt purchase, 232 = 40 the non-deductible one,
    // and 523 = 75 the deductible received reverse charge.
    compararCifras(carga, {
                              {2, "05", 1500},     {2, "06", 315},   {2, "27", 300},  {2, "28", 24},    {2, "03", 350},
                              {2, "537", 400},     {2, "539", 250},  {2, "541", 200}, {2, "551", 100},  {2, "35", 300},
                              {2, "36", 1.55},     {2, "599", 300},  {2, "600", 4.2}, {2, "33", 3400},  {3, "605", 160},
                              {3, "606", 33.6},    {3, "603", 1000}, {3, "604", 100}, {3, "565", 5000}, {3, "190", 0},
                              {3, "621", 2000},    {3, "625", 2000}, {3, "55", 420},  {4, "60", 800},   {4, "61", 96},
                              {4, "65", -1460.85}, {6, "85", 120},   {6, "95", 150},  {6, "103", 11},   {6, "104", 22},
                              {6, "110", -2},      {6, "96", 7},     {6, "97", 150},  {6, "98", 0},     {6, "101", 896},
                              {6, "102", 650},     {6, "106", 600},  {6, "112", 0},   {7, "230", 90},   {7, "232", 40},
                              {7, "523", 75},
                          });
}

// With no book lines and no period returns, every loaded box must be 0, yet page 2 must still be
// filled and hold box 47 exactly once.
TEST(CargaModelo390_2012, AnEmptyBookAndNoPeriodReturnsGiveZeros)
{
    const TempDatabase db;
    const CargaAnterior carga(DisenoModelo390_2012(), db);
    for (const auto &[pagina, casillas] : carga.valores.paginas()) {
        for (const auto &[casilla, valor] : casillas)
            EXPECT_EQ(valor.toDouble(), 0.0) << pagina << "/" << casilla.toStdString();
    }
    EXPECT_FALSE(carga.valores.pagina(2).empty());
    EXPECT_EQ(carga.valores.pagina(2).count(QStringLiteral("47")), 1u);
}

} // namespace
