// The box-editing rules over a box map: the quota of a base box, the totals
// and results, and the page-6 settlement with its territory split and
// volume total. After every sequence of edits the form's own formulas hold.
#include "modelo390/engine/CalcularTotales.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/EdicionModelo390.h"
#include "modelo390/engine/ReglaCuota.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/SumaCasillas.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Every rule here runs against the current layout and its catalogue, the same layout Ventana
// builds its editing model with.
const DisenoModelo390 &diseno()
{
    return DisenoModelo390Actual();
}

const CatalogoCasillas &catalogo()
{
    return diseno().catalogo;
}

// Amounts are rounded to two decimals throughout, and Ventana passes the same value to the editing
// model.
constexpr int Decimales = 2;

ClaveCasilla clave(int pagina, const char *casilla)
{
    return {pagina, QString::fromLatin1(casilla)};
}

// The editing rules round a total as the layout marks it; the loaders may
// say otherwise for their own totals.
TEST(TotalesCasillas, ASumIsRoundedAsTheLayoutMarksIt)
{
    // Each pass sets 190 to 10.125 and 192 to 0, so the target 48 is 190 minus 192, which is
    // 10.125 before rounding. Without a fourth argument the sum follows its redondeada mark and
    // gives 10.12 when the sum is marked. Passing the opposite flag reverses the outcome, so the
    // caller's argument overrides the mark.
    for (const bool redondeada : {true, false}) {
        SumaCasillas suma;
        suma.destino = {3, QStringLiteral("48")};
        suma.terminos = {{{3, QStringLiteral("190")}, 1}, {{3, QStringLiteral("192")}, -1}};
        suma.redondeada = redondeada;
        ValoresCasillas v;
        v.asignar({3, QStringLiteral("190")}, 10.125);
        v.asignar({3, QStringLiteral("192")}, 0.0);
        CalcularSuma(suma, v, 2);
        EXPECT_DOUBLE_EQ(v.importe(suma.destino), redondeada ? 10.12 : 10.125) << redondeada;
        CalcularSuma(suma, v, 2, !redondeada);
        EXPECT_DOUBLE_EQ(v.importe(suma.destino), redondeada ? 10.125 : 10.12) << redondeada;
    }
}

// The quota box is on the base box's page and is the base's number plus one, padded to at least
// two digits: 09 gives 10 and 654 gives 655. A box that is not a number has no quota box.
TEST(ReglaCuota, QuotaBoxIsTheNextNumberWithTwoDigitsAtLeast)
{
    EXPECT_EQ(CasillaCuota(clave(2, "01"))->casilla, QStringLiteral("02"));
    EXPECT_EQ(CasillaCuota(clave(2, "07"))->casilla, QStringLiteral("08"));
    EXPECT_EQ(CasillaCuota(clave(2, "09"))->casilla, QStringLiteral("10"));
    EXPECT_EQ(CasillaCuota(clave(7, "654"))->pagina, 7);
    EXPECT_EQ(CasillaCuota(clave(7, "654"))->casilla, QStringLiteral("655"));
    EXPECT_FALSE(CasillaCuota(clave(7, "ACTIVIDAD_1")));
}

// One base edit: the page, the base box and its value, the quota box the rule should write, and
// the quota expected after rounding.
struct CasoCuota {
    int pagina;
    const char *base;
    QVariant valor;
    const char *cuota;
    double esperada;
};

