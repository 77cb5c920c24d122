// The 2011 layout's recalculation and territory split over its box values,
// which hold the stored return's amount texts ("1234,5") as the window reads
// them: the quota of each rate code, totals held to the company's decimals, no box 99, boxes
// 97 and 98 written one at a time, the split and box 112.
#include "casillas_prueba.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/RecalculoModelo390_2011.h"
#include "modelo390/engine/RecalculoModelo390_2012.h"
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"
#include "modelo390/engine/RepartoTerritorioModelo390_2011.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

#include "app/FormatoNumerico.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The company's decimals: totals are held to two.
constexpr int Decimales = 2;

using casillas390::clave;
using casillas390::importe;
using casillas390::poner;

// As the window writes an amount into its text field.
QString texto(const ValoresCasillas &v, int pagina, const char *casilla)
{
    return FormatearNumero(QString(), importe(v, pagina, casilla));
}

// A page-6 box named rather than numbered. Under a split it receives the territory's sum of
// results, 180 in the split test below.
const char *const Territorio84 = "Administraciones_SumResultados";

TEST(RecalculoModelo390_2011, BaseWritesItsQuotaAtTheRateCodeOfItsBox)
{
    // Each case stores a base as text, with a comma or, for 529, a point, and expects its quota as
    // the window would show it.
    struct Caso {
        int pagina;
        const char *base;
        const char *valor; // as the stored return keeps it
        const char *cuota;
        const char *esperada;
    };
    // For example, 123,45 at 4 % is 4.938, written as 4,94, and 10,05 at 18 % is 1.809, written as
    // 1,81.
    const Caso casos[] = {
        {2, "39", "1000", "40", "40"},      // tag 4, surcharge row
        {2, "01", "123,45", "02", "4,94"},  // 4 %
        {2, "03", "200", "04", "14"},       // 7 %
        {2, "527", "50,5", "528", "4,04"},  // 8 %
        {2, "05", "-200", "06", "-32"},     // 16 %
        {2, "529", "123.45", "530", "22,22"}, // 18 %, the filing form's point
        {2, "35", "250", "36", "1,25"},     // tag 5: 0.5 %
        {2, "37", "333", "38", "3,33"},     // 1 %
        {2, "41", "100", "42", "1,75"},     // tag 175: 1.75 %
        {3, "192", "100", "193", "7"},      // 7 %, domestic current goods
        {4, "595", "10,05", "596", "1,81"}, // 18 %, intra-community services
    };
    for (const Caso &c : casos) {
        ValoresCasillas v;
        // The quota already holds hand-typed text, which the rule overwrites.
        poner(v, c.pagina, c.cuota, QStringLiteral("999,99")); // typed by hand before
        poner(v, c.pagina, c.base, QString::fromLatin1(c.valor));
        RecalcularCasillaModelo390_2011(v, clave(c.pagina, c.base), {}, Decimales);
        EXPECT_EQ(texto(v, c.pagina, c.cuota), QString::fromLatin1(c.esperada)) << c.base;
    }
}

