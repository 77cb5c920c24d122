// The 2012 layout's box catalogue against the stored return's field list:
// boxes, fields, rates, read-only rows and the totals between them.
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390_2012.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const CatalogoCasillas &catalogo()
{
    return CatalogoModelo390_2012();
}

TEST(CatalogoModelo390_2012, HoldsEveryFieldOfTheStoredReturnOnce)
{
    // The count and the two ends pin the stored field list as a whole: 417 fields, from CodModelo
    // to Sello.
    EXPECT_EQ(catalogo().casillas().size(), 417u);
    EXPECT_EQ(catalogo().casillas().front().columna, QStringLiteral("CodModelo"));
    EXPECT_EQ(catalogo().casillas().back().columna, QStringLiteral("Sello"));
    EXPECT_EQ(&DisenoModelo390_2012().catalogo, &catalogo());
    // Field names are mixed case; a column is found in any case.
    EXPECT_EQ(catalogo().buscarColumna(QStringLiteral("TIPO21_CUOTA1")), catalogo().buscar(2, QStringLiteral("06")));
}

TEST(CatalogoModelo390_2012, BoxesAreTheFieldsOfTheForm)
{
    // Unlike the 2011 cases, these check the read-only flag instead of the rule bits. tag is the
    // rate of a rated base, for example 21 for Tipo21_BI2, or 175 for Tipo175_BI.
    struct Caso {
        int pagina;
        const char *casilla;
        const char *campo;
        TipoCasilla tipo;
        int tag;
        bool soloLectura;
    };
    const Caso casos[] = {
        {2, "01", "Tipo4_BI1", TipoCasilla::Base, 4, false},
        {2, "528", "Tipo8_Cuota1", TipoCasilla::Cuota, 0, false},
        {2, "504", "Tipo21_BI2", TipoCasilla::Base, 21, true},
        {2, "551", "Tipo21_BI6", TipoCasilla::Base, 21, false},
        {2, "33", "TipoX_BI4", TipoCasilla::Total, 0, false},
        {2, "35", "Tipo05_BI", TipoCasilla::Base, 5, false},
        {2, "600", "Tipo14_Cuota", TipoCasilla::Cuota, 0, false},
        {2, "601", "Tipo52_BI", TipoCasilla::Base, 52, false},
        {2, "41", "Tipo175_BI", TipoCasilla::Base, 175, false},
        {2, "47", "TotalCuotasIVA", TipoCasilla::Total, 0, false},
        {3, "192", "Tipo7_BI1", TipoCasilla::Base, 7, false},
        {3, "609", "Tipo21_BI8", TipoCasilla::Base, 21, true},
        {3, "513", "Total_Cuota2", TipoCasilla::Total, 0, true},
        {3, "626", "Tipo21_Cuota12", TipoCasilla::Cuota, 0, false},
        {4, "637", "Tipo21_BI15", TipoCasilla::Base, 21, false},
        {4, "598", "Total_Cuota9", TipoCasilla::Total, 0, true},
        {4, "62", "TipoX_Cuota8", TipoCasilla::Cuota, 0, false},
        {4, "65", "ResRegGeneral", TipoCasilla::Total, 0, true},
        {5, "83", "ResRegimenSimplificado", TipoCasilla::Importe, 0, false},
        {6, "85", "CompCuotasEjercicioAnterior", TipoCasilla::Importe, 0, false},
        {6, "93", "ComCuotasEjercicioAnteriorTerrC", TipoCasilla::Importe, 0, false},
        {6, "103", "EntregasIntracomunitariasExenta", TipoCasilla::Importe, 1, false},
        {6, "112", "EntregasBienesInstalacionOtrosE", TipoCasilla::Importe, 3, false},
        {6, "526", "TotResulNegativos322", TipoCasilla::Importe, 0, true},
        {6, "Administraciones_SumResultados", "Administraciones_SumResultados", TipoCasilla::Total, 0, true},
        {7, "523", "ServInversionSP", TipoCasilla::Importe, 0, false},
        {7, "117", "Tipo", TipoCasilla::Texto, 0, false},
        {1, "Devengo_Ejercicio", "Devengo_Ejercicio", TipoCasilla::Entero, 0, false},
    };
    // The trace names the field in each failure. ASSERT_NE stops a case whose box is missing
    // before its members are read.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        const Casilla *casilla = catalogo().buscar(c.pagina, QString::fromLatin1(c.casilla));
        ASSERT_NE(casilla, nullptr);
        EXPECT_EQ(casilla->columna, QString::fromLatin1(c.campo));
        EXPECT_EQ(casilla->tipo, c.tipo);
        EXPECT_EQ(casilla->tag, c.tag);
        EXPECT_EQ(casilla->soloLectura, c.soloLectura);
    }
}

