// The 2012 layout's recalculation and territory split over its box values:
// the quota of each rate code, the totals a box re-adds, the settlement
// with and without a split, box 93, the volume of operations and the
// exempt supplies typed as the window reads them.
#include "casillas_prueba.h"

#include "modelo390/engine/RecalculoModelo390_2012.h"
#include "modelo390/engine/RepartoTerritorioModelo390_2012.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

#include "app/FormatoNumerico.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Decimals each recalculation rounds to; the expectations below are in cents, so 333.33 at 1.4 %
// (4.66662) must read 4.67.
constexpr int Decimales = 2;

using casillas390::clave;
using casillas390::importe;
using casillas390::poner;

// Page-6 key under which the territory's own copy of box 84 is kept; the tests read it like any
// box, beside the annual 84.
const char *const Territorio84 = "Administraciones_SumResultados";

// The ledger's compensation, counting how often it is asked.
struct Libro {
    // The compensation the ledger hands back each time it is asked.
    double importe = 0;
    // Counts the calls, so a test can show that a split by percentage never asks the ledger and
    // that undoing the split asks it once.
    int consultas = 0;
    // The lambda holds this, so the Libro must outlive every call of the returned function; each
    // test keeps both in the same scope.
    ACompensarLibro funcion()
    {
        return [this] {
            ++consultas;
            return importe;
        };
    }
};

// One quota case: page and box of the base, the value typed into it, the quota box and the quota
// expected once rounded to the cent.
struct CasoCuota {
    int pagina;
    const char *base;
    QVariant valor;
    const char *cuota;
    double esperada;
};

TEST(RecalculoModelo390_2012, BaseWritesItsQuotaAtTheRateCodeOfItsBox)
{
    // Traced: 333.33 × 1.4 % = 4.66662 gives 4.67, 123.45 × 18 % = 22.221 gives 22.22, 10.05 × 21
    // % = 2.1105 gives 2.11; a negative base gives a negative quota.
    const CasoCuota casos[] = {
        {2, "601", 1000.0, "602", 52.0},   // code 52: 5.2 %
        {2, "599", 333.33, "600", 4.67},   // code 14: 1.4 %
        {2, "41", 100.0, "42", 1.75},      // code 175: 1.75 %
        {2, "35", 250.0, "36", 1.25},      // code 5: 0.5 %
        {2, "05", -200.0, "06", -42.0},    // 21 %
        {2, "529", 123.45, "530", 22.22},  // 18 %
        {3, "192", 100.0, "193", 7.0},     // 7 %, page 3
        {4, "637", 10.05, "638", 2.11},    // 21 %, page 4
    };
    for (const CasoCuota &c : casos) {
        ValoresCasillas v;
        // The quota is filled first, so the test shows that the recalculated quota overwrites a
        // value typed by hand.
        poner(v, c.pagina, c.cuota, 999.99); // typed by hand before
        poner(v, c.pagina, c.base, c.valor);
        // Empty braces pass working values of 0, so box 93 holds nothing and no split applies.
        RecalcularCasillaModelo390_2012(v, clave(c.pagina, c.base), {}, Decimales);
        EXPECT_DOUBLE_EQ(importe(v, c.pagina, c.cuota), c.esperada) << c.base;
    }
}

TEST(RecalculoModelo390_2012, EmptiedBaseLeavesAnEmptyQuotaAndABoxWithoutRateWritesNone)
{
    // An emptied base leaves the quota null rather than 0, so the box shows blank.
    ValoresCasillas v;
    poner(v, 2, "02", 40.0);
    poner(v, 2, "01", QVariant());
    RecalcularCasillaModelo390_2012(v, clave(2, "01"), {}, Decimales);
    EXPECT_TRUE(v.valor(clave(2, "02")).isNull());

    ValoresCasillas x;
    poner(x, 2, "27", 500.0);
    poner(x, 2, "28", 30.0); // code 0: the quota is typed, not computed
    RecalcularCasillaModelo390_2012(x, clave(2, "27"), {}, Decimales);
    EXPECT_DOUBLE_EQ(importe(x, 2, "28"), 30.0);
    // With code 0 the typed quota still flows on: 33 takes the base 500, 34 and 47 take the quota
    // 30, and page 6's 99 takes the base.
    EXPECT_DOUBLE_EQ(importe(x, 2, "33"), 500.0);
    EXPECT_DOUBLE_EQ(importe(x, 2, "34"), 30.0);
    EXPECT_DOUBLE_EQ(importe(x, 2, "47"), 30.0);
    EXPECT_DOUBLE_EQ(importe(x, 6, "99"), 500.0);
}