TEST(ReglaCuota, BaseWritesItsQuotaAtTheRateOfItsBox)
{
    // The rates follow from the numbers. 1000 giving 40 is 4 %, 03 is 10 %, 05 is 21 % (33.33 ×
    // 0.21 = 6.9993), 599 is 1.4 % and 601 is 5.2 %.
    const CasoCuota casos[] = {
        {2, "01", 1000.0, "02", 40.0},
        {2, "03", 1000.0, "04", 100.0},
        {2, "05", 33.33, "06", 7.0}, // 6.9993 rounds to 7.00
        {2, "35", 100.0, "36", 0.5},
        {2, "41", 100.0, "42", 1.75},
        {2, "599", 100.0, "600", 1.4},
        {2, "601", 100.0, "602", 5.2},
        {2, "07", 1000.0, "08", 40.0},
        {2, "09", 1000.0, "10", 100.0},
        {3, "190", 12.5, "191", 0.5},
        {4, "637", -10.05, "638", -2.11}, // half away from zero below 0 too
        {7, "654", 1000.0, "655", 40.0},
        {7, "656", 1000.0, "657", 40.0},
        {2, "01", QVariant(), "02", 0.0}, // an emptied base writes 0
    };
    for (const CasoCuota &c : casos) {
        ValoresCasillas v;
        // The quota first holds a hand-typed 999.99, so each case shows that the rule overwrites
        // it.
        v.asignar(clave(c.pagina, c.cuota), 999.99); // a quota typed by hand
        v.asignar(clave(c.pagina, c.base), c.valor);
        // The call returns true when it wrote a quota.
        EXPECT_TRUE(RecalcularCuota(catalogo(), v, clave(c.pagina, c.base), Decimales)) << c.base;
        EXPECT_DOUBLE_EQ(v.importe(clave(c.pagina, c.cuota)), c.esperada) << c.base;
    }
}

TEST(ReglaCuota, BoxesWithoutRateOrRuleWriteNothing)
{
    // Boxes with no rate or no quota rule, including the total 33 and the quota box 02 itself. For
    // each one the call returns false and the map stays exactly as it was.
    const std::pair<int, const char *> casos[] = {
        {2, "27"}, {2, "43"}, {2, "02"}, {2, "33"}, {4, "60"}, {7, "230"}, {6, "99"}, {1, "NIF"},
    };
    for (const auto &[pagina, casilla] : casos) {
        ValoresCasillas v;
        v.asignar(clave(pagina, casilla), 1000.0);
        const ValoresCasillas antes = v;
        EXPECT_FALSE(RecalcularCuota(catalogo(), v, clave(pagina, casilla), Decimales)) << casilla;
        EXPECT_EQ(v, antes) << casilla;
    }
}

// The form's formulas, checked on the stored boxes.
void comprobarFormulas(const ValoresCasillas &v, double ComCuotasTC, const std::string &caso)
{
    const auto i = [&v](int pagina, const char *casilla) { return v.importe(clave(pagina, casilla)); };
    // Values are compared within 1e-9 because the formulas are evaluated here in doubles.
    constexpr double margen = 1e-9;
    EXPECT_NEAR(i(6, "84"), i(4, "65") + i(5, "83") + i(6, "658"), margen) << caso;
    if (HayRepartoTerritorio(diseno(), v, ComCuotasTC)) {
        EXPECT_NEAR(i(6, "92"), i(6, "84") * i(6, "87") / 100, margen) << caso;
        EXPECT_NEAR(i(6, "94"), i(6, "92") + i(6, "659") - i(6, "93"), margen) << caso;
        EXPECT_EQ(i(6, "86"), 0.0) << caso;
    } else {
        EXPECT_NEAR(i(6, "86"), i(6, "84") + i(6, "659") - i(6, "85"), margen) << caso;
        EXPECT_EQ(i(6, "92"), 0.0) << caso;
        EXPECT_EQ(i(6, "94"), 0.0) << caso;
    }
    double volumen = 0;
    for (const char *c : {"99", "653", "103", "104", "105", "110", "112", "100", "101", "102", "227", "228"})
        volumen += i(6, c);
    EXPECT_NEAR(i(6, "108"), volumen - i(6, "106") - i(6, "107"), margen) << caso;
}

// The return window's box events without the widgets: every edit enters a
// box, writes the value typed and leaves it, as the editing model receives
// them from the window.
struct Ventana {
    // The box map the window shows. The editing model reads and writes it only through Entrar,
    // Salir and CalcularTotales.
    ValoresCasillas v;
    // 10.00 is the earliest stored period's compensation.
    EdicionModelo390 edicion{diseno(), Decimales, [] { return 10.0; }};