// Walks the flat list in stored order. Each Base row must be followed directly by its quota, whose
// column is the base's column with "BI" replaced by "Cuota", for example Tipo21_BI1 followed by
// Tipo21_Cuota1.
TEST(CatalogoModelo390_2012, EveryRatedBaseIsFollowedByItsQuota)
{
    int bases = 0;
    const std::vector<Casilla> &casillas = catalogo().casillas();
    for (size_t i = 0; i < casillas.size(); ++i) {
        const Casilla &c = casillas[i];
        if (c.tipo != TipoCasilla::Base)
            continue;
        // The bases counted here must total 27 + 5 + 6 + 63 + 2 = 103 at the end.
        ++bases;
        // Guards the read of casillas[i + 1] when a base is the last row of the list.
        ASSERT_LT(i + 1, casillas.size());
        QString cuota = c.columna;
        cuota.replace(QLatin1String("BI"), QLatin1String("Cuota"));
        EXPECT_EQ(casillas[i + 1].columna, cuota);
        EXPECT_EQ(casillas[i + 1].tipo, TipoCasilla::Cuota);
        // Only the quotas without a rate are typed over and re-add the totals.
        EXPECT_EQ(bool(casillas[i + 1].reglas & ReglaCuota), c.tag == 0 && (c.reglas & ReglaBase))
            << c.columna.toStdString();
    }
    // 27 rate rows and 5 unrated rows on page 2 with 6 surcharges, 63 rows on
    // pages 3 and 4, boxes 60 and 639.
    EXPECT_EQ(bases, 27 + 5 + 6 + 63 + 2);
}

TEST(CatalogoModelo390_2012, PagesFiveAndEightAreNeverShown)
{
    // Each page is first checked to be non-empty, so the "all hidden" loop cannot pass over an
    // empty page.
    for (int pagina : {5, 8}) {
        EXPECT_FALSE(catalogo().pagina(pagina).empty());
        for (const Casilla *c : catalogo().pagina(pagina))
            EXPECT_FALSE(c->visible) << c->columna.toStdString();
    }
    EXPECT_EQ(catalogo().pagina(8).size(), 45u);
}

TEST(CatalogoModelo390_2012, TotalsAddTheirSections)
{
    // Box 33 adds 30 terms and is rounded; box 47 is not rounded.
    const SumaCasillas &s33 = catalogo().suma({2, QStringLiteral("33")});
    EXPECT_EQ(s33.terminos.size(), 30u);
    EXPECT_TRUE(s33.redondeada);
    EXPECT_FALSE(catalogo().suma({2, QStringLiteral("47")}).redondeada);
    // A deductible section's total adds its seven rate rows.
    for (const char *total : {"48", "49", "512", "513", "50", "51", "520", "521", "52", "53", "54", "55"})
        EXPECT_EQ(catalogo().suma({3, QString::fromLatin1(total)}).terminos.size(), 7u) << total;
    // Box 108 on page 6 mixes signs. Each term with a negative signo adds 1 to restas, because the
    // bool converts to 0 or 1.
    const SumaCasillas &s108 = catalogo().suma({6, QStringLiteral("108")});
    int restas = 0;
    for (const SumaCasillas::Termino &t : s108.terminos)
        restas += t.signo < 0;
    EXPECT_EQ(restas, 2) << "boxes 106 and 107 are subtracted";
}

} // namespace
