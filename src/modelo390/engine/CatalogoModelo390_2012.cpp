/*
 * Builds the 2012 layout's box catalogue in the same way as the 2011 one. ClasesTextos, Filas and
 * Sumas each use Unir to join the shared runs of CatalogoModelo390Anterior with runs written here,
 * in the order of the stored return. CatalogoModelo390_2012 then hands the three lists to
 * CatalogoDeCampos a single time. Filas adds one step after joining: it walks the rows and sets
 * the ficheros of two shared page-1 fields to SinSitio, the same value the 16 % rows carry.
 */
#include "modelo390/engine/CatalogoModelo390_2012.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390Anterior.h"

namespace {

// Short names for the row types used in the tables. No Marca alias is declared, because none of
// the rows written in this file is a yes/no box.
constexpr TipoCasilla Base = TipoCasilla::Base;
constexpr TipoCasilla Total = TipoCasilla::Total;
constexpr TipoCasilla Importe = TipoCasilla::Importe;
constexpr TipoCasilla Porcentaje = TipoCasilla::Porcentaje;
// This is the row type Texto. Inside ClasesTextos, a local ClaseCasilla named Texto hides it.
constexpr TipoCasilla Texto = TipoCasilla::Texto;
// The 16 % rows: the loaders fill them from invoices at the former rate and
// their totals count them, but the filing document has no element for them,
// so the window does not offer them for typing.
constexpr unsigned SinSitio = 0;

// Page 1 is the identification; pages 2 to 4 the VAT sections, whose base
// boxes carry their rate and recompute their quota; page 5 (simplified
// regime) and page 8 (deduction regimes by activity group) are never shown.
// The territory percentages, which the form prints without numbers, take the
// numbers 87 to 91 of the later forms; the second box 84 (the territories'
// sum) is keyed by its field. On page 6 the tags 1 to 3 number the three
// exempt supplies; they are no rates. The page-6 rules run on the boxes whose
// edits have handlers: 85, the percentages, 93, 103, 104, 110 and 112.
// The kinds of the text fields: the shared ones and this layout's.
std::vector<ClaseCampo> ClasesTextos()
{
    // A local name for the NIF kind, used by both NIFEntidadDominante and the attorney's NIF
    // below.
    constexpr ClaseCasilla Nif = ClaseCasilla::Nif;
    // Hides the row type's Texto within this function only, so each pair gets a ClaseCasilla. The
    // literals in Filas still see TipoCasilla::Texto.
    constexpr ClaseCasilla Texto = ClaseCasilla::Texto;
    // Kinds are also given for fields that are never shown, the page-5 ones among them. The Tipo
    // field of pro-rata row 1 gets its own TipoProrrata kind, while its row in Filas, box 117, is
    // a plain Texto box.
    return Unir<ClaseCampo>({
        ClasesTextosAnterior(),
        {
            {"JustDecAnterior", Texto}, {"NumGrupo", Texto}, {"NIFEntidadDominante", Nif},
            {"Pral_Descripcion", Texto}, {"Pral_Clave", Texto}, {"Pral_Epigrafe", Texto},
            {"Otras_Descripcion", Texto}, {"Otras_Clave", Texto}, {"Otras_Epigrafe", Texto},
            // The first "Por poder" block.
            {"Nombre3", Texto}, {"NIF", Nif}, {"FechaPoder", Texto}, {"Notaria", Texto},
            // Page 5, never shown.
            {"Actividad_Epigrafe", Texto}, {"NumModulo1", Texto}, {"Codigo", Texto}, {"Epigrafe", Texto},
            {"NumModulo2", Texto},
            // Pro-rata row 1: its CNAE and its type.
            {"CNAE", Texto}, {"Tipo", ClaseCasilla::TipoProrrata},
            {"Sello", Texto},
        },
    });
}

// Rate rows read as in the 2011 layout: page, base box, field, type, rate, rule, two flags and
// quota box. For example, box 03 at 10 % pairs with 04, so a base of 500 gives 50 there. The 16 %
// rows add SinSitio for their ficheros and a final true. The TipoX rows 27 to 45 on page 2 carry
// ReglaBase with rate 0, while TipoX_BI7 (60) and TipoX_BI8 (639) keep SinRegla; 639's quota box
// is 62. Rows 599 at 14 and 601 at 52 have quota boxes 600 and 602.
std::vector<FilaCampo> Filas()
{
    // Kept in a variable rather than returned, because the loop below edits the joined rows. The
    // list follows the stored return, not the page numbers, so the second activity's page-5 fields
    // come after page 7's box 523, and boxes 114 to 118 (pro-rata row 1) come after those. Box 110
    // carries ReglaPagina6 here, unlike in the 2011 layout. Each deduction group's rectification
    // list holds two rows, a base and a quota, and the doubled braces fill the std::array of
    // three.
    std::vector<FilaCampo> filas = Unir<FilaCampo>({
        FilasCabeceraAnterior(),
        {
            {1, nullptr, "JustDecAnterior", Texto},
            {1, nullptr, "NumGrupo", Texto, 0, SinRegla, false, false},
            {1, nullptr, "NIFEntidadDominante", Texto},
            {1, nullptr, "Pral_Descripcion", Texto},
            {1, nullptr, "Pral_Clave", Texto},
            {1, nullptr, "Pral_Epigrafe", Texto},
            {1, nullptr, "Otras_Descripcion", Texto},
            {1, nullptr, "Otras_Clave", Texto},
            {1, nullptr, "Otras_Epigrafe", Texto},
        },
        FilasDomicilioAnterior(),
        {
            {1, nullptr, "Nombre3", Texto, 0, SinRegla, false, false},
            {1, nullptr, "NIF", Texto, 0, SinRegla, false, false},
            {1, nullptr, "FechaPoder", Texto, 0, SinRegla, false, false},
            {1, nullptr, "Notaria", Texto, 0, SinRegla, false, false},
        },
        FilasFirmaAnterior(),
        {
            {2, "01", "Tipo4_BI1", Base, 4, ReglaBase, false, true, "02"},
            {2, "527", "Tipo8_BI1", Base, 8, ReglaBase, false, true, "528"},
            {2, "03", "Tipo10_BI1", Base, 10, ReglaBase, false, true, "04"},
            {2, "529", "Tipo18_BI1", Base, 18, ReglaBase, false, true, "530"},
            {2, "05", "Tipo21_BI1", Base, 21, ReglaBase, false, true, "06"},
            {2, "500", "Tipo4_BI2", Base, 4, ReglaBase, true, true, "501"},
            {2, "531", "Tipo8_BI2", Base, 8, ReglaBase, true, true, "532"},
            {2, "502", "Tipo10_BI2", Base, 10, ReglaBase, true, true, "503"},
            {2, "533", "Tipo18_BI2", Base, 18, ReglaBase, true, true, "534"},
            {2, "504", "Tipo21_BI2", Base, 21, ReglaBase, true, true, "505"},
            {2, "07", "Tipo4_BI3", Base, 4, ReglaBase, false, true, "08"},
            {2, "535", "Tipo8_BI3", Base, 8, ReglaBase, false, true, "536"},
            {2, "09", "Tipo10_BI3", Base, 10, ReglaBase, false, true, "10"},
            {2, "537", "Tipo18_BI3", Base, 18, ReglaBase, false, true, "538"},
            {2, "11", "Tipo21_BI3", Base, 21, ReglaBase, false, true, "12"},
            {2, "539", "Tipo18_BI4", Base, 18, ReglaBase, false, true, "540"},
            {2, "13", "Tipo21_BI4", Base, 21, ReglaBase, false, true, "14"},
            {2, "21", "Tipo4_BI4", Base, 4, ReglaBase, false, true, "22"},
            {2, "541", "Tipo8_BI4", Base, 8, ReglaBase, false, true, "542"},
            {2, "23", "Tipo10_BI4", Base, 10, ReglaBase, false, true, "24"},
            {2, "543", "Tipo18_BI5", Base, 18, ReglaBase, false, true, "544"},
            {2, "25", "Tipo21_BI5", Base, 21, ReglaBase, false, true, "26"},
            {2, "545", "Tipo4_BI5", Base, 4, ReglaBase, false, true, "546"},
            {2, "549", "Tipo8_BI5", Base, 8, ReglaBase, false, true, "550"},
            {2, "547", "Tipo10_BI5", Base, 10, ReglaBase, false, true, "548"},
            {2, "553", "Tipo18_BI6", Base, 18, ReglaBase, false, true, "554"},
            {2, "551", "Tipo21_BI6", Base, 21, ReglaBase, false, true, "552"},
            {2, "27", "TipoX_BI1", Base, 0, ReglaBase, false, true, "28"},
            {2, "29", "TipoX_BI2", Base, 0, ReglaBase, false, true, "30"},
            {2, "31", "TipoX_BI3", Base, 0, ReglaBase, false, true, "32"},
            {2, "33", "TipoX_BI4", Total, 0, SinRegla, false, true, "34"},
            {2, "35", "Tipo05_BI", Base, 5, ReglaBase, false, true, "36"},
            {2, "37", "Tipo1_BI", Base, 1, ReglaBase, false, true, "38"},
            {2, "599", "Tipo14_BI", Base, 14, ReglaBase, false, true, "600"},
            {2, "39", "Tipo4_BI6", Base, 4, ReglaBase, false, true, "40"},
            {2, "601", "Tipo52_BI", Base, 52, ReglaBase, false, true, "602"},
            {2, "41", "Tipo175_BI", Base, 175, ReglaBase, false, true, "42"},
            {2, "43", "TipoX_BI5", Base, 0, ReglaBase, false, true, "44"},
            {2, "45", "TipoX_BI6", Base, 0, ReglaBase, false, true, "46"},
            {2, "47", "TotalCuotasIVA", Total},
            {3, "190", "Tipo4_BI7", Base, 4, ReglaBase, false, true, "191"},
            {3, "192", "Tipo7_BI1", Base, 7, ReglaBase, false, true, "193"},
            {3, "555", "Tipo8_BI6", Base, 8, ReglaBase, false, true, "556"},
            {3, "603", "Tipo10_BI6", Base, 10, ReglaBase, false, true, "604"},
            {3, "194", "Tipo16_BI1", Base, 16, ReglaBase, false, true, "195", SinSitio, true},
            {3, "557", "Tipo18_BI7", Base, 18, ReglaBase, false, true, "558"},
            {3, "605", "Tipo21_BI7", Base, 21, ReglaBase, false, true, "606"},
            {3, "48", "Total_BI1", Total, 0, SinRegla, true, true, "49"},
            {3, "506", "Tipo4_BI8", Base, 4, ReglaBase, true, true, "507"},
            {3, "508", "Tipo7_BI2", Base, 7, ReglaBase, true, true, "509"},
            {3, "559", "Tipo8_BI7", Base, 8, ReglaBase, true, true, "560"},
            {3, "607", "Tipo10_BI7", Base, 10, ReglaBase, true, true, "608"},
            {3, "510", "Tipo16_BI2", Base, 16, ReglaBase, true, true, "511", SinSitio, true},
            {3, "561", "Tipo18_BI8", Base, 18, ReglaBase, true, true, "562"},
            {3, "609", "Tipo21_BI8", Base, 21, ReglaBase, true, true, "610"},
            {3, "512", "Total_BI2", Total, 0, SinRegla, true, true, "513"},
            {3, "196", "Tipo4_BI9", Base, 4, ReglaBase, false, true, "197"},
            {3, "198", "Tipo7_BI3", Base, 7, ReglaBase, false, true, "199"},
            {3, "563", "Tipo8_BI8", Base, 8, ReglaBase, false, true, "564"},
            {3, "611", "Tipo10_BI8", Base, 10, ReglaBase, false, true, "612"},
            {3, "200", "Tipo16_BI3", Base, 16, ReglaBase, false, true, "201", SinSitio, true},
            {3, "565", "Tipo18_BI9", Base, 18, ReglaBase, false, true, "566"},
            {3, "613", "Tipo21_BI9", Base, 21, ReglaBase, false, true, "614"},
            {3, "50", "Total_BI3", Total, 0, SinRegla, true, true, "51"},
            {3, "514", "Tipo4_BI10", Base, 4, ReglaBase, true, true, "515"},
            {3, "516", "Tipo7_BI4", Base, 7, ReglaBase, true, true, "517"},
            {3, "567", "Tipo8_BI9", Base, 8, ReglaBase, true, true, "568"},
            {3, "615", "Tipo10_BI9", Base, 10, ReglaBase, true, true, "616"},
            {3, "518", "Tipo16_BI4", Base, 16, ReglaBase, true, true, "519", SinSitio, true},
            {3, "569", "Tipo18_BI10", Base, 18, ReglaBase, true, true, "570"},
            {3, "617", "Tipo21_BI10", Base, 21, ReglaBase, true, true, "618"},
            {3, "520", "Total_BI4", Total, 0, SinRegla, true, true, "521"},
            {3, "202", "Tipo4_BI11", Base, 4, ReglaBase, false, true, "203"},
            {3, "204", "Tipo7_BI5", Base, 7, ReglaBase, false, true, "205"},
            {3, "571", "Tipo8_BI10", Base, 8, ReglaBase, false, true, "572"},
            {3, "619", "Tipo10_BI10", Base, 10, ReglaBase, false, true, "620"},
            {3, "206", "Tipo16_BI5", Base, 16, ReglaBase, false, true, "207", SinSitio, true},
            {3, "573", "Tipo18_BI11", Base, 18, ReglaBase, false, true, "574"},
            {3, "621", "Tipo21_BI11", Base, 21, ReglaBase, false, true, "622"},
            {3, "52", "Total_BI5", Total, 0, SinRegla, true, true, "53"},
            {3, "208", "Tipo4_BI12", Base, 4, ReglaBase, false, true, "209"},
            {3, "210", "Tipo7_BI6", Base, 7, ReglaBase, false, true, "211"},
            {3, "575", "Tipo8_BI11", Base, 8, ReglaBase, false, true, "576"},
            {3, "623", "Tipo10_BI11", Base, 10, ReglaBase, false, true, "624"},
            {3, "212", "Tipo16_BI6", Base, 16, ReglaBase, false, true, "213", SinSitio, true},
            {3, "577", "Tipo18_BI12", Base, 18, ReglaBase, false, true, "578"},
            {3, "625", "Tipo21_BI12", Base, 21, ReglaBase, false, true, "626"},
            {3, "54", "Total_BI6", Total, 0, SinRegla, true, true, "55"},
            {4, "214", "Tipo4_BI13", Base, 4, ReglaBase, false, true, "215"},
            {4, "216", "Tipo7_BI7", Base, 7, ReglaBase, false, true, "217"},
            {4, "579", "Tipo8_BI12", Base, 8, ReglaBase, false, true, "580"},
            {4, "627", "Tipo10_BI12", Base, 10, ReglaBase, false, true, "628"},
            {4, "218", "Tipo16_BI7", Base, 16, ReglaBase, false, true, "219", SinSitio, true},
            {4, "581", "Tipo18_BI13", Base, 18, ReglaBase, false, true, "582"},
            {4, "629", "Tipo21_BI13", Base, 21, ReglaBase, false, true, "630"},
            {4, "56", "Total_BI7", Total, 0, SinRegla, true, true, "57"},
            {4, "220", "Tipo4_BI14", Base, 4, ReglaBase, false, true, "221"},
            {4, "222", "Tipo7_BI8", Base, 7, ReglaBase, false, true, "223"},
            {4, "583", "Tipo8_BI13", Base, 8, ReglaBase, false, true, "584"},
            {4, "631", "Tipo10_BI13", Base, 10, ReglaBase, false, true, "632"},
            {4, "224", "Tipo16_BI8", Base, 16, ReglaBase, false, true, "225", SinSitio, true},
            {4, "585", "Tipo18_BI14", Base, 18, ReglaBase, false, true, "586"},
            {4, "633", "Tipo21_BI14", Base, 21, ReglaBase, false, true, "634"},
            {4, "58", "Total_BI8", Total, 0, SinRegla, true, true, "59"},
            {4, "587", "Tipo4_BI15", Base, 4, ReglaBase, false, true, "588"},
            {4, "589", "Tipo7_BI9", Base, 7, ReglaBase, false, true, "590"},
            {4, "591", "Tipo8_BI14", Base, 8, ReglaBase, false, true, "592"},
            {4, "635", "Tipo10_BI14", Base, 10, ReglaBase, false, true, "636"},
            {4, "593", "Tipo16_BI9", Base, 16, ReglaBase, false, true, "594", SinSitio, true},
            {4, "595", "Tipo18_BI15", Base, 18, ReglaBase, false, true, "596"},
            {4, "637", "Tipo21_BI15", Base, 21, ReglaBase, false, true, "638"},
            {4, "597", "Total_BI9", Total, 0, SinRegla, true, true, "598"},
            {4, "60", "TipoX_BI7", Base, 0, SinRegla, false, true, "61"},
            {4, "639", "TipoX_BI8", Base, 0, SinRegla, false, true, "62"},
        },
        FilasResultadoRegimenGeneralAnterior(),
        {
            {5, nullptr, "Actividad_Epigrafe", Texto, 0, SinRegla, false, false},
            {5, nullptr, "NumModulo1", Texto, 0, SinRegla, false, false},
            {5, nullptr, "Unidades1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Importe1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaDevengada1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Lorca20121", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Lorca20111", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaSoportada1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "IndiceCorrector1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Resultado1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "PorcCuotaMinima1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "DevCuotaSopOtrosPaises1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaMinima1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaRegSimplificado1", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Codigo", Texto, 0, SinRegla, false, false},
            {5, nullptr, "VolIngresos", Importe, 0, SinRegla, false, false},
            {5, nullptr, "IndCuota", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaDevengada2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotasSoportadas", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaRegSimplificado2", Importe, 0, SinRegla, false, false},
        },
        FilasRegimenSimplificadoAnterior(),
        FilasLiquidacionAnualAnterior(),
        {
            {6, "88", "ArabaAlava", Porcentaje, 0, ReglaPagina6},
            {6, "89", "Gipuzkoa", Porcentaje, 0, ReglaPagina6},
            {6, "90", "Bizkaia", Porcentaje, 0, ReglaPagina6},
        },
        FilasResultadosLiquidacionesAnterior(),
        {
            {6, "104", "ExportacionesExentasConDrchoDed", Importe, 2, ReglaPagina6},
            {6, "105", "OpExentasSinDrchoDeduccion", Importe},
            {6, "110", "OpNoSujetas", Importe, 0, ReglaPagina6},
        },
        FilasVolumenOperacionesAnterior(),
        {
            {7, "111", "OpSujetas", Importe},
            {7, "113", "EntregasInteriores", Importe},
            {7, "523", "ServInversionSP", Importe},
            {5, nullptr, "Epigrafe", Texto, 0, SinRegla, false, false},
            {5, nullptr, "NumModulo2", Texto, 0, SinRegla, false, false},
            {5, nullptr, "Unidades2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Importe2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaDevengada3", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Lorca20122", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Lorca20112", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaSoportada2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "IndiceCorrector2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "Resultado2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "PorcCuotaMinima2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "DevCuotaSopOtrosPaises2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaMinima2", Importe, 0, SinRegla, false, false},
            {5, nullptr, "CuotaRegSimplificado3", Importe, 0, SinRegla, false, false},
            {7, "114", "CNAE", Texto},
            {7, "115", "ImpOper", Importe},
            {7, "116", "ImpOperConDrchoDed", Importe},
            {7, "117", "Tipo", Texto},
            {7, "118", "Porc", Porcentaje},
        },
        FilasDeduccionesAnterior({{
            {
                {8, nullptr, "RectDeducciones_BI1", Importe, 0, SinRegla, false, false},
                {8, nullptr, "RectDeducciones_Cuota1", Importe, 0, SinRegla, false, false},
            },
            {
                {8, nullptr, "RectDeducciones_BI2", Importe, 0, SinRegla, false, false},
                {8, nullptr, "RectDeducciones_Cuota2", Importe, 0, SinRegla, false, false},
            },
            {
                {8, nullptr, "RectDeducciones_BI3", Importe, 0, SinRegla, false, false},
                {8, nullptr, "RectDeducciones_Cuota3", Importe, 0, SinRegla, false, false},
            },
        }}),
        {
            {1, nullptr, "Sello", Texto, 0, SinRegla, false, false},
        },
    });
    // The joint return: the 2012 document has no element for it.
    for (FilaCampo &f : filas)
        if (QLatin1String(f.campo) == QLatin1String("Conjunta_NIF") || QLatin1String(f.campo) == QLatin1String("RazonSocial2"))
            f.ficheros = SinSitio;
    // The loop above matches names through QLatin1String, which compares the characters; comparing
    // the two const char * values directly would compare addresses. The two joint-return fields
    // come from the shared runs, and the 2011 layout leaves them as those runs set them. If either
    // name changes in the shared runs, the loop matches nothing, raises no error, and the row
    // keeps its shared ficheros value.
    return filas;
}

// Same form as the 2011 totals, applied to this layout's rows. Box 33 again adds the 30 base boxes
// from 01 to 31 on page 2, and 34 adds their quotas. Box 47 adds 34, the quotas 36 to 46, and the
// quotas 600 and 602. Each page-3 and page-4 total has seven terms, including the 16 % box. A 16 %
// base that a loader puts in 194 therefore still counts in 48 even though the window does not
// offer that box: 100 in 190 and 50 in 194 make 150 in 48.
std::vector<FilaSuma> Sumas()
{
    // The page-6 totals reach page-2 boxes through the 2: prefix. Box 99 adds the first rate
    // group, leaves out the 500 group and adds the TipoX rows 27 to 31; 227 adds the five rows
    // from 07 to 11, and 228 adds the two rows 539 and 13. SumasResultadoAnterior and
    // SumasVolumenOperacionesAnterior keep their places between these runs.
    return Unir<FilaSuma>({
        {
            {2, "33",
             "01 + 527 + 03 + 529 + 05 + 500 + 531 + 502 + 533 + 504 + 07 + 535 + 09 + 537 + 11 + 539 + 13 + 21 + 541 "
             "+ 23 + "
             "543 + 25 + 545 + 549 + 547 + 553 + 551 + 27 + 29 + 31",
             true},
            {2, "34",
             "02 + 528 + 04 + 530 + 06 + 501 + 532 + 503 + 534 + 505 + 08 + 536 + 10 + 538 + 12 + 540 + 14 + 22 + 542 "
             "+ 24 + "
             "544 + 26 + 546 + 550 + 548 + 554 + 552 + 28 + 30 + 32",
             true},
            {2, "47", "34 + 36 + 38 + 600 + 40 + 602 + 42 + 44 + 46", false},
            {3, "48", "190 + 192 + 555 + 603 + 194 + 557 + 605", false},
            {3, "49", "191 + 193 + 556 + 604 + 195 + 558 + 606", false},
            {3, "512", "506 + 508 + 559 + 607 + 510 + 561 + 609", false},
            {3, "513", "507 + 509 + 560 + 608 + 511 + 562 + 610", false},
            {3, "50", "196 + 198 + 563 + 611 + 200 + 565 + 613", false},
            {3, "51", "197 + 199 + 564 + 612 + 201 + 566 + 614", false},
            {3, "520", "514 + 516 + 567 + 615 + 518 + 569 + 617", false},
            {3, "521", "515 + 517 + 568 + 616 + 519 + 570 + 618", false},
            {3, "52", "202 + 204 + 571 + 619 + 206 + 573 + 621", false},
            {3, "53", "203 + 205 + 572 + 620 + 207 + 574 + 622", false},
            {3, "54", "208 + 210 + 575 + 623 + 212 + 577 + 625", false},
            {3, "55", "209 + 211 + 576 + 624 + 213 + 578 + 626", false},
            {4, "56", "214 + 216 + 579 + 627 + 218 + 581 + 629", false},
            {4, "57", "215 + 217 + 580 + 628 + 219 + 582 + 630", false},
            {4, "58", "220 + 222 + 583 + 631 + 224 + 585 + 633", false},
            {4, "59", "221 + 223 + 584 + 632 + 225 + 586 + 634", false},
            {4, "597", "587 + 589 + 591 + 635 + 593 + 595 + 637", false},
            {4, "598", "588 + 590 + 592 + 636 + 594 + 596 + 638", false},
        },
        SumasResultadoAnterior(),
        {
            {6, "99", "2:01 + 2:527 + 2:03 + 2:529 + 2:05 + 2:27 + 2:29 + 2:31", true},
            {6, "227", "2:07 + 2:535 + 2:09 + 2:537 + 2:11", true},
            {6, "228", "2:539 + 2:13", true},
        },
        SumasVolumenOperacionesAnterior(),
    });
}

} // namespace

// Built on the first call through the function-local static, which C++ initialises only once even
// when several threads call together. Later calls return the same catalogue, which lives until the
// program ends.
const CatalogoCasillas &CatalogoModelo390_2012()
{
    static const CatalogoCasillas catalogo = CatalogoDeCampos(Filas(), Sumas(), ClasesTextos());
    return catalogo;
}