TEST(RecalculoModelo390_2012, PageTwoBoxReaddsTheAccruedTotalsAndEverythingAfter)
{
    ValoresCasillas v;
    poner(v, 2, "01", 1000.0);    // quota 40
    poner(v, 2, "03", 200.0);
    poner(v, 2, "04", 20.0);
    poner(v, 2, "36", 1.25);      // a surcharge enters 47 only
    poner(v, 3, "49", 15.0);      // deductible section totals enter 64
    poner(v, 4, "598", 5.0);
    poner(v, 4, "522", 2.5);
    poner(v, 5, "83", 100.0);
    poner(v, 6, "85", 10.0);
    poner(v, 6, "227", 7.0);      // 227 is not re-added here
    // Trace: 33 = 1000 + 200; 34 = 40 + 20; 47 = 60 + 1.25; 64 = 15 + 5 + 2.5; 65 = 61.25 − 22.5 =
    // 38.75; 84 = 38.75 + 100; 86 = 138.75 − 10 = 128.75. A positive 86 goes whole to 98.
    RecalcularCasillaModelo390_2012(v, clave(2, "01"), {}, Decimales);
    EXPECT_DOUBLE_EQ(importe(v, 2, "02"), 40.0);
    EXPECT_DOUBLE_EQ(importe(v, 2, "33"), 1200.0);
    EXPECT_DOUBLE_EQ(importe(v, 2, "34"), 60.0);
    EXPECT_DOUBLE_EQ(importe(v, 2, "47"), 61.25);
    EXPECT_DOUBLE_EQ(importe(v, 4, "64"), 22.5);
    EXPECT_DOUBLE_EQ(importe(v, 4, "65"), 38.75);
    EXPECT_DOUBLE_EQ(importe(v, 6, "84"), 138.75);
    EXPECT_DOUBLE_EQ(importe(v, 6, "86"), 128.75);
    EXPECT_DOUBLE_EQ(importe(v, 6, "98"), 128.75);
    EXPECT_EQ(importe(v, 6, "97"), 0.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "99"), 1200.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "227"), 7.0);
}

TEST(RecalculoModelo390_2012, DeductibleBaseReaddsOnlyItsSectionToTheCent)
{
    ValoresCasillas v;
    poner(v, 2, "33", 777.0); // stale on purpose: a page-3 box leaves it
    poner(v, 2, "47", 50.0);
    poner(v, 4, "214", 100.0);
    poner(v, 4, "216", 0.125); // intra-community current goods, rate 7
    poner(v, 3, "48", 999.0); // another section stays as it was
    // Only the page-4 section and the boxes after it are re-added: 65 = stored 47 (50) − 64 (0.01)
    // = 49.99, while 33 and 48 keep what they held.
    RecalcularCasillaModelo390_2012(v, clave(4, "216"), {}, Decimales);
    EXPECT_DOUBLE_EQ(importe(v, 4, "56"), 100.12); // 100,125 held to the cent
    EXPECT_DOUBLE_EQ(importe(v, 4, "57"), 0.01); // quota 217 rounded: 0.00875 to 0.01
    EXPECT_DOUBLE_EQ(importe(v, 3, "48"), 999.0);
    EXPECT_DOUBLE_EQ(importe(v, 2, "33"), 777.0);
    EXPECT_DOUBLE_EQ(importe(v, 4, "64"), 0.01);
    EXPECT_DOUBLE_EQ(importe(v, 4, "65"), 49.99);
}

TEST(RecalculoModelo390_2012, ResultSignGoesToCompensateOrRefund)
{
    struct Caso {
        double resultado;
        double aCompensar;
        double aDevolver;
    };
    // A negative result goes to 97 as its absolute value and a positive one to 98; zero leaves
    // both at 0.
    for (const Caso c : {Caso{-150, 150, 0}, Caso{80, 0, 80}, Caso{0, 0, 0}}) {
        ValoresCasillas v;
        // Box 27 has rate code 0, so the amount typed into 28 passes unchanged through 47, 65 and
        // 84 to 86.
        poner(v, 2, "27", 1.0);
        poner(v, 2, "28", c.resultado); // 47 = 65 = 84 = 86
        RecalcularCasillaModelo390_2012(v, clave(2, "28"), {}, Decimales);
        EXPECT_DOUBLE_EQ(importe(v, 6, "86"), c.resultado);
        EXPECT_DOUBLE_EQ(importe(v, 6, "97"), c.aCompensar);
        EXPECT_DOUBLE_EQ(importe(v, 6, "98"), c.aDevolver);
    }
}

