/*
 * Builds the 2011 layout's box catalogue from three lists: the kinds of its text fields, its field
 * rows and its totals. Each list comes from Unir, which lays the shared runs of
 * CatalogoModelo390Anterior end to end with the runs written here, so a row's place in the list is
 * its place in the stored return. The totals name boxes by number inside text expressions rather
 * than by field. CatalogoModelo390_2011 passes the three lists to CatalogoDeCampos a single time
 * and keeps the catalogue that it builds.
 */
#include "modelo390/engine/CatalogoModelo390_2011.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390Anterior.h"

namespace {

// Short names for the row types, so that each table entry reads like a line of the form. They live
// in the unnamed namespace, so the 2012 file can declare its own set without a clash.
constexpr TipoCasilla Base = TipoCasilla::Base;
constexpr TipoCasilla Total = TipoCasilla::Total;
constexpr TipoCasilla Importe = TipoCasilla::Importe;
constexpr TipoCasilla Porcentaje = TipoCasilla::Porcentaje;
// This Texto is the row type. Inside ClasesTextos, a local Texto of type ClaseCasilla hides it,
// and only within that function.
constexpr TipoCasilla Texto = TipoCasilla::Texto;
constexpr TipoCasilla Marca = TipoCasilla::Marca;

// As the 2012 layout, with the rates 4, 7, 8, 16 and 18 %, the yes/no answers
// of page 1 as fields, four surcharge rows and one rectification box (62).
// Only the rate rows recompute (the reverse-charge and modification boxes
// have no handler). Page 7's boxes 111 and 113 are bound to their fields, as
// in 2012, so that what is typed into them is kept and filed.
// The kinds of the text fields: the shared ones and this layout's.
std::vector<ClaseCampo> ClasesTextos()
{
    // Hides the namespace's Texto, so the pairs below take a ClaseCasilla, the kind of a text
    // field, rather than the row type that shares its name.
    constexpr ClaseCasilla Texto = ClaseCasilla::Texto;
    // The shared kinds come first and this layout's page-1 fields after them. NIFEntidadDominante
    // gets the Nif kind even though its row in Filas is an ordinary Texto box, because kinds and
    // row types are given in separate lists.
    return Unir<ClaseCampo>({
        ClasesTextosAnterior(),
        {
            {"JustDecAnterior", Texto}, {"NumGrupo", Texto}, {"NIFEntidadDominante", ClaseCasilla::Nif},
            {"Descripcion", Texto}, {"Clave", Texto}, {"Epigrafe", Texto}, {"Sello", Texto},
        },
    });
}

// Rate rows give the page, the base box, the field, the type, the rate, the rule, two flags and,
// last, the quota box the rule fills. For example, box 01 at 4 % pairs with 02, so a base of 1000
// gives 40 there. The TipoX rows carry rate 0 and SinRegla, so nothing recomputes them. The Total
// rows (33, 48, 512 and the like) hold a base and a quota box that Sumas fills. Page-1 answers and
// rectification rows carry no box number (nullptr) and are known only by their field name.
std::vector<FilaCampo> Filas()
{
    // On page 6, the 2 on box 104 is that exempt supply's tag for ReglaPagina6, not a rate; 105
    // and 110 carry no rule here. Box 62 stands alone as an amount, not as anyone's quota. The
    // rectification lists go to FilasDeduccionesAnterior as a std::array of exactly three vectors,
    // one row per deduction group; the doubled braces open the array and its inner built-in array.
    // Sello, a page-1 field, comes last because that is where the stored return places it.
    return Unir<FilaCampo>({
        FilasCabeceraAnterior(),
        {
            {1, nullptr, "DecSustitutiva", Marca},
            {1, nullptr, "JustDecAnterior", Texto},
            {1, nullptr, "RegDevMensual", Marca},
            {1, nullptr, "GrupoEntidades", Marca},
            {1, nullptr, "NumGrupo", Texto},
            {1, nullptr, "Dominante", Marca},
            {1, nullptr, "Dependiente", Marca},
            {1, nullptr, "Art.6.5_SI", Marca},
            {1, nullptr, "Art.6.5_NO", Marca},
            {1, nullptr, "NIFEntidadDominante", Texto},
            {1, nullptr, "UltAutoliquid_SI", Marca},
            {1, nullptr, "UltAutoliquid_NO", Marca},
            {1, nullptr, "Descripcion", Texto},
            {1, nullptr, "Clave", Texto},
            {1, nullptr, "Epigrafe", Texto},
            {1, nullptr, "OpTercerasPax", Marca},
        },
        FilasDomicilioAnterior(),
        FilasFirmaAnterior(),
        {
            {2, "01", "Tipo4_BI1", Base, 4, ReglaBase, false, true, "02"},
            {2, "03", "Tipo7_BI1", Base, 7, ReglaBase, false, true, "04"},
            {2, "527", "Tipo8_BI1", Base, 8, ReglaBase, false, true, "528"},
            {2, "05", "Tipo16_BI1", Base, 16, ReglaBase, false, true, "06"},
            {2, "529", "Tipo18_BI1", Base, 18, ReglaBase, false, true, "530"},
            {2, "500", "Tipo4_BI2", Base, 4, ReglaBase, true, true, "501"},
            {2, "502", "Tipo7_BI2", Base, 7, ReglaBase, true, true, "503"},
            {2, "531", "Tipo8_BI2", Base, 8, ReglaBase, true, true, "532"},
            {2, "504", "Tipo16_BI2", Base, 16, ReglaBase, true, true, "505"},
            {2, "533", "Tipo18_BI2", Base, 18, ReglaBase, true, true, "534"},
            {2, "07", "Tipo4_BI3", Base, 4, ReglaBase, false, true, "08"},
            {2, "09", "Tipo7_BI3", Base, 7, ReglaBase, false, true, "10"},
            {2, "535", "Tipo8_BI3", Base, 8, ReglaBase, false, true, "536"},
            {2, "11", "Tipo16_BI3", Base, 16, ReglaBase, false, true, "12"},
            {2, "537", "Tipo18_BI3", Base, 18, ReglaBase, false, true, "538"},
            {2, "13", "Tipo16_BI4", Base, 16, ReglaBase, false, true, "14"},
            {2, "539", "Tipo18_BI4", Base, 18, ReglaBase, false, true, "540"},
            {2, "21", "Tipo4_BI4", Base, 4, ReglaBase, false, true, "22"},
            {2, "23", "Tipo7_BI4", Base, 7, ReglaBase, false, true, "24"},
            {2, "541", "Tipo8_BI4", Base, 8, ReglaBase, false, true, "542"},
            {2, "25", "Tipo16_BI5", Base, 16, ReglaBase, false, true, "26"},
            {2, "543", "Tipo18_BI5", Base, 18, ReglaBase, false, true, "544"},
            {2, "545", "Tipo4_BI5", Base, 4, ReglaBase, false, true, "546"},
            {2, "547", "Tipo7_BI5", Base, 7, ReglaBase, false, true, "548"},
            {2, "549", "Tipo8_BI5", Base, 8, ReglaBase, false, true, "550"},
            {2, "551", "Tipo16_BI6", Base, 16, ReglaBase, false, true, "552"},
            {2, "553", "Tipo18_BI6", Base, 18, ReglaBase, false, true, "554"},
            {2, "27", "TipoX_BI1", Base, 0, SinRegla, false, true, "28"},
            {2, "29", "TipoX_BI2", Base, 0, SinRegla, false, true, "30"},
            {2, "31", "TipoX_BI3", Base, 0, SinRegla, false, true, "32"},
            {2, "33", "TipoX_BI4", Total, 0, SinRegla, false, true, "34"},
            {2, "35", "Tipo05_BI", Base, 5, ReglaBase, false, true, "36"},
            {2, "37", "Tipo1_BI", Base, 1, ReglaBase, false, true, "38"},
            {2, "39", "Tipo4_BI6", Base, 4, ReglaBase, false, true, "40"},
            {2, "41", "Tipo175_BI", Base, 175, ReglaBase, false, true, "42"},
            {2, "43", "TipoX_BI5", Base, 0, SinRegla, false, true, "44"},
            {2, "45", "TipoX_BI6", Base, 0, SinRegla, false, true, "46"},
            {2, "47", "TotalCuotasIVA", Total},
            {3, "190", "Tipo4_BI7", Base, 4, ReglaBase, false, true, "191"},
            {3, "192", "Tipo7_BI6", Base, 7, ReglaBase, false, true, "193"},
            {3, "555", "Tipo8_BI6", Base, 8, ReglaBase, false, true, "556"},
            {3, "194", "Tipo16_BI7", Base, 16, ReglaBase, false, true, "195"},
            {3, "557", "Tipo18_BI7", Base, 18, ReglaBase, false, true, "558"},
            {3, "48", "Total_BI1", Total, 0, SinRegla, true, true, "49"},
            {3, "506", "Tipo4_BI8", Base, 4, ReglaBase, true, true, "507"},
            {3, "508", "Tipo7_BI7", Base, 7, ReglaBase, true, true, "509"},
            {3, "559", "Tipo8_BI7", Base, 8, ReglaBase, true, true, "560"},
            {3, "510", "Tipo16_BI8", Base, 16, ReglaBase, true, true, "511"},
            {3, "561", "Tipo18_BI8", Base, 18, ReglaBase, true, true, "562"},
            {3, "512", "Total_BI2", Total, 0, SinRegla, true, true, "513"},
            {3, "196", "Tipo4_BI9", Base, 4, ReglaBase, false, true, "197"},
            {3, "198", "Tipo7_BI8", Base, 7, ReglaBase, false, true, "199"},
            {3, "563", "Tipo8_BI8", Base, 8, ReglaBase, false, true, "564"},
            {3, "200", "Tipo16_BI9", Base, 16, ReglaBase, false, true, "201"},
            {3, "565", "Tipo18_BI9", Base, 18, ReglaBase, false, true, "566"},
            {3, "50", "Total_BI3", Total, 0, SinRegla, true, true, "51"},
            {3, "514", "Tipo4_BI10", Base, 4, ReglaBase, true, true, "515"},
            {3, "516", "Tipo7_BI9", Base, 7, ReglaBase, true, true, "517"},
            {3, "567", "Tipo8_BI9", Base, 8, ReglaBase, true, true, "568"},
            {3, "518", "Tipo16_BI10", Base, 16, ReglaBase, true, true, "519"},
            {3, "569", "Tipo18_BI10", Base, 18, ReglaBase, true, true, "570"},
            {3, "520", "Total_BI4", Total, 0, SinRegla, true, true, "521"},
            {3, "202", "Tipo4_BI11", Base, 4, ReglaBase, false, true, "203"},
            {3, "204", "Tipo7_BI10", Base, 7, ReglaBase, false, true, "205"},
            {3, "571", "Tipo8_BI10", Base, 8, ReglaBase, false, true, "572"},
            {3, "206", "Tipo16_BI11", Base, 16, ReglaBase, false, true, "207"},
            {3, "573", "Tipo18_BI11", Base, 18, ReglaBase, false, true, "574"},
            {3, "52", "Total_BI5", Total, 0, SinRegla, true, true, "53"},
            {3, "208", "Tipo4_BI12", Base, 4, ReglaBase, false, true, "209"},
            {3, "210", "Tipo7_BI11", Base, 7, ReglaBase, false, true, "211"},
            {3, "575", "Tipo8_BI11", Base, 8, ReglaBase, false, true, "576"},
            {3, "212", "Tipo16_BI12", Base, 16, ReglaBase, false, true, "213"},
            {3, "577", "Tipo18_BI12", Base, 18, ReglaBase, false, true, "578"},
            {3, "54", "Total_BI6", Total, 0, SinRegla, true, true, "55"},
            {4, "214", "Tipo4_BI13", Base, 4, ReglaBase, false, true, "215"},
            {4, "216", "Tipo7_BI12", Base, 7, ReglaBase, false, true, "217"},
            {4, "579", "Tipo8_BI12", Base, 8, ReglaBase, false, true, "580"},
            {4, "218", "Tipo16_BI13", Base, 16, ReglaBase, false, true, "219"},
            {4, "581", "Tipo18_BI13", Base, 18, ReglaBase, false, true, "582"},
            {4, "56", "Total_BI7", Total, 0, SinRegla, true, true, "57"},
            {4, "220", "Tipo4_BI14", Base, 4, ReglaBase, false, true, "221"},
            {4, "222", "Tipo7_BI13", Base, 7, ReglaBase, false, true, "223"},
            {4, "583", "Tipo8_BI13", Base, 8, ReglaBase, false, true, "584"},
            {4, "224", "Tipo16_BI14", Base, 16, ReglaBase, false, true, "225"},
            {4, "585", "Tipo18_BI14", Base, 18, ReglaBase, false, true, "586"},
            {4, "58", "Total_BI8", Total, 0, SinRegla, true, true, "59"},
            {4, "587", "Tipo4_BI15", Base, 4, ReglaBase, false, true, "588"},
            {4, "589", "Tipo7_BI14", Base, 7, ReglaBase, false, true, "590"},
            {4, "591", "Tipo8_BI14", Base, 8, ReglaBase, false, true, "592"},
            {4, "593", "Tipo16_BI15", Base, 16, ReglaBase, false, true, "594"},
            {4, "595", "Tipo18_BI15", Base, 18, ReglaBase, false, true, "596"},
            {4, "597", "Total_BI9", Total, 0, SinRegla, true, true, "598"},
            {4, "60", "TipoX_BI7", Base, 0, SinRegla, false, true, "61"},
            {4, "62", "RectifDeducciones", Importe},
        },
        FilasResultadoRegimenGeneralAnterior(),
        FilasRegimenSimplificadoAnterior(),
        FilasLiquidacionAnualAnterior(),
        {
            {6, "88", "Alava", Porcentaje, 0, ReglaPagina6},
            {6, "89", "Guipuzcoa", Porcentaje, 0, ReglaPagina6},
            {6, "90", "Vizcaya", Porcentaje, 0, ReglaPagina6},
        },
        FilasResultadosLiquidacionesAnterior(),
        {
            {6, "104", "ExportacionesExentasConDrchoDe", Importe, 2, ReglaPagina6},
            {6, "105", "OpExentasSinDrchoDeduccion", Importe},
            {6, "110", "OpNoSujetas", Importe},
        },
        FilasVolumenOperacionesAnterior(),
        {
            {7, "111", "OpSujetas", Importe},
            {7, "113", "EntregasInteriores", Importe},
            {7, "523", "ServInversionSP", Importe},
        },
        FilasDeduccionesAnterior({{
            {
                {8, nullptr, "RectDeducciones1", Importe, 0, SinRegla, false, false},
            },
            {
                {8, nullptr, "RectDeducciones2", Importe, 0, SinRegla, false, false},
            },
            {
                {8, nullptr, "RectDeducciones3", Importe, 0, SinRegla, false, false},
            },
        }}),
        {
            {1, nullptr, "Sello", Texto, 0, SinRegla, false, false},
        },
    });
}

// Each total gives its page, its box and, as text, the boxes it adds. On pages 2 to 4 the terms
// are bare box numbers from the same page, while the page-6 totals name page 2's boxes with a 2:
// prefix. Box 33 adds the 30 base boxes listed above it on page 2, from 01 to 31, and 34 adds
// their 30 quotas. Box 47 then adds 34 to the quotas 36 to 46 of the rows from 35 to 45: with 40
// in 34, 10 in 36 and the rest empty, it holds 50.
std::vector<FilaSuma> Sumas()
{
    // Each page-3 and page-4 pair totals one group's five rate rows, with bases and quotas kept
    // apart. For example, 48 adds 190, 192, 555, 194 and 557, and 49 adds their quotas 191, 193,
    // 556, 195 and 558. On page 6, 99 adds page 2's first rate group together with the TipoX rows
    // 27 to 31 and leaves out the 500 group; 227 adds the 07 group, and 228 adds rows 13 and 539.
    return Unir<FilaSuma>({
        {
            {2, "33",
             "01 + 03 + 527 + 05 + 529 + 500 + 502 + 531 + 504 + 533 + 07 + 09 + 535 + 11 + 537 + 21 + 23 + 541 + 13 + "
             "539 + "
             "545 + 547 + 549 + 25 + 543 + 551 + 553 + 27 + 29 + 31",
             true},
            {2, "34",
             "02 + 04 + 528 + 06 + 530 + 501 + 503 + 532 + 505 + 534 + 08 + 10 + 536 + 12 + 538 + 22 + 24 + 542 + 14 + "
             "540 + "
             "546 + 548 + 550 + 26 + 544 + 552 + 554 + 28 + 30 + 32",
             true},
            {2, "47", "34 + 36 + 38 + 40 + 42 + 44 + 46", false},
            {3, "48", "190 + 192 + 555 + 194 + 557", false},
            {3, "49", "191 + 193 + 556 + 195 + 558", false},
            {3, "512", "506 + 508 + 559 + 510 + 561", false},
            {3, "513", "507 + 509 + 560 + 511 + 562", false},
            {3, "50", "196 + 198 + 563 + 200 + 565", false},
            {3, "51", "197 + 199 + 564 + 201 + 566", false},
            {3, "520", "514 + 516 + 567 + 518 + 569", false},
            {3, "521", "515 + 517 + 568 + 519 + 570", false},
            {3, "52", "202 + 204 + 571 + 206 + 573", false},
            {3, "53", "203 + 205 + 572 + 207 + 574", false},
            {3, "54", "208 + 210 + 575 + 212 + 577", false},
            {3, "55", "209 + 211 + 576 + 213 + 578", false},
            {4, "56", "214 + 216 + 579 + 218 + 581", false},
            {4, "57", "215 + 217 + 580 + 219 + 582", false},
            {4, "58", "220 + 222 + 583 + 224 + 585", false},
            {4, "59", "221 + 223 + 584 + 225 + 586", false},
            {4, "597", "587 + 589 + 591 + 593 + 595", false},
            {4, "598", "588 + 590 + 592 + 594 + 596", false},
        },
        SumasResultadoAnterior(),
        {
            {6, "99", "2:01 + 2:03 + 2:527 + 2:05 + 2:529 + 2:27 + 2:29 + 2:31", true},
            {6, "227", "2:07 + 2:09 + 2:535 + 2:11 + 2:537", true},
            {6, "228", "2:13 + 2:539", true},
        },
        SumasVolumenOperacionesAnterior(),
    });
}

} // namespace

// The function-local static is built on the first call, and only once even if several threads call
// at the same time. Every later call returns that same object, so Filas, Sumas and ClasesTextos
// run a single time and the catalogue lives until the program ends.
const CatalogoCasillas &CatalogoModelo390_2011()
{
    static const CatalogoCasillas catalogo = CatalogoDeCampos(Filas(), Sumas(), ClasesTextos());
    return catalogo;
}
