/*
 * Lists the rate groups of the 2012 layout as two tables: the accrued-tax groups, each with its
 * rate elements and base fields, and the deduction groups, each with the numbers of its base
 * fields. Each function builds its table once and returns a reference to it, so callers can walk
 * the same order over the stored return and the filing tree.
 */
#include "modelo390/engine/GruposTiposModelo390_2012.h"

const std::vector<GrupoTipos2012> &GruposDevengado2012()
{
    // A function-local static is built on the first call only, with thread-safe initialisation,
    // and lives until the program ends, so the returned reference never dangles. RegAgViajes has
    // only the 18 % and 21 % members, and Tipo4 also turns up in RecargoEquivalencia with base
    // Tipo4_BI6.
    static const std::vector<GrupoTipos2012> grupos = {
        {"RegOrdinario", {{"Tipo4", "Tipo4_BI1"}, {"Tipo8", "Tipo8_BI1"}, {"Tipo10", "Tipo10_BI1"}, {"Tipo18", "Tipo18_BI1"}, {"Tipo21", "Tipo21_BI1"}}},
        {"OpIntragrupo", {{"Tipo4", "Tipo4_BI2"}, {"Tipo8", "Tipo8_BI2"}, {"Tipo10", "Tipo10_BI2"}, {"Tipo18", "Tipo18_BI2"}, {"Tipo21", "Tipo21_BI2"}}},
        {"RegBienesUsados", {{"Tipo4", "Tipo4_BI3"}, {"Tipo8", "Tipo8_BI3"}, {"Tipo10", "Tipo10_BI3"}, {"Tipo18", "Tipo18_BI3"}, {"Tipo21", "Tipo21_BI3"}}},
        {"RegAgViajes", {{"Tipo18", "Tipo18_BI4"}, {"Tipo21", "Tipo21_BI4"}}},
        {"AdqIntracomBienes", {{"Tipo4", "Tipo4_BI4"}, {"Tipo8", "Tipo8_BI4"}, {"Tipo10", "Tipo10_BI4"}, {"Tipo18", "Tipo18_BI5"}, {"Tipo21", "Tipo21_BI5"}}},
        {"AdqIntracomServicios", {{"Tipo4", "Tipo4_BI5"}, {"Tipo8", "Tipo8_BI5"}, {"Tipo10", "Tipo10_BI5"}, {"Tipo18", "Tipo18_BI6"}, {"Tipo21", "Tipo21_BI6"}}},
        {"IVAdevengadoInversionSP", {{"TipoX", "TipoX_BI1"}}},
        {"ModBasesyCuotas", {{"TipoX", "TipoX_BI2"}}},
        {"ModBasesyCuotasConcursoAcreedores", {{"TipoX", "TipoX_BI3"}}},
        {"TotalBasesyCuotasIVA", {{"TipoX", "TipoX_BI4"}}},
        {"RecargoEquivalencia", {{"Tipo05", "Tipo05_BI"}, {"Tipo1", "Tipo1_BI"}, {"Tipo14", "Tipo14_BI"}, {"Tipo4", "Tipo4_BI6"}, {"Tipo52", "Tipo52_BI"}, {"Tipo175", "Tipo175_BI"}}},
        {"ModRecargoEquivalencia", {{"TipoX", "TipoX_BI5"}}},
        {"ModRecargoEquivalenciaConcursoAcreedores", {{"TipoX", "TipoX_BI6"}}},
    };
    return grupos;
}

const std::vector<GrupoDeducciones2012> &GruposDeducciones2012()
{
    // Values follow the struct's order: elemento, bi4, bi7, bi8, bi10, bi16, bi18, bi21, total.
    // For example, OpInterioresBienesServiciosCorrientes has the 4 % row at base 7, the 7 % row at
    // base 1, the 16 % row at base 7 and its total at base 1. Down the list each number grows by
    // one per row.
    static const std::vector<GrupoDeducciones2012> grupos = {
        {"OpInterioresBienesServiciosCorrientes", 7, 1, 6, 6, 1, 7, 7, 1},
        {"OpIntragrupoCorrientes", 8, 2, 7, 7, 2, 8, 8, 2},
        {"OpInterioresBienesInversion", 9, 3, 8, 8, 3, 9, 9, 3},
        {"OpIntragrupoBienesInversion", 10, 4, 9, 9, 4, 10, 10, 4},
        {"ImportacionesBienesCorrientes", 11, 5, 10, 10, 5, 11, 11, 5},
        {"ImportacionesBienesInversion", 12, 6, 11, 11, 6, 12, 12, 6},
        {"AdqIntracomunitariasBienesCorrientes", 13, 7, 12, 12, 7, 13, 13, 7},
        {"AdqIntracomunitariasBienesInversion", 14, 8, 13, 13, 8, 14, 14, 8},
        {"AdqIntracomunitariasServicios", 15, 9, 14, 14, 9, 15, 15, 9},
    };
    return grupos;
}
