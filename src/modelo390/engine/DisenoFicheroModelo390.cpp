/*
 * Declares every field of the six page records of the fixed-width filing file as tables of
 * CampoFichero, and hands them out through DisenoFicheroModelo390 in writing order. Each record
 * opens with a tag literal and lays its fields end to end, so each position is the previous
 * position plus its width. It closes with a reserved literal and a closing tag. Small helpers
 * build the repeated field kinds (tax ids, pro-rata types and percentages, territory shares) and
 * set their extra members after construction. Conditions on entries let one position hold either
 * of two entries, or let one box go to different positions, depending on the taxpayer: person or
 * entity, group or not, one territory or several.
 */
#include "modelo390/engine/DisenoFicheroModelo390.h"

// Positions and widths as the agency's record design gives them; the writer
// checks every position against the record it has built so far.

namespace {

// A pro-rata percentage: unsigned, at most 100.
CampoFichero porcentaje(int Posicion, const char *Casilla)
{
    // Every percentage field lies on page 7 of the form, is 5 characters wide and is written
    // without sign; only its position and box change from row to row.
    CampoFichero campo{Posicion, 5, ReglaCampo::SinSigno, {7, QString::fromLatin1(Casilla)}};
    // Tope is set to 10000; with five digits it fills the width of 5 exactly.
    campo.Tope = 10000;
    return campo;
}

// A territory's share of the settlement: unsigned, at most 100.
CampoFichero territorio(int Posicion, const char *Casilla)
{
    // Unlike the percentage helper, a territory share is taken from page 6 and carries the
    // VariosTerritorios condition. So the five share fields, at 98, 103, 108, 113 and 118 (five
    // characters each, ending at 122), apply only to a taxpayer taxed by several administrations.
    CampoFichero campo{Posicion, 5, ReglaCampo::SinSigno, {6, QString::fromLatin1(Casilla)}, "", "",
                       CondicionCampo::VariosTerritorios};
    // The same cap as the percentages: 10000, five digits in a width of 5.
    campo.Tope = 10000;
    return campo;
}

// A tax id, right-aligned.
CampoFichero nif(int Posicion, const char *Casilla, CondicionCampo Condicion = CondicionCampo::Siempre)
{
    // Nine characters, the width of every tax-id field in these tables, padded with blanks on the
    // left. The condition defaults to Siempre; Pagina1 passes Grupo only for the dominant entity's
    // id at 121.
    CampoFichero campo{Posicion, 9, ReglaCampo::BlancosIzquierda, {1, QString::fromLatin1(Casilla)}, "", "",
                       Condicion};
    // Nif is set on each tax-id field: the six built by this helper (at 121, 419, 465, 713, 822
    // and 931) and the declarant's at 14.
    campo.Nif = true;
    return campo;
}

// A pro-rata row's type: general ("G"), special ("E") or none.
CampoFichero tipoProrrata(int Posicion, const char *Casilla)
{
    // One character on page 7, padded with blanks on the right. The five rows put it at 277, 360,
    // 443, 526 and 609, each 83 after the last, because a row is 40 + 3 + 17 + 17 + 1 + 5 = 83
    // characters long. The percentage always follows it, one position later.
    CampoFichero campo{Posicion, 1, ReglaCampo::BlancosDerecha, {7, QString::fromLatin1(Casilla)}};
    // Admite is set to "GE", the two letters the field takes.
    campo.Admite = "GE";
    return campo;
}

// The declarant's tax id sits at 14, right after the 13-character opening literal. It uses the
// NifDeclarante rule instead of BlancosIzquierda and is built with no condition, unlike the helper
// above.
CampoFichero nifDeclarante()
{
    CampoFichero campo{14, 9, ReglaCampo::NifDeclarante, {1, "1_NIF"}};
    campo.Nif = true;
    return campo;
}

// Identification page. The opening literal takes 1 to 13, the declarant's id 14 to 22, a person's
// first surname 23 to 82 and a person's name 83 to 102; an entity instead puts its 60-character
// name at 23 under the Entidad condition. The six statistical rows repeat every 45 positions (148,
// 193, 238, 283, 328, 373): a 40-character description, a 1-character key and a 4-character
// heading. Literal entries without text only reserve their width, so the next field lines up; the
// closing tag fills 1164 to 1175.
const std::vector<CampoFichero> Pagina1 = {
    {1, 13, ReglaCampo::Literal, {}, "<T39001000>  "},
    nifDeclarante(),
    {23, 60, ReglaCampo::BlancosDerecha, {1, "1_APELLIDO1"}, "", "", CondicionCampo::Persona},
    {23, 60, ReglaCampo::BlancosDerecha, {1, "1_NOMBRE_RAZONSOCIAL"}, "", "", CondicionCampo::Entidad},
    {83, 20, ReglaCampo::BlancosDerecha, {1, "1_NOMBRE_RAZONSOCIAL"}, "", "", CondicionCampo::Persona},
    {103, 4, ReglaCampo::Ejercicio, {1, "2_EJERCICIO"}},
    {107, 2, ReglaCampo::Literal},
    {109, 1, ReglaCampo::Marca, {1, "1_DEVOLUCIONMENSUAL"}, "1", "0"},
    {110, 1, ReglaCampo::Marca, {1, "1_REG_ESP_ENTIDADES"}, "1", "0"},
    {111, 7, ReglaCampo::BlancosDerecha, {1, "1_NUMERO_GRUPO"}, "", "", CondicionCampo::Grupo},
    {118, 1, ReglaCampo::MarcaNoVacia, {1, "1_DOMINANTE"}, "1", "0", CondicionCampo::Grupo},
    {119, 1, ReglaCampo::MarcaNoVacia, {1, "1_DEPENDIENTE"}, "1", "0", CondicionCampo::Grupo},
    {120, 1, ReglaCampo::MarcaNoVacia, {1, "1_REG_ESPECIAL_SI"}, "1", "0", CondicionCampo::Grupo,
     {1, "1_REG_ESPECIAL_NO"}, "2"},
    nif(121, "1_NIF_ENT_DOMINANTE", CondicionCampo::Grupo),
    {130, 1, ReglaCampo::Marca, {1, "1_DECLCONCURSOACREEDORES"}, "1", "2"},
    {131, 1, ReglaCampo::Marca, {1, "1_REG_ESP_CRITERIOCAJA"}, "1", "2"},
    {132, 1, ReglaCampo::Marca, {1, "1_DESTIN_CRITERIOCAJA"}, "1", "2"},
    {133, 1, ReglaCampo::Marca, {1, "2_DECLA_SUSTITUTIVA"}, "1", "0"},
    {134, 1, ReglaCampo::Marca, {1, "2_DECLA_SUSTITUTIVA_RECT"}, "1", "0"},
    {135, 13, ReglaCampo::BlancosDerecha, {1, "2_NUM_JUSTIFI_ANTER"}},
    {148, 40, ReglaCampo::BlancosDerecha, {1, "3_A_DESCRIPCION_1"}},
    {188, 1, ReglaCampo::CerosIzquierda, {1, "3_B_CLAVE_1"}},
    {189, 4, ReglaCampo::BlancosDerecha, {1, "3_C_EPIGRAFE_1"}},
    {193, 40, ReglaCampo::BlancosDerecha, {1, "3_A_DESCRIPCION_2"}},
    {233, 1, ReglaCampo::CerosIzquierda, {1, "3_B_CLAVE_2"}},
    {234, 4, ReglaCampo::BlancosDerecha, {1, "3_C_EPIGRAFE_2"}},
    {238, 40, ReglaCampo::BlancosDerecha, {1, "3_A_DESCRIPCION_3"}},
    {278, 1, ReglaCampo::CerosIzquierda, {1, "3_B_CLAVE_3"}},
    {279, 4, ReglaCampo::BlancosDerecha, {1, "3_C_EPIGRAFE_3"}},
    {283, 40, ReglaCampo::BlancosDerecha, {1, "3_A_DESCRIPCION_4"}},
    {323, 1, ReglaCampo::CerosIzquierda, {1, "3_B_CLAVE_4"}},
    {324, 4, ReglaCampo::BlancosDerecha, {1, "3_C_EPIGRAFE_4"}},
    {328, 40, ReglaCampo::BlancosDerecha, {1, "3_A_DESCRIPCION_5"}},
    {368, 1, ReglaCampo::CerosIzquierda, {1, "3_B_CLAVE_5"}},
    {369, 4, ReglaCampo::BlancosDerecha, {1, "3_C_EPIGRAFE_5"}},
    {373, 40, ReglaCampo::BlancosDerecha, {1, "3_A_DESCRIPCION_6"}},
    {413, 1, ReglaCampo::CerosIzquierda, {1, "3_B_CLAVE_6"}},
    {414, 4, ReglaCampo::BlancosDerecha, {1, "3_C_EPIGRAFE_6"}},
    {418, 1, ReglaCampo::Marca, {1, "3_D_OPE_TERC_PER"}, "1", "0"},
    nif(419, "3_NIF_SUJ_PAS"),
    {428, 37, ReglaCampo::BlancosDerecha, {1, "3_RAZON_SOC_SUJ_PAS"}},
    nif(465, "4_PF_REPRE_NIF"),
    {474, 80, ReglaCampo::NombreRepresentante, {1, "4_PF_REPRE_APELLIDO1"}, "", "", CondicionCampo::Siempre,
     {1, "4_PF_REPRE_NOMBRE"}},
    {554, 2, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_SG"}},
    {556, 17, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_VIAPUBLICA"}},
    {573, 5, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_NUMERO"}},
    {578, 2, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_ESCALERA"}},
    {580, 2, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_PISO"}},
    {582, 2, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_PUERTA"}},
    {584, 9, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_TELEFONO"}},
    {593, 20, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_MUNICIPIO"}},
    {613, 15, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_PROVINCIA"}},
    {628, 5, ReglaCampo::BlancosDerecha, {1, "4_PF_REPRE_CP"}},
    {633, 80, ReglaCampo::BlancosDerecha, {1, "4_PJ_PP_NOMBRE_1"}},
    nif(713, "4_PJ_PP_NIF_1"),
    {722, 8, ReglaCampo::Fecha, {1, "4_PJ_FECHAPODER_1"}},
    {730, 12, ReglaCampo::BlancosDerecha, {1, "4_PJ_NOTARIA_1"}},
    {742, 80, ReglaCampo::BlancosDerecha, {1, "4_PJ_PP_NOMBRE_2"}},
    nif(822, "4_PJ_PP_NIF_2"),
    {831, 8, ReglaCampo::Fecha, {1, "4_PJ_FECHAPODER_2"}},
    {839, 12, ReglaCampo::BlancosDerecha, {1, "4_PJ_NOTARIA_2"}},
    {851, 80, ReglaCampo::BlancosDerecha, {1, "4_PJ_PP_NOMBRE_3"}},
    nif(931, "4_PJ_PP_NIF_3"),
    {940, 8, ReglaCampo::Fecha, {1, "4_PJ_FECHAPODER_3"}},
    {948, 12, ReglaCampo::BlancosDerecha, {1, "4_PJ_NOTARIA_3"}},
    {960, 21, ReglaCampo::Literal},
    {981, 13, ReglaCampo::Literal},
    {994, 20, ReglaCampo::Literal},
    {1014, 150, ReglaCampo::Literal},
    {1164, 12, ReglaCampo::Literal, {}, "</T39001000>"},
};

// Accrued VAT.
const std::vector<CampoFichero> Pagina2 = {
    {1, 12, ReglaCampo::Literal, {}, "<T39002000> "},
    {13, 17, ReglaCampo::ConSigno, {2, "01"}},
    {30, 17, ReglaCampo::ConSigno, {2, "02"}},
    {47, 17, ReglaCampo::ConSigno, {2, "03"}},
    {64, 17, ReglaCampo::ConSigno, {2, "04"}},
    {81, 17, ReglaCampo::ConSigno, {2, "05"}},
    {98, 17, ReglaCampo::ConSigno, {2, "06"}},
    {115, 17, ReglaCampo::ConSigno, {2, "500"}},
    {132, 17, ReglaCampo::ConSigno, {2, "501"}},
    {149, 17, ReglaCampo::ConSigno, {2, "502"}},
    {166, 17, ReglaCampo::ConSigno, {2, "503"}},
    {183, 17, ReglaCampo::ConSigno, {2, "504"}},
    {200, 17, ReglaCampo::ConSigno, {2, "505"}},
    {217, 17, ReglaCampo::ConSigno, {2, "643"}},
    {234, 17, ReglaCampo::ConSigno, {2, "644"}},
    {251, 17, ReglaCampo::ConSigno, {2, "645"}},
    {268, 17, ReglaCampo::ConSigno, {2, "646"}},
    {285, 17, ReglaCampo::ConSigno, {2, "647"}},
    {302, 17, ReglaCampo::ConSigno, {2, "648"}},
    {319, 17, ReglaCampo::ConSigno, {2, "07"}},
    {336, 17, ReglaCampo::ConSigno, {2, "08"}},
    {353, 17, ReglaCampo::ConSigno, {2, "09"}},
    {370, 17, ReglaCampo::ConSigno, {2, "10"}},
    {387, 17, ReglaCampo::ConSigno, {2, "11"}},
    {404, 17, ReglaCampo::ConSigno, {2, "12"}},
    {421, 17, ReglaCampo::ConSigno, {2, "13"}},
    {438, 17, ReglaCampo::ConSigno, {2, "14"}},
    {455, 17, ReglaCampo::ConSigno, {2, "21"}},
    {472, 17, ReglaCampo::ConSigno, {2, "22"}},
    {489, 17, ReglaCampo::ConSigno, {2, "23"}},
    {506, 17, ReglaCampo::ConSigno, {2, "24"}},
    {523, 17, ReglaCampo::ConSigno, {2, "25"}},
    {540, 17, ReglaCampo::ConSigno, {2, "26"}},
    {557, 17, ReglaCampo::ConSigno, {2, "545"}},
    {574, 17, ReglaCampo::ConSigno, {2, "546"}},
    {591, 17, ReglaCampo::ConSigno, {2, "547"}},
    {608, 17, ReglaCampo::ConSigno, {2, "548"}},
    {625, 17, ReglaCampo::ConSigno, {2, "551"}},
    {642, 17, ReglaCampo::ConSigno, {2, "552"}},
    {659, 17, ReglaCampo::ConSigno, {2, "27"}},
    {676, 17, ReglaCampo::ConSigno, {2, "28"}},
    {693, 17, ReglaCampo::ConSigno, {2, "29"}},
    {710, 17, ReglaCampo::ConSigno, {2, "30"}},
    {727, 17, ReglaCampo::ConSigno, {2, "649"}},
    {744, 17, ReglaCampo::ConSigno, {2, "650"}},
    {761, 17, ReglaCampo::ConSigno, {2, "31"}},
    {778, 17, ReglaCampo::ConSigno, {2, "32"}},
    {795, 17, ReglaCampo::ConSigno, {2, "33"}},
    {812, 17, ReglaCampo::ConSigno, {2, "34"}},
    {829, 17, ReglaCampo::ConSigno, {2, "35"}},
    {846, 17, ReglaCampo::ConSigno, {2, "36"}},
    {863, 17, ReglaCampo::ConSigno, {2, "599"}},
    {880, 17, ReglaCampo::ConSigno, {2, "600"}},
    {897, 17, ReglaCampo::ConSigno, {2, "601"}},
    {914, 17, ReglaCampo::ConSigno, {2, "602"}},
    {931, 17, ReglaCampo::ConSigno, {2, "41"}},
    {948, 17, ReglaCampo::ConSigno, {2, "42"}},
    {965, 17, ReglaCampo::ConSigno, {2, "43"}},
    {982, 17, ReglaCampo::ConSigno, {2, "44"}},
    {999, 17, ReglaCampo::ConSigno, {2, "45"}},
    {1016, 17, ReglaCampo::ConSigno, {2, "46"}},
    {1033, 17, ReglaCampo::ConSigno, {2, "47"}},
    {1050, 150, ReglaCampo::Literal},
    {1200, 12, ReglaCampo::Literal, {}, "</T39002000>"},
};

// Deductible VAT: the first 40 boxes of page 3, then 32 of the page-4 table.
const std::vector<CampoFichero> Pagina3 = {
    {1, 12, ReglaCampo::Literal, {}, "<T39003000> "},
    {13, 17, ReglaCampo::ConSigno, {3, "190"}},
    {30, 17, ReglaCampo::ConSigno, {3, "191"}},
    {47, 17, ReglaCampo::ConSigno, {3, "603"}},
    {64, 17, ReglaCampo::ConSigno, {3, "604"}},
    {81, 17, ReglaCampo::ConSigno, {3, "605"}},
    {98, 17, ReglaCampo::ConSigno, {3, "606"}},
    {115, 17, ReglaCampo::ConSigno, {3, "48"}},
    {132, 17, ReglaCampo::ConSigno, {3, "49"}},
    {149, 17, ReglaCampo::ConSigno, {3, "506"}},
    {166, 17, ReglaCampo::ConSigno, {3, "507"}},
    {183, 17, ReglaCampo::ConSigno, {3, "607"}},
    {200, 17, ReglaCampo::ConSigno, {3, "608"}},
    {217, 17, ReglaCampo::ConSigno, {3, "609"}},
    {234, 17, ReglaCampo::ConSigno, {3, "610"}},
    {251, 17, ReglaCampo::ConSigno, {3, "512"}},
    {268, 17, ReglaCampo::ConSigno, {3, "513"}},
    {285, 17, ReglaCampo::ConSigno, {3, "196"}},
    {302, 17, ReglaCampo::ConSigno, {3, "197"}},
    {319, 17, ReglaCampo::ConSigno, {3, "611"}},
    {336, 17, ReglaCampo::ConSigno, {3, "612"}},
    {353, 17, ReglaCampo::ConSigno, {3, "613"}},
    {370, 17, ReglaCampo::ConSigno, {3, "614"}},
    {387, 17, ReglaCampo::ConSigno, {3, "50"}},
    {404, 17, ReglaCampo::ConSigno, {3, "51"}},
    {421, 17, ReglaCampo::ConSigno, {3, "514"}},
    {438, 17, ReglaCampo::ConSigno, {3, "515"}},
    {455, 17, ReglaCampo::ConSigno, {3, "615"}},
    {472, 17, ReglaCampo::ConSigno, {3, "616"}},
    {489, 17, ReglaCampo::ConSigno, {3, "617"}},
    {506, 17, ReglaCampo::ConSigno, {3, "618"}},
    {523, 17, ReglaCampo::ConSigno, {3, "520"}},
    {540, 17, ReglaCampo::ConSigno, {3, "521"}},
    {557, 17, ReglaCampo::ConSigno, {3, "202"}},
    {574, 17, ReglaCampo::ConSigno, {3, "203"}},
    {591, 17, ReglaCampo::ConSigno, {3, "619"}},
    {608, 17, ReglaCampo::ConSigno, {3, "620"}},
    {625, 17, ReglaCampo::ConSigno, {3, "621"}},
    {642, 17, ReglaCampo::ConSigno, {3, "622"}},
    {659, 17, ReglaCampo::ConSigno, {3, "52"}},
    {676, 17, ReglaCampo::ConSigno, {3, "53"}},
    {693, 17, ReglaCampo::ConSigno, {4, "208"}},
    {710, 17, ReglaCampo::ConSigno, {4, "209"}},
    {727, 17, ReglaCampo::ConSigno, {4, "623"}},
    {744, 17, ReglaCampo::ConSigno, {4, "624"}},
    {761, 17, ReglaCampo::ConSigno, {4, "625"}},
    {778, 17, ReglaCampo::ConSigno, {4, "626"}},
    {795, 17, ReglaCampo::ConSigno, {4, "54"}},
    {812, 17, ReglaCampo::ConSigno, {4, "55"}},
    {829, 17, ReglaCampo::ConSigno, {4, "214"}},
    {846, 17, ReglaCampo::ConSigno, {4, "215"}},
    {863, 17, ReglaCampo::ConSigno, {4, "627"}},
    {880, 17, ReglaCampo::ConSigno, {4, "628"}},
    {897, 17, ReglaCampo::ConSigno, {4, "629"}},
    {914, 17, ReglaCampo::ConSigno, {4, "630"}},
    {931, 17, ReglaCampo::ConSigno, {4, "56"}},
    {948, 17, ReglaCampo::ConSigno, {4, "57"}},
    {965, 17, ReglaCampo::ConSigno, {4, "220"}},
    {982, 17, ReglaCampo::ConSigno, {4, "221"}},
    {999, 17, ReglaCampo::ConSigno, {4, "631"}},
    {1016, 17, ReglaCampo::ConSigno, {4, "632"}},
    {1033, 17, ReglaCampo::ConSigno, {4, "633"}},
    {1050, 17, ReglaCampo::ConSigno, {4, "634"}},
    {1067, 17, ReglaCampo::ConSigno, {4, "58"}},
    {1084, 17, ReglaCampo::ConSigno, {4, "59"}},
    {1101, 17, ReglaCampo::ConSigno, {4, "587"}},
    {1118, 17, ReglaCampo::ConSigno, {4, "588"}},
    {1135, 17, ReglaCampo::ConSigno, {4, "635"}},
    {1152, 17, ReglaCampo::ConSigno, {4, "636"}},
    {1169, 17, ReglaCampo::ConSigno, {4, "637"}},
    {1186, 17, ReglaCampo::ConSigno, {4, "638"}},
    {1203, 17, ReglaCampo::ConSigno, {4, "597"}},
    {1220, 17, ReglaCampo::ConSigno, {4, "598"}},
    {1237, 150, ReglaCampo::Literal},
    {1387, 12, ReglaCampo::Literal, {}, "</T39003000>"},
};

// Results.
const std::vector<CampoFichero> Pagina4 = {
    {1, 12, ReglaCampo::Literal, {}, "<T39004000> "},
    {13, 17, ReglaCampo::ConSigno, {4, "60"}},
    {30, 17, ReglaCampo::ConSigno, {4, "61"}},
    {47, 17, ReglaCampo::ConSigno, {4, "660"}},
    {64, 17, ReglaCampo::ConSigno, {4, "661"}},
    {81, 17, ReglaCampo::ConSigno, {4, "639"}},
    {98, 17, ReglaCampo::ConSigno, {4, "62"}},
    {115, 17, ReglaCampo::ConSigno, {4, "651"}},
    {132, 17, ReglaCampo::ConSigno, {4, "652"}},
    {149, 17, ReglaCampo::ConSigno, {4, "63"}},
    {166, 17, ReglaCampo::ConSigno, {4, "522"}},
    {183, 17, ReglaCampo::ConSigno, {4, "64"}},
    {200, 17, ReglaCampo::ConSigno, {4, "65"}},
    {217, 150, ReglaCampo::Literal},
    {367, 12, ReglaCampo::Literal, {}, "</T39004000>"},
};

// Annual result, territories, settlements and volume of operations.
const std::vector<CampoFichero> Pagina6 = {
    {1, 12, ReglaCampo::Literal, {}, "<T39006000> "},
    // Section 7 (annual result) for a taxpayer of the common territory alone...
    {13, 17, ReglaCampo::ConSigno, {6, "658"}, "", "", CondicionCampo::UnTerritorio},
    {30, 17, ReglaCampo::ConSigno, {6, "84"}, "", "", CondicionCampo::UnTerritorio},
    {47, 17, ReglaCampo::SinSigno, {6, "659"}, "", "", CondicionCampo::UnTerritorio},
    {64, 17, ReglaCampo::SinSigno, {6, "85"}, "", "", CondicionCampo::UnTerritorio},
    {81, 17, ReglaCampo::ConSigno, {6, "86"}},
    // ...section 8 (taxation by territory) for one taxed by several administrations.
    territorio(98, "87"),
    territorio(103, "88"),
    territorio(108, "89"),
    territorio(113, "90"),
    territorio(118, "91"),
    {123, 17, ReglaCampo::ConSigno, {6, "658"}, "", "", CondicionCampo::VariosTerritorios},
    {140, 17, ReglaCampo::ConSigno, {6, "84"}, "", "", CondicionCampo::VariosTerritorios},
    {157, 17, ReglaCampo::ConSigno, {6, "92"}, "", "", CondicionCampo::VariosTerritorios},
    {174, 17, ReglaCampo::SinSigno, {6, "659"}, "", "", CondicionCampo::VariosTerritorios},
    {191, 17, ReglaCampo::SinSigno, {6, "93"}, "", "", CondicionCampo::VariosTerritorios},
    {208, 17, ReglaCampo::ConSigno, {6, "94"}, "", "", CondicionCampo::VariosTerritorios},
    {225, 17, ReglaCampo::SinSigno, {6, "95"}},
    {242, 17, ReglaCampo::SinSigno, {6, "96"}},
    {259, 17, ReglaCampo::SinSigno, {6, "524"}},
    {276, 17, ReglaCampo::SinSigno, {6, "97"}},
    {293, 17, ReglaCampo::SinSigno, {6, "98"}},
    {310, 17, ReglaCampo::SinSigno, {6, "662"}},
    {327, 17, ReglaCampo::SinSigno, {6, "525"}},
    {344, 17, ReglaCampo::SinSigno, {6, "526"}},
    {361, 17, ReglaCampo::ConSigno, {6, "99"}},
    {378, 17, ReglaCampo::ConSigno, {6, "653"}},
    {395, 17, ReglaCampo::ConSigno, {6, "103"}},
    {412, 17, ReglaCampo::ConSigno, {6, "104"}},
    {429, 17, ReglaCampo::ConSigno, {6, "105"}},
    {446, 17, ReglaCampo::ConSigno, {6, "110"}},
    {463, 17, ReglaCampo::ConSigno, {6, "112"}},
    {480, 17, ReglaCampo::ConSigno, {6, "100"}},
    {497, 17, ReglaCampo::ConSigno, {6, "101"}},
    {514, 17, ReglaCampo::ConSigno, {6, "102"}},
    {531, 17, ReglaCampo::ConSigno, {6, "227"}},
    {548, 17, ReglaCampo::ConSigno, {6, "228"}},
    {565, 17, ReglaCampo::ConSigno, {6, "106"}},
    {582, 17, ReglaCampo::ConSigno, {6, "107"}},
    {599, 17, ReglaCampo::ConSigno, {6, "108"}},
    {616, 150, ReglaCampo::Literal},
    {766, 12, ReglaCampo::Literal, {}, "</T39006000>"},
};

// Specific operations and the five pro-rata activity rows; the agency's
// design writes the pro-rata amounts and percentages without sign.
const std::vector<CampoFichero> Pagina7 = {
    {1, 12, ReglaCampo::Literal, {}, "<T39007000> "},
    {13, 17, ReglaCampo::ConSigno, {7, "230"}},
    {30, 17, ReglaCampo::ConSigno, {7, "109"}},
    {47, 17, ReglaCampo::ConSigno, {7, "231"}},
    {64, 17, ReglaCampo::ConSigno, {7, "232"}},
    {81, 17, ReglaCampo::ConSigno, {7, "111"}},
    {98, 17, ReglaCampo::ConSigno, {7, "113"}},
    {115, 17, ReglaCampo::ConSigno, {7, "523"}},
    {132, 17, ReglaCampo::ConSigno, {7, "654"}},
    {149, 17, ReglaCampo::ConSigno, {7, "655"}},
    {166, 17, ReglaCampo::ConSigno, {7, "656"}},
    {183, 17, ReglaCampo::ConSigno, {7, "657"}},
    {200, 40, ReglaCampo::BlancosDerecha, {7, "ACTIVIDAD_1"}},
    {240, 3, ReglaCampo::BlancosDerecha, {7, "114"}},
    {243, 17, ReglaCampo::SinSigno, {7, "115"}},
    {260, 17, ReglaCampo::SinSigno, {7, "116"}},
    tipoProrrata(277, "117"),
    porcentaje(278, "118"),
    {283, 40, ReglaCampo::BlancosDerecha, {7, "ACTIVIDAD_2"}},
    {323, 3, ReglaCampo::BlancosDerecha, {7, "119"}},
    {326, 17, ReglaCampo::SinSigno, {7, "120"}},
    {343, 17, ReglaCampo::SinSigno, {7, "121"}},
    tipoProrrata(360, "122"),
    porcentaje(361, "123"),
    {366, 40, ReglaCampo::BlancosDerecha, {7, "ACTIVIDAD_3"}},
    {406, 3, ReglaCampo::BlancosDerecha, {7, "124"}},
    {409, 17, ReglaCampo::SinSigno, {7, "125"}},
    {426, 17, ReglaCampo::SinSigno, {7, "126"}},
    tipoProrrata(443, "127"),
    porcentaje(444, "128"),
    {449, 40, ReglaCampo::BlancosDerecha, {7, "ACTIVIDAD_4"}},
    {489, 3, ReglaCampo::BlancosDerecha, {7, "129"}},
    {492, 17, ReglaCampo::SinSigno, {7, "130"}},
    {509, 17, ReglaCampo::SinSigno, {7, "131"}},
    tipoProrrata(526, "132"),
    porcentaje(527, "133"),
    {532, 40, ReglaCampo::BlancosDerecha, {7, "ACTIVIDAD_5"}},
    {572, 3, ReglaCampo::BlancosDerecha, {7, "134"}},
    {575, 17, ReglaCampo::SinSigno, {7, "135"}},
    {592, 17, ReglaCampo::SinSigno, {7, "136"}},
    tipoProrrata(609, "137"),
    porcentaje(610, "138"),
    {615, 150, ReglaCampo::Literal},
    {765, 12, ReglaCampo::Literal, {}, "</T39007000>"},
};

} // namespace

// On page 6, boxes 658, 84 and 659 are listed twice: at 13, 30 and 47 under UnTerritorio, and at
// 123, 140 and 174 under VariosTerritorios. Which positions a box fills therefore depends on the
// taxpayer. On page 7 the five activity rows start at 200, 283, 366, 449 and 532, 83 apart. There
// is no record for page 5.
const std::vector<RegistroFichero> &DisenoFicheroModelo390()
{
    // Built once, on the first call. Each RegistroFichero keeps a reference to one of the tables
    // above rather than a copy. A record ends at its last literal's position plus 11: page 1 at
    // 1175, page 2 at 1211, page 3 at 1398, page 4 at 378, page 6 at 777 and page 7 at 776. Page 3
    // holds 72 boxes of 17 characters each: 40 from page 3 run from 13 to 692, then 32 from page 4
    // run from 693 to 1236.
    static const std::vector<RegistroFichero> registros = {
        {1, Pagina1}, {2, Pagina2}, {3, Pagina3}, {4, Pagina4}, {6, Pagina6}, {7, Pagina7},
    };
    // Every call returns the same vector, and nothing in it changes after it is built.
    return registros;
}