// Every total is held to the company's decimals as it is written (they
// were kept as summed: 100,126 and 2,055 filed with three decimals).
TEST(RecalculoModelo390_2011, TotalsAreHeldToTheCompanysDecimalsAndBox99IsLeftAlone)
{
    ValoresCasillas v;
    poner(v, 2, "02", QStringLiteral("0,1")); // quotas typed by hand
    poner(v, 2, "04", QStringLiteral("0,2"));
    poner(v, 2, "27", QStringLiteral("100,126")); // no handler, but re-added
    poner(v, 2, "42", QStringLiteral("1,75"));
    poner(v, 2, "46", QStringLiteral("0,005"));
    poner(v, 6, "99", QStringLiteral("777"));
    poner(v, 2, "07", QStringLiteral("0"));
    // Recalculating 07 re-adds the totals. 33 takes 27's 100,126 and is held to 100,13, 34 is 0,1
    // + 0,2 = 0,3, and 47 is 0,3 + 1,75 + 0,005 = 2,055, held to 2,06.
    RecalcularCasillaModelo390_2011(v, clave(2, "07"), {}, Decimales);
    EXPECT_EQ(texto(v, 2, "33"), QStringLiteral("100,13"));
    EXPECT_EQ(texto(v, 2, "34"), QStringLiteral("0,3"));
    EXPECT_EQ(texto(v, 2, "47"), QStringLiteral("2,06"));
    // 99 keeps its stored text; the 2011 recalculation does not compute it.
    EXPECT_EQ(v.valor(clave(6, "99")).toString(), QStringLiteral("777"));

    // The 2012 layout rounds 33 and 34 and recomputes 99 from the same boxes.
    ValoresCasillas x;
    // The 2012 layout's values are set as numbers rather than texts.
    poner(x, 2, "27", 100.126);
    poner(x, 2, "07", 0.0);
    RecalcularCasillaModelo390_2012(x, clave(2, "07"), {}, Decimales);
    EXPECT_DOUBLE_EQ(importe(x, 2, "33"), 100.13);
    EXPECT_DOUBLE_EQ(importe(x, 6, "99"), 100.13);
}

TEST(RecalculoModelo390_2011, DeductibleBaseReaddsItsFiveRowSectionThenTheResults)
{
    ValoresCasillas v;
    poner(v, 2, "33", QStringLiteral("777")); // a page-3 box leaves page 2 alone
    poner(v, 2, "47", QStringLiteral("500"));
    for (const char *c : {"515", "517", "568", "519"})
        poner(v, 3, c, QStringLiteral("1"));
    poner(v, 3, "570", QStringLiteral("0,5"));
    poner(v, 3, "48", QStringLiteral("999")); // another section stays as it was
    poner(v, 4, "61", QStringLiteral("10"));
    poner(v, 4, "62", QStringLiteral("20")); // the rectification of deductions
    poner(v, 4, "63", QStringLiteral("30"));
    poner(v, 4, "522", QStringLiteral("40"));
    poner(v, 5, "83", QStringLiteral("5"));
    poner(v, 6, "85", QStringLiteral("25"));
    poner(v, 3, "514", QStringLiteral("100"));
    // Traced: 514 at 100 writes 515 = 4 (4 %), 520 = 100 and 521 = 4 + 1 + 1 + 1 + 0,5 = 7,5. Then
    // 64 = 10 + 20 + 30 + 40 + 7,5 = 107,5, 65 = 500 - 107,5 = 392,5, 84 = 392,5 + 5 = 397,5 and
    // 86 = 397,5 - 25 = 372,5.
    RecalcularCasillaModelo390_2011(v, clave(3, "514"), {}, Decimales);
    EXPECT_EQ(texto(v, 3, "515"), QStringLiteral("4"));
    EXPECT_EQ(texto(v, 3, "520"), QStringLiteral("100"));
    EXPECT_EQ(texto(v, 3, "521"), QStringLiteral("7,5"));
    EXPECT_EQ(v.valor(clave(3, "48")).toString(), QStringLiteral("999"));
    EXPECT_EQ(v.valor(clave(2, "33")).toString(), QStringLiteral("777"));
    EXPECT_EQ(texto(v, 4, "64"), QStringLiteral("107,5"));
    EXPECT_EQ(texto(v, 4, "65"), QStringLiteral("392,5"));
    EXPECT_EQ(texto(v, 6, "84"), QStringLiteral("397,5"));
    EXPECT_EQ(texto(v, 6, "86"), QStringLiteral("372,5"));
}