    double ComCuotasTC() const { return edicion.ComCuotasEjercicioAnteriorTC(); }
    void totales() { edicion.CalcularTotales(v); }
    // Entrar receives the box's value before the edit and Salir receives the map after it, so the
    // model can tell whether the value changed. An unchanged value runs no rule, as
    // ALockedPageFollowsBox93 shows.
    void teclear(int pagina, const char *c, double valor)
    {
        const ClaveCasilla k = clave(pagina, c);
        edicion.Entrar(k, v.valor(k));
        v.asignar(k, valor);
        edicion.Salir(k, v, true);
    }
    void casilla(int pagina, const char *c, double valor) { teclear(pagina, c, valor); }
    void porcentaje(const char *c, double valor) { teclear(6, c, valor); }
    void compensacion(double valor) { teclear(6, "85", valor); }
    void casilla93(double valor) { teclear(6, "93", valor); }
    void volumen(const char *c, double valor) { teclear(6, c, valor); }
};

// A return whose result 65 is 40.00 (box 01 at 1000.00), 10.00 to compensate.
Ventana ventana(std::map<std::pair<int, std::string>, double> otras = {})
{
    // Starts with 01 at 1000 and 02 at 40. The extra boxes are set before the totals, so they take
    // part in the first settlement, and 85 takes 10 from the earliest period, giving 86 = 40 - 10
    // = 30.
    Ventana w;
    w.v.asignar(clave(2, "01"), 1000.0);
    w.v.asignar(clave(2, "02"), 40.0);
    for (const auto &[casilla, valor] : otras)
        w.v.asignar(clave(casilla.first, casilla.second.c_str()), valor);
    w.totales();
    return w;
}

// A named sequence of edits: the boxes set before the first totals, the edits made, and the page-6
// values expected at the end.
struct Secuencia {
    const char *nombre;
    std::map<std::pair<int, std::string>, double> inicio;
    std::function<void(Ventana &)> pasos;
    std::map<std::string, double> pagina6; // boxes of page 6 expected at the end
};