TEST(RecalculoModelo390_2012, ZeroRecalculatedBoxesAreEmptiedOthersKept)
{
    ValoresCasillas v;
    poner(v, 3, "48", 0.0);
    poner(v, 7, "117", QStringLiteral("0"));  // the page-7 text field "Tipo"
    poner(v, 7, "115", 0.0);                   // not a recalculated box
    poner(v, 4, "63", QString());
    poner(v, 2, "01", 5.0);
    // Recalculated boxes holding 0, "0" or an empty string are emptied; 115 is not recalculated,
    // so its 0 stays a value.
    VaciarCerosModelo390_2012(v);
    EXPECT_TRUE(v.valor(clave(3, "48")).isNull());
    EXPECT_TRUE(v.valor(clave(7, "117")).isNull());
    EXPECT_TRUE(v.valor(clave(4, "63")).isNull());
    EXPECT_TRUE(v.valor(clave(7, "115")).isValid());
    EXPECT_DOUBLE_EQ(importe(v, 2, "01"), 5.0);

    ValoresCasillas texto;
    // Text other than "0" in the page-7 field survives the emptying.
    poner(texto, 7, "117", QStringLiteral("A"));
    VaciarCerosModelo390_2012(texto);
    EXPECT_EQ(texto.valor(clave(7, "117")).toString(), QStringLiteral("A"));
}

TEST(RecalculoModelo390_2012, UnderASplitTheAnnualBoxesStayEmptyAndTheTerritoryFollows)
{
    ValoresCasillas v;
    poner(v, 6, "87", 60.0);
    poner(v, 6, "84", 0.0);
    poner(v, 6, "86", 0.0);
    poner(v, 2, "05", 1000.0);
    // Trace: 1000 at 21 % gives 210 to the territory while the annual 84 and 86 stay 0; 92 = 60 %
    // of 210 = 126, and 94 = 126 − 25 = 101, with 25 taken from box 93's working value.
    RecalcularCasillaModelo390_2012(v, clave(2, "05"), {25.0, 0, 0, 0}, Decimales);
    EXPECT_EQ(importe(v, 6, "84"), 0.0);
    EXPECT_EQ(importe(v, 6, "86"), 0.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, Territorio84), 210.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "92"), 126.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "94"), 101.0);
}

TEST(RepartoTerritorio2012, PercentageSplitsTheSettlementAndClearingThemGoesBack)
{
    Libro libro;
    ValoresCasillas v;
    poner(v, 4, "65", 4900.0);
    poner(v, 5, "83", 100.0);
    poner(v, 6, "84", 5000.0);

    // With 87 at 100 and box 93 at 0, the annual result moves to the territory and 84, 85 and 86
    // are zeroed; true means the split stands.
    poner(v, 6, "87", 100.0);
    EXPECT_TRUE(SalirPorcentajeTerritorio2012(v, 0, libro.funcion()));
    EXPECT_DOUBLE_EQ(importe(v, 6, Territorio84), 5000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "92"), 5000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "94"), 5000.0);
    for (const char *c : {"84", "85", "86"})
        EXPECT_EQ(importe(v, 6, c), 0.0) << c;

    poner(v, 6, "87", 60.0); // the annual 84 is 0 now: the territory keeps its own
    // Because the annual 84 is now 0, the split reads the territory's own 5000: 92 = 60 % of 5000
    // = 3000. The ledger is still never asked.
    EXPECT_TRUE(SalirPorcentajeTerritorio2012(v, 0, libro.funcion()));
    EXPECT_DOUBLE_EQ(importe(v, 6, Territorio84), 5000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "92"), 3000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "94"), 3000.0);
    EXPECT_EQ(libro.consultas, 0);

    libro.importe = 120.0;
    // With every percentage at 0 the split is undone and the call returns false. The ledger is
    // asked once, 84 is rebuilt as 65 + 83 = 5000, and 86 = 5000 − 120.
    poner(v, 6, "87", 0.0);
    EXPECT_FALSE(SalirPorcentajeTerritorio2012(v, 0, libro.funcion()));
    EXPECT_EQ(libro.consultas, 1);
    EXPECT_DOUBLE_EQ(importe(v, 6, "85"), 120.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "84"), 5000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "86"), 4880.0);
    for (const char *c : {Territorio84, "92", "94"})
        EXPECT_EQ(importe(v, 6, c), 0.0) << c;
    EXPECT_TRUE(TerritoriosBloqueados2012(v)); // the ledger's 85 locks them again
}