TEST(RecalculoModelo390_2011, ResultSignWritesOnlyOneOfBoxes97And98)
{
    ValoresCasillas v;
    poner(v, 6, "97", QStringLiteral("0"));
    poner(v, 6, "98", QStringLiteral("0"));
    struct Paso {
        const char *cuota; // box 02 typed by hand: 47 = 65 = 84 = 86
        const char *aCompensar;
        const char *aDevolver;
    };
    // A positive 86 goes to 98, and a negative one goes to 97 as a positive amount. Each pass
    // writes only that one box: after -150, 98 keeps the 80 from the pass before, and after 30, 97
    // keeps 150.
    for (const Paso &p : {Paso{"80", "0", "80"}, Paso{"-150", "150", "80"}, Paso{"30", "150", "30"}}) {
        poner(v, 2, "02", QString::fromLatin1(p.cuota));
        // Box 27 has no rate: the totals re-add 02 as typed.
        RecalcularCasillaModelo390_2011(v, clave(2, "27"), {}, Decimales);
        EXPECT_EQ(texto(v, 6, "86"), QString::fromLatin1(p.cuota));
        EXPECT_EQ(texto(v, 6, "97"), QString::fromLatin1(p.aCompensar)) << p.cuota;
        EXPECT_EQ(texto(v, 6, "98"), QString::fromLatin1(p.aDevolver)) << p.cuota;
    }
}

TEST(RecalculoModelo390_2011, ZeroRecalculatedBoxesAreEmptiedOthersKept)
{
    ValoresCasillas v;
    poner(v, 3, "48", QStringLiteral("0"));
    poner(v, 4, "62", QStringLiteral("0"));   // RectifDeducciones, a 2011 field
    poner(v, 6, "85", QStringLiteral(""));    // CompCuotasEjercicioAnterior
    poner(v, 7, "230", QStringLiteral("0"));  // not recalculated
    poner(v, 2, "01", QStringLiteral("5"));
    // Each box the 2011 rules recalculate is emptied when it holds 0 or an empty text. Box 230,
    // which is not recalculated, keeps its 0, and a nonzero box keeps its value.
    VaciarCerosModelo390Anterior(ReglasModelo390_2011(), v);
    EXPECT_TRUE(v.valor(clave(3, "48")).isNull());
    EXPECT_TRUE(v.valor(clave(4, "62")).isNull());
    EXPECT_TRUE(v.valor(clave(6, "85")).isNull());
    EXPECT_EQ(v.valor(clave(7, "230")).toString(), QStringLiteral("0"));
    EXPECT_EQ(v.valor(clave(2, "01")).toString(), QStringLiteral("5"));
}

TEST(RecalculoModelo390_2011, AnAmountTextThatIsNoNumberStopsTheRuleNamingItsBox)
{
    ValoresCasillas v;
    poner(v, 2, "01", QStringLiteral("100"));
    // 36 feeds a total, so the rule throws when it re-adds that total.
    poner(v, 2, "36", QStringLiteral("12a"));
    try {
        RecalcularCasillaModelo390_2011(v, clave(2, "01"), {}, Decimales);
        FAIL() << "no error";
    } catch (const ErrorModelo390 &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("La casilla 36 no tiene un importe válido: «12a»"));
    }
    EXPECT_EQ(texto(v, 2, "02"), QStringLiteral("4")); // written before the total that read 36

    // The foral percentages are read only while the common one is 0.
    ValoresCasillas foral;
    poner(foral, 6, "84", QStringLiteral("5000"));
    poner(foral, 6, "88", QStringLiteral("12a"));
    poner(foral, 6, "87", QStringLiteral("100"));
    // With 87 at 100 the value in 88 is never read, so its bad text throws nothing, and 92 takes
    // all of 84.
    EXPECT_TRUE(SalirPorcentajeTerritorioAnterior(foral, 0, [] { return 0.0; }));
    EXPECT_EQ(texto(foral, 6, "92"), QStringLiteral("5000"));
    poner(foral, 6, "87", QStringLiteral("0"));
    const ValoresCasillas antes = foral;
    // With 87 at 0 the foral 88 is read, and its bad text throws. The map is left exactly as it
    // was before the call.
    EXPECT_THROW(SalirPorcentajeTerritorioAnterior(foral, 0, [] { return 0.0; }), ErrorModelo390);
    EXPECT_EQ(foral, antes);

    // An empty text reads as 0, as in the 2012 layout.
    ValoresCasillas vacio;
    poner(vacio, 6, "84", QStringLiteral("1000"));
    poner(vacio, 6, "85", QStringLiteral(""));
    // An empty 85 counts as 0, so 86 = 1000 - 0.
    SalirCompensacionAnterior(vacio);
    EXPECT_EQ(texto(vacio, 6, "86"), QStringLiteral("1000"));
    EXPECT_FALSE(TerritoriosBloqueadosAnterior(vacio));
}