TEST(ReglasPagina6, SequencesOfEditsKeepTheFormulas)
{
    // For example, 87 at 50 gives 92 = 40 × 50 / 100 = 20 and, with 659 and 93 at 0, 94 = 20. With
    // 83 at 7 and 658 at 20, 84 is 40 + 7 + 20 = 67 and 86 is 67 - 5 - 10 = 52.
    const Secuencia secuencias[] = {
        {"start", {}, [](Ventana &) {}, {{"84", 40}, {"85", 10}, {"86", 30}, {"92", 0}, {"94", 0}}},
        {"change 87 twice",
         {},
         [](Ventana &w) {
             w.porcentaje("87", 60);
             w.porcentaje("87", 50);
         },
         {{"84", 40}, {"85", 10}, {"86", 0}, {"92", 20}, {"93", 0}, {"94", 20}}},
        {"type 93, then change 87",
         {},
         [](Ventana &w) {
             w.casilla93(5);
             w.porcentaje("87", 60);
         },
         {{"84", 40}, {"85", 0}, {"86", 0}, {"92", 24}, {"93", 0}, {"94", 24}}},
        {"type 93 alone",
         {},
         [](Ventana &w) { w.casilla93(5); },
         {{"84", 40}, {"85", 0}, {"86", 0}, {"92", 0}, {"93", 5}, {"94", -5}}},
        {"edit 07 after a split",
         {},
         [](Ventana &w) {
             w.porcentaje("87", 60);
             // 07 at 1000 adds its quota of 40 (4 %) to 84, which becomes 80, so 92 = 80 × 60 /
             // 100 = 48. Its base also enters volume box 227 and through it 108.
             w.casilla(2, "07", 1000);
         },
         {{"84", 80}, {"85", 10}, {"86", 0}, {"92", 48}, {"94", 48}, {"227", 1000}, {"108", 1000}}},
        {"658 and 659 not zero",
         {{{5, "83"}, 7}, {{6, "658"}, 20}, {{6, "659"}, -5}},
         [](Ventana &) {},
         {{"84", 67}, {"85", 10}, {"86", 52}}},
        {"658 and 659 not zero, then a split and 93",
         {{{5, "83"}, 7}, {{6, "658"}, 20}, {{6, "659"}, -5}},
         [](Ventana &w) {
             w.porcentaje("87", 100);
             w.casilla93(2);
         },
         {{"84", 67}, {"85", 0}, {"86", 0}, {"92", 67}, {"93", 2}, {"94", 60}}},
        {"percentages back to 0 reset the settlement",
         {},
         [](Ventana &w) {
             // A typed 85 of 15 is not kept: after the split is made and undone, 85 is back to 10
             // from the earliest period.
             w.compensacion(15);
             w.porcentaje("88", 30);
             w.porcentaje("88", 0);
         },
         {{"84", 40}, {"85", 10}, {"86", 30}, {"92", 0}, {"94", 0}}},
        {"93 back to 0 resets the settlement",
         {},
         [](Ventana &w) {
             w.casilla93(5);
             w.casilla93(0);
         },
         {{"84", 40}, {"85", 10}, {"86", 30}, {"92", 0}, {"93", 0}, {"94", 0}}},
        {"a value kept from 93 keeps the split when the percentages go back to 0",
         {},
         [](Ventana &w) {
             // The split stays after 87 returns to 0 because of the value kept from 93, so 85 and
             // 86 remain 0.
             w.casilla93(5);
             w.porcentaje("87", 60);
             w.porcentaje("87", 0);
         },
         {{"84", 40}, {"85", 0}, {"86", 0}, {"92", 0}, {"94", 0}}},
        {"compensation typed", {}, [](Ventana &w) { w.compensacion(15); }, {{"85", 15}, {"86", 25}}},
        {"a volume box and then 07",
         {},
         [](Ventana &w) {
             // 99 at 500, less 106 at 20, plus 07's base of 100 through 227, gives 108 = 580.
             w.volumen("99", 500);
             w.volumen("106", 20);
             w.casilla(2, "07", 100);
         },
         {{"227", 100}, {"108", 580}}},
        {"227 typed enters 108", {}, [](Ventana &w) { w.volumen("227", 70); }, {{"108", 70}}},
    };
    // Each sequence starts from a fresh window, so no edit carries over from one case to the next.
    for (const Secuencia &s : secuencias) {
        Ventana w = ventana(s.inicio);
        s.pasos(w);
        comprobarFormulas(w.v, w.ComCuotasTC(), s.nombre);
        for (const auto &[casilla, esperado] : s.pagina6)
            EXPECT_NEAR(w.v.importe(clave(6, casilla.c_str())), esperado, 1e-9) << s.nombre << ": box " << casilla;
    }
}

TEST(ReglasPagina6, TheResultDoesNotDependOnTheOrderOfTheEdits)
{
    // Both orders end with 87 at 40 and 07 at 1000. The whole box map must match, not only the
    // boxes the formulas check.
    Ventana a = ventana();
    a.porcentaje("87", 60);
    a.casilla(2, "07", 1000);
    a.porcentaje("87", 40);
    Ventana b = ventana();
    b.casilla(2, "07", 1000);
    b.porcentaje("87", 40);
    EXPECT_EQ(a.v, b.v);
}

