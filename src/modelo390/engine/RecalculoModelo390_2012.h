#pragma once

#include "modelo390/engine/ClaveCasilla.h"

class ValoresCasillas;
struct ValoresTrabajoModelo390_2012;

// The recalculation of the 2012 layout over its box values (keys of
// CatalogoModelo390_2012). Amounts are doubles; box 65 too, whatever text
// the window keeps it as.

// Leaving a changed amount box of pages 2 to 4:
//   - the row's quota := base × rate / 100 rounded to Decimales, when the
//     box carries a rate;
//   - a base of a deductible section re-adds that section's two totals, as
//     summed; any other box re-adds 33 and 34 (rounded) and 47 (as summed);
//   - then 64, 65 = 47 - 64, the settlement, 97 / 98 from 86 and 99
//     (rounded); last every zero recalculated box is emptied.
// Without a territory split 84 = 65 + 83 and 86 = 84 - 85. While a split
// holds (a percentage 87 to 91 or the working box 93 not 0) the annual boxes
// 84 and 86 stay as the split left them (0), so the return never carries
// both settlements; the new result goes to the territory section instead:
// its 84 = 65 + 83, 92 = 87 × that / 100 and 94 = 92 - working 93.
void RecalcularCasillaModelo390_2012(ValoresCasillas &Valores, const ClaveCasilla &Casilla,
                                     const ValoresTrabajoModelo390_2012 &Trabajo, int Decimales);

// Box 108, the volume of operations, as summed: 99 + 103 + 104 + 105 + 110 +
// 112 + 100 + 101 + 102 + 227 + 228 - 106 - 107, with the working values
// in place of boxes 103, 104 and 112.
void CargarTotalesPagina6_2012(ValoresCasillas &Valores, const ValoresTrabajoModelo390_2012 &Trabajo);

// Empties (NULL) every recalculated box holding 0 or the text "0" or "":
// the boxes whose field begins with "Tipo" or "Total" and the deductions,
// regularisations, simplified-regime result, compensation and general
// result. An amount of 0 is stored empty in this layout.
void VaciarCerosModelo390_2012(ValoresCasillas &Valores);