TEST(RepartoTerritorio2012, ForalPercentageAloneSplitsWithoutAStateShare)
{
    Libro libro;
    ValoresCasillas v;
    poner(v, 6, "84", 5000.0);
    poner(v, 6, "88", 100.0);
    // The second argument acts as box 93: with only the foral 88 set, 92 stays 0 and 94 = 0 − 300.
    EXPECT_TRUE(SalirPorcentajeTerritorio2012(v, 300.0, libro.funcion()));
    EXPECT_DOUBLE_EQ(importe(v, 6, Territorio84), 5000.0);
    EXPECT_EQ(importe(v, 6, "92"), 0.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "94"), -300.0);
}

TEST(RepartoTerritorio2012, CompensationLocksTheTerritoriesAndSettles)
{
    ValoresCasillas v;
    poner(v, 6, "84", 1000.0);
    poner(v, 6, "85", 120.0);
    // 86 = 84 − 85 = 880; a filled 85 locks the territory boxes until 85 is emptied.
    SalirCompensacion2012(v);
    EXPECT_DOUBLE_EQ(importe(v, 6, "86"), 880.0);
    EXPECT_TRUE(TerritoriosBloqueados2012(v));
    poner(v, 6, "85", QVariant());
    EXPECT_FALSE(TerritoriosBloqueados2012(v));
}

TEST(RepartoTerritorio2012, Box93SplitsKeepsItsValueAndZeroGoesBack)
{
    Libro libro;
    ValoresCasillas v;
    poner(v, 4, "65", 2000.0);
    poner(v, 6, "84", 2000.0);
    poner(v, 6, "86", 2000.0);
    poner(v, 6, "87", 0.0);
    ValoresTrabajoModelo390_2012 t;

    // The amount is read with a comma as decimal mark and shown back with a dot grouping the
    // thousands.
    const std::optional<double> tecleado = LeerImporte(QStringLiteral("1500,5"));
    ASSERT_TRUE(tecleado);
    EXPECT_EQ(FormatearNumero(QStringLiteral("#,##0.00"), *tecleado), QStringLiteral("1.500,50"));
    // A nonzero box 93 splits even with 87 at 0: the territory takes 2000, and 94 is 92 less
    // 1500.5.
    EXPECT_TRUE(SalirCasilla93_2012(v, t, *tecleado, 0, libro.funcion()));
    EXPECT_DOUBLE_EQ(t.ComCuotasEjercicioAnteriorTC, 1500.5);
    EXPECT_DOUBLE_EQ(importe(v, 6, Territorio84), 2000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "94"), importe(v, 6, "92") - 1500.5);
    for (const char *c : {"84", "85", "86"})
        EXPECT_EQ(importe(v, 6, c), 0.0) << c;

    const ValoresCasillas antes = v;
    // Equal new and old values leave every box as it was.
    EXPECT_TRUE(SalirCasilla93_2012(v, t, 1500.5, 1500.5, libro.funcion()));
    EXPECT_EQ(v, antes);

    // Going back to 0 from 1500.5 with no percentages returns false. It resets the working value,
    // asks the ledger once and restores the annual 84 and 86 to 2000.
    EXPECT_FALSE(SalirCasilla93_2012(v, t, 0, 1500.5, libro.funcion()));
    EXPECT_EQ(libro.consultas, 1);
    EXPECT_EQ(t.ComCuotasEjercicioAnteriorTC, 0.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "84"), 2000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "86"), 2000.0);
    EXPECT_EQ(importe(v, 6, Territorio84), 0.0);
}

TEST(RepartoTerritorio2012, Box93AtZeroKeepsTheSplitThePercentagesMake)
{
    Libro libro;
    ValoresCasillas v;
    poner(v, 6, "89", 50.0);
    poner(v, 6, Territorio84, 800.0);
    ValoresTrabajoModelo390_2012 t{200.0, 0, 0, 0};
    // Box 93 is cleared while 89 holds 50, so the split stays: the territory keeps 800 and the
    // ledger is not consulted.
    EXPECT_TRUE(SalirCasilla93_2012(v, t, 0, 200.0, libro.funcion()));
    EXPECT_EQ(libro.consultas, 0);
    EXPECT_DOUBLE_EQ(importe(v, 6, Territorio84), 800.0);
}