TEST(ReglasPagina6, ALockedPageFollowsBox93)
{
    Ventana w = ventana();
    EXPECT_FALSE(PorcentajesBloqueados(diseno(), w.v));
    w.casilla93(5);
    EXPECT_TRUE(PorcentajesBloqueados(diseno(), w.v));
    // Typing 93 also makes ComCuotasEjercicioAnteriorTC return 93's value.
    EXPECT_EQ(w.ComCuotasTC(), 5.0);
    // 85 is changed directly in the map; retyping the same 93 must not recompute it.
    w.v.asignar(clave(6, "85"), 7.0);
    w.casilla93(5); // unchanged: no rule runs
    EXPECT_EQ(w.v.importe(clave(6, "85")), 7.0);
}

TEST(CalcularTotales, SumsPagesTwoToFourAndTheSettlement)
{
    ValoresCasillas v;
    const std::map<std::pair<int, std::string>, double> casillas = {
        {{2, "01"}, 1000},   {{2, "02"}, 40},   {{2, "03"}, 200.10}, {{2, "04"}, 20.01}, {{2, "07"}, 100},
        {{2, "08"}, 4},      {{2, "535"}, 50},  {{2, "36"}, 0.5},    {{2, "46"}, 3},     {{3, "191"}, 10},
        {{3, "192"}, 5},     {{3, "513"}, 2},   {{4, "209"}, 7},     {{4, "661"}, 1},    {{4, "65"}, 123},
        {{5, "83"}, 11},     {{6, "658"}, 20},  {{6, "659"}, -5},    {{6, "84"}, 9},     {{6, "85"}, 9},
        {{6, "86"}, 9},      {{6, "99"}, 1000}, {{6, "106"}, 100},
    };
    for (const auto &[c, valor] : casillas)
        v.asignar(clave(c.first, c.second.c_str()), valor);
    // 12.3456 is the compensation, which is rounded into 85 as 12.35. The final 0 matches the
    // ComCuotasTC given to comprobarFormulas below.
    CalcularTotales(diseno(), v, Decimales, 12.3456, 0);

    // Traced: 33 = 1000 + 200.10 + 100 = 1300.10 and 34 = 40 + 20.01 + 4 = 64.01. Then 47 = 64.01
    // + 0.5 + 3 = 67.51, and 65 = 67.51 - 20 = 47.51, replacing the 123 set before. 84 = 47.51 +
    // 11 + 20 = 78.51 and 86 = 78.51 - 5 - 12.35 = 61.16. Finally 227 = 100 + 50 and 108 = 1000 +
    // 150 - 100.
    const std::pair<ClaveCasilla, double> esperadas[] = {
        {clave(2, "33"), 1300.10}, {clave(2, "34"), 64.01}, {clave(2, "47"), 67.51}, {clave(3, "48"), 5},
        {clave(3, "49"), 10},      {clave(4, "55"), 7},     {clave(4, "64"), 20},    {clave(4, "65"), 47.51},
        {clave(6, "84"), 78.51},   {clave(6, "85"), 12.35}, {clave(6, "86"), 61.16}, {clave(6, "227"), 150},
        {clave(6, "108"), 1050},
    };
    for (const auto &[c, valor] : esperadas)
        EXPECT_NEAR(v.importe(c), valor, 1e-9) << c.pagina << "/" << c.casilla.toStdString();
    comprobarFormulas(v, 0, "totals");
}

TEST(CalcularTotales, RoundsEachSumOnceAndCompensatesNothingWithoutPeriods)
{
    ValoresCasillas v;
    v.asignar(clave(2, "01"), 0.1);
    v.asignar(clave(2, "03"), 0.2);
    v.asignar(clave(2, "02"), 0.1);
    v.asignar(clave(2, "04"), 0.2);
    CalcularTotales(diseno(), v, Decimales, 0, 0);
    EXPECT_EQ(v.importe(clave(2, "33")), 0.3); // 0.1 + 0.2 is not 0.3 in doubles
    // A compensation of 0 leaves 85 at 0, so 86 equals 65.
    EXPECT_EQ(v.importe(clave(6, "85")), 0.0);
    EXPECT_EQ(v.importe(clave(6, "86")), v.importe(clave(4, "65")));
}

} // namespace
