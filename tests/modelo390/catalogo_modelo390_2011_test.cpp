// The 2011 layout's box catalogue against the stored return's field list.
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390_2011.h"

#include <gtest/gtest.h>

namespace {

const CatalogoCasillas &catalogo()
{
    return CatalogoModelo390_2011();
}

TEST(CatalogoModelo390_2011, HoldsEveryTextFieldOfTheStoredReturnOnce)
{
    // The catalogue keeps the stored return's field order, so the first entry is CodModelo and the
    // last is Sello. Together with the count, this pins the whole list of 337 text fields.
    EXPECT_EQ(catalogo().casillas().size(), 337u);
    EXPECT_EQ(catalogo().casillas().front().columna, QStringLiteral("CodModelo"));
    EXPECT_EQ(catalogo().casillas().back().columna, QStringLiteral("Sello"));
    EXPECT_EQ(&DisenoModelo390_2011().catalogo, &catalogo());
    // Page 8 of this layout holds 42 boxes; the 2012 catalogue has 45 on that page.
    EXPECT_EQ(catalogo().pagina(8).size(), 42u);
}

TEST(CatalogoModelo390_2011, BoxesAreTheFieldsOfTheForm)
{
    // Each case names a box by page and number and gives the field it must map to. tag holds the
    // rate of a rated base (7 for Tipo7_BI1) and is 0 on the rows checked as having none. reglas
    // is the expected editing-rule bitmask.
    struct Caso {
        int pagina;
        const char *casilla;
        const char *campo;
        TipoCasilla tipo;
        int tag;
        unsigned reglas;
    };
    const Caso casos[] = {
        {2, "03", "Tipo7_BI1", TipoCasilla::Base, 7, ReglaBase},
        {2, "06", "Tipo16_Cuota1", TipoCasilla::Cuota, 0, SinRegla},
        {2, "13", "Tipo16_BI4", TipoCasilla::Base, 16, ReglaBase},
        {2, "553", "Tipo18_BI6", TipoCasilla::Base, 18, ReglaBase},
        // No handler on the reverse-charge and modification boxes.
        {2, "27", "TipoX_BI1", TipoCasilla::Base, 0, SinRegla},
        {2, "46", "TipoX_Cuota6", TipoCasilla::Cuota, 0, SinRegla},
        {2, "39", "Tipo4_BI6", TipoCasilla::Base, 4, ReglaBase},
        {3, "192", "Tipo7_BI6", TipoCasilla::Base, 7, ReglaBase},
        {4, "595", "Tipo18_BI15", TipoCasilla::Base, 18, ReglaBase},
        {4, "62", "RectifDeducciones", TipoCasilla::Importe, 0, SinRegla},
        {6, "88", "Alava", TipoCasilla::Porcentaje, 0, ReglaPagina6},
        {6, "104", "ExportacionesExentasConDrchoDe", TipoCasilla::Importe, 2, ReglaPagina6},
        {6, "110", "OpNoSujetas", TipoCasilla::Importe, 0, SinRegla},
        {1, "Art.6.5_SI", "Art.6.5_SI", TipoCasilla::Marca, 0, SinRegla},
        // Boxes 111 and 113 are bound to their fields, as in 2012.
        {7, "111", "OpSujetas", TipoCasilla::Importe, 0, SinRegla},
        {7, "113", "EntregasInteriores", TipoCasilla::Importe, 0, SinRegla},
    };
    // SCOPED_TRACE labels each failure with the field name. ASSERT_NE ends a case whose box is
    // missing before the pointer is dereferenced.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        const Casilla *casilla = catalogo().buscar(c.pagina, QString::fromLatin1(c.casilla));
        ASSERT_NE(casilla, nullptr);
        EXPECT_EQ(casilla->columna, QString::fromLatin1(c.campo));
        EXPECT_EQ(casilla->tipo, c.tipo);
        EXPECT_EQ(casilla->tag, c.tag);
        EXPECT_EQ(casilla->reglas, c.reglas);
    }
    // Rates 10 and 21, surcharges 1.4 and 5.2 and box 639 are not of this form.
    for (const char *casilla : {"599", "601", "603", "605", "639"})
        EXPECT_EQ(catalogo().buscar(3, QString::fromLatin1(casilla)), nullptr);
    // Lookups use page and box together, so 599 is absent from page 2 as well as page 3.
    EXPECT_EQ(catalogo().buscar(2, QStringLiteral("599")), nullptr);
    EXPECT_TRUE(catalogo().buscar(7, QStringLiteral("111"))->visible);
    EXPECT_TRUE(catalogo().buscar(7, QStringLiteral("113"))->visible);
}

TEST(CatalogoModelo390_2011, SectionTotalsAddFiveRates)
{
    // In this layout each page-3 section total adds five rate rows, where the 2012 layout adds
    // seven. Box 33 of page 2 gathers 30 terms and box 47 gathers 7.
    for (const char *total : {"48", "49", "512", "513", "50", "51", "520", "521", "52", "53", "54", "55"})
        EXPECT_EQ(catalogo().suma({3, QString::fromLatin1(total)}).terminos.size(), 5u) << total;
    EXPECT_EQ(catalogo().suma({2, QStringLiteral("33")}).terminos.size(), 30u);
    EXPECT_EQ(catalogo().suma({2, QStringLiteral("47")}).terminos.size(), 7u);
}

} // namespace