TEST(RecalculoModelo390_2011, OnlyTheRateRowBasesRunTheRecalculation)
{
    const auto contar = [](const CatalogoCasillas &catalogo) {
        // Counts the boxes that run a recalculation when left: 76 in the 2011 catalogue and 106 in
        // the 2012 one.
        return std::count_if(catalogo.casillas().begin(), catalogo.casillas().end(), RecalculaAlSalir);
    };
    EXPECT_EQ(contar(CatalogoModelo390_2011()), 76);
    EXPECT_EQ(contar(CatalogoModelo390_2012()), 106);
    // Totals and rows without a rate do not recalculate when left, and neither does box 110 on
    // page 6.
    for (const char *c : {"27", "28", "29", "30", "31", "32", "43", "44", "45", "46", "33", "47"})
        EXPECT_FALSE(RecalculaAlSalir(CatalogoModelo390_2011().casilla(clave(2, c)))) << c;
    for (const char *c : {"500", "553", "35", "37", "39", "41"})
        EXPECT_TRUE(RecalculaAlSalir(CatalogoModelo390_2011().casilla(clave(2, c)))) << c;
    EXPECT_FALSE(RecalculaAlSalir(CatalogoModelo390_2011().casilla(clave(6, "110"))));
}

TEST(RecalculoModelo390_2011, UnderASplitTheAnnualBoxesStayEmptyAndTheTerritoryFollows)
{
    ValoresCasillas v;
    poner(v, 6, "87", QStringLiteral("60"));
    poner(v, 6, "88", QStringLiteral("0"));
    poner(v, 6, "84", QStringLiteral("0"));
    poner(v, 6, "86", QStringLiteral("0"));
    poner(v, 2, "529", QStringLiteral("1000"));
    ValoresTrabajoModelo390Anterior t;
    t.ComCuotasEjercicioAnteriorTC = 25;
    // Base 529 at 1000 gives a quota of 180 at 18 %. With 87 at 60 the split is on, so 84 and 86
    // stay 0 and the territory field takes 180. 92 is then 180 × 60 / 100 = 108, and 94 is 108
    // minus the working value 25, which is 83.
    RecalcularCasillaModelo390_2011(v, clave(2, "529"), t, Decimales);
    EXPECT_EQ(importe(v, 6, "84"), 0.0);
    EXPECT_EQ(importe(v, 6, "86"), 0.0);
    EXPECT_EQ(texto(v, 6, Territorio84), QStringLiteral("180"));
    EXPECT_EQ(texto(v, 6, "92"), QStringLiteral("108"));
    EXPECT_EQ(texto(v, 6, "94"), QStringLiteral("83"));
}

