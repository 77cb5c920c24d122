#pragma once

#include "modelo390/engine/CatalogoCampos.h"

#include <array>
#include <initializer_list>
#include <vector>

// The rows and totals the 2012 and 2011 layouts share, kept once as runs in
// the order of their stored return. Each layout joins them with the rows of
// its own (its rates, its page-1 answers, its field names).

// Page 1: the file's header and the taxpayer, up to the year accrued.
const std::vector<FilaCampo> &FilasCabeceraAnterior();
// Page 1: the joint filer and the address.
const std::vector<FilaCampo> &FilasDomicilioAnterior();
// Page 1: place and date of signing.
const std::vector<FilaCampo> &FilasFirmaAnterior();
// Page 4: the regularisations, the sum of deductions and the result.
const std::vector<FilaCampo> &FilasResultadoRegimenGeneralAnterior();
// Page 5: the simplified regime's boxes 74 to 83.
const std::vector<FilaCampo> &FilasRegimenSimplificadoAnterior();
// Page 6: the annual settlement and the common territory's percentage.
const std::vector<FilaCampo> &FilasLiquidacionAnualAnterior();
// Page 6: the last percentage, the territories' results, the settlements of
// the year and the volume of operations up to the intra-community supplies.
const std::vector<FilaCampo> &FilasResultadosLiquidacionesAnterior();
// Pages 6 and 7: the rest of the volume of operations and the exempt
// acquisitions.
const std::vector<FilaCampo> &FilasVolumenOperacionesAnterior();
// Page 8: the deduction groups, each with the layout's rectification rows
// (one list per group) between its deductions and its closing rows.
constexpr size_t GruposDeduccionesAnterior = 3;
using RectificacionesDeducciones = std::array<std::vector<FilaCampo>, GruposDeduccionesAnterior>;
std::vector<FilaCampo> FilasDeduccionesAnterior(const RectificacionesDeducciones &Rectificaciones);

// The kinds of the text fields both layouts share.
const std::vector<ClaseCampo> &ClasesTextosAnterior();

// The totals from the sum of deductions to the settlement's result.
const std::vector<FilaSuma> &SumasResultadoAnterior();
// The total volume of operations.
const std::vector<FilaSuma> &SumasVolumenOperacionesAnterior();

// The runs one after another. The layouts join them when their catalogue is
// first asked for, never at start-up, as the runs live in another file.
template <typename T>
std::vector<T> Unir(std::initializer_list<std::vector<T>> Tramos)
{
    std::vector<T> todo;
    for (const std::vector<T> &tramo : Tramos)
        todo.insert(todo.end(), tramo.begin(), tramo.end());
    return todo;
}