TEST(VolumenModelo390_2012, Box108AddsTheWorkingValuesAndSubtractsRealEstateAndInvestment)
{
    ValoresCasillas v;
    const std::pair<const char *, double> cajas[] = {
        {"99", 1000}, {"103", 5555}, {"104", 5555}, {"112", 5555}, {"105", 10}, {"110", 20}, {"100", 30},
        {"101", 40},  {"102", 50},   {"227", 60},   {"228", 70},   {"106", 200}, {"107", 300},
    };
    for (const auto &[c, i] : cajas)
        poner(v, 6, c, i);
    // Trace: 108 = 1000 + 1 + 2 + 3 from the window + 10 + 20 + 30 + 40 + 50 + 60 + 70 − 200 − 300
    // = 786; the 5555 stored in the fields is ignored.
    CargarTotalesPagina6_2012(v, {0, 1.0, 2.0, 3.0}); // 103, 104, 112 from the window, not the fields
    EXPECT_DOUBLE_EQ(importe(v, 6, "108"), 1000 + 1 + 2 + 10 + 20 + 3 + 30 + 40 + 50 + 60 + 70 - 200 - 300);
}

TEST(VolumenModelo390_2012, ExemptSupplyTypedWithThousandsReaddsOnlyWhenChanged)
{
    ValoresCasillas v;
    poner(v, 6, "99", 100.0);
    ValoresTrabajoModelo390_2012 t{0, 2000.0, 0, 0};

    // A dot grouping the thousands: "2.000,00" reads as 2000.
    const std::optional<double> tecleado = LeerImporte(QStringLiteral("2.000,00"));
    ASSERT_TRUE(tecleado);
    EXPECT_DOUBLE_EQ(*tecleado, 2000.0);
    EXPECT_EQ(FormatearNumero(QStringLiteral("#,##0.00"), *tecleado), QStringLiteral("2.000,00"));
    // Index 1 is box 103. Its new amount equals the old one, so the call returns false and 108 is
    // never written.
    EXPECT_FALSE(SalirEntregaExenta2012(v, t, 1, *tecleado, 2000.0));
    EXPECT_FALSE(v.contiene(clave(6, "108")));

    // 108 = 99 + 103 + 104 = 100 + 2000 + 2000 = 4100.
    EXPECT_TRUE(SalirEntregaExenta2012(v, t, 2, *LeerImporte(QStringLiteral("2000")), 0));
    EXPECT_DOUBLE_EQ(t.ExportacionesExentasConDrchoDedu, 2000.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "108"), 4100.0);

    EXPECT_TRUE(SalirEntregaExenta2012(v, t, 3, 50.0, 0));
    EXPECT_DOUBLE_EQ(t.EntregasBienesInstalacionOtrosEM, 50.0);
    EXPECT_DOUBLE_EQ(importe(v, 6, "108"), 4150.0);

    // A malformed grouping gives no amount at all rather than a wrong number.
    EXPECT_FALSE(LeerImporte(QStringLiteral("2.00,0"))); // no misread amount: the box is cleared
}

TEST(VolumenModelo390_2012, AmountBoxesTakeDigitsAndSeparatorsOnly)
{
    // Each key paired with what the filter returns: digits, both separators, Enter and Backspace
    // pass, and any other key becomes the null character.
    const std::pair<char, char> teclas[] = {
        {'7', '7'}, {',', ','}, {'.', '.'}, {'\r', '\r'}, {'\b', '\b'}, {'a', 0}, {'-', 0}, {' ', 0},
    };
    for (const auto &[tecla, esperada] : teclas)
        EXPECT_EQ(TeclaImporte2012(QLatin1Char(tecla)), QChar(QLatin1Char(esperada))) << tecla;
}

TEST(VolumenModelo390_2012, WorkingValuesStartFromTheStoredBoxes)
{
    ValoresCasillas v;
    poner(v, 6, "93", 10.0);
    poner(v, 6, "103", 20.0);
    // An empty box gives a working value of 0.
    poner(v, 6, "104", QVariant());
    poner(v, 6, "112", 40.0);
    // Boxes 93, 103, 104 and 112 fill the four working values in that order.
    const ValoresTrabajoModelo390_2012 t = ValoresTrabajoDeCasillas2012(v);
    EXPECT_EQ(t.ComCuotasEjercicioAnteriorTC, 10.0);
    EXPECT_EQ(t.EntregasIntracomunitariasExentas, 20.0);
    EXPECT_EQ(t.ExportacionesExentasConDrchoDedu, 0.0);
    EXPECT_EQ(t.EntregasBienesInstalacionOtrosEM, 40.0);
}

} // namespace