TEST(RepartoTerritorio2011, TheSplitOverTheStoredTextsAsIn2012)
{
    ValoresCasillas v;
    for (const char *c : {"85", "86", "87", "88", "89", "90", "91", "92", "94", Territorio84})
        poner(v, 6, c, QStringLiteral("0"));
    poner(v, 4, "65", QStringLiteral("4900"));
    poner(v, 5, "83", QStringLiteral("100"));
    poner(v, 6, "84", QStringLiteral("5000"));
    int consultas = 0;
    // The ledger's compensation counts its calls, so the test can show it is read only when the
    // split ends.
    const ACompensarLibro libro = [&] {
        ++consultas;
        return 120.0;
    };

    poner(v, 6, "87", QStringLiteral("100"));
    // 87 at 100 moves all of 84 to the territory: 92 and 94 become 5000, and 84, 85 and 86 go to
    // 0.
    EXPECT_TRUE(SalirPorcentajeTerritorioAnterior(v, 0, libro));
    EXPECT_EQ(texto(v, 6, Territorio84), QStringLiteral("5000"));
    EXPECT_EQ(texto(v, 6, "92"), QStringLiteral("5000"));
    EXPECT_EQ(texto(v, 6, "94"), QStringLiteral("5000"));
    for (const char *c : {"84", "85", "86"})
        EXPECT_EQ(importe(v, 6, c), 0.0) << c;

    poner(v, 6, "87", QStringLiteral("60"));
    EXPECT_TRUE(SalirPorcentajeTerritorioAnterior(v, 0, libro));
    EXPECT_EQ(texto(v, 6, "92"), QStringLiteral("3000"));

    ValoresTrabajoModelo390Anterior t;
    // 93 at 1500,5 lowers 94 to 3000 - 1500,5 = 1499,5.
    EXPECT_TRUE(SalirCasilla93Anterior(v, t, 1500.5, 0, libro));
    EXPECT_EQ(texto(v, 6, "94"), QStringLiteral("1499,5"));

    poner(v, 6, "87", QStringLiteral("0"));
    // With 87 and 93 back to 0 the split ends. The ledger gives 85 = 120, 84 returns to 5000 and
    // 86 is 5000 - 120 = 4880, and the ledger was read only once in the whole sequence.
    EXPECT_FALSE(SalirCasilla93Anterior(v, t, 0, 1500.5, libro));
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(texto(v, 6, "85"), QStringLiteral("120"));
    EXPECT_EQ(texto(v, 6, "84"), QStringLiteral("5000"));
    EXPECT_EQ(texto(v, 6, "86"), QStringLiteral("4880"));
    EXPECT_TRUE(TerritoriosBloqueadosAnterior(v)); // the ledger's 85 locks them again
}

TEST(RepartoTerritorio2011, ExemptSuppliesReaddBox108WithTheWorkingValues)
{
    ValoresCasillas v;
    const std::pair<const char *, const char *> cajas[] = {
        {"99", "1000"}, {"103", "5555"}, {"104", "5555"}, {"112", "5555"}, {"105", "10"}, {"110", "20"},
        {"100", "30"},  {"101", "40"},   {"102", "50"},   {"227", "60"},   {"228", "70"}, {"106", "200"},
        {"107", "300"}, {"108", "1"},
    };
    for (const auto &[c, i] : cajas)
        poner(v, 6, c, QString::fromLatin1(i));
    ValoresTrabajoModelo390Anterior t;
    // The stored 5555 texts of 103, 104 and 112 are never summed; the sum uses the working values
    // 1 and 2, then 3.5 for 112.
    t.EntregasIntracomunitariasExentas = 1;
    t.ExportacionesExentasConDrchoDedu = 2;

    EXPECT_FALSE(SalirEntregaExenta2011(v, t, 3, 0, 0)); // unchanged: 108 stays
    EXPECT_EQ(v.valor(clave(6, "108")).toString(), QStringLiteral("1"));

    EXPECT_TRUE(SalirEntregaExenta2011(v, t, 3, 3.5, 0)); // box 112
    EXPECT_EQ(t.EntregasBienesInstalacionOtrosEM, 3.5);
    EXPECT_EQ(texto(v, 6, "108"), QStringLiteral("786,5")); // 1000 + 1 + 2 + 10 + 20 + 3,5 + ... - 200 - 300

    poner(v, 6, "105", QStringLiteral("diez"));
    // A non-number in a summed box throws and leaves 108 as the previous sum wrote it.
    EXPECT_THROW(CargarTotalesPagina6_2011(v, t), ErrorModelo390);
    EXPECT_EQ(texto(v, 6, "108"), QStringLiteral("786,5"));
}

} // namespace
