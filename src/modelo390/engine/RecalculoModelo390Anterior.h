#pragma once

#include "modelo390/engine/ClaveCasilla.h"

class ValoresCasillas;
struct Casilla;
struct ReglasModelo390Anterior;
struct ValoresTrabajoModelo390Anterior;

// The recalculation of the 2012 and 2011 layouts over their box values (keys
// of the layout's catalogue), each layout bringing its differences
// (ReglasModelo390Anterior). Amounts are doubles or NULL; a box may also hold
// the text of an amount as the stored return keeps it (ValoresCasillas reads
// it, and refuses a text that is no amount).

// Whether leaving the box runs the recalculation: the bases of pages 2 to 4
// (with or without a rate) and the quotas typed over bases without one.
bool RecalculaAlSalir(const Casilla &Caja);

// Leaving a changed amount box of pages 2 to 4:
//   - the row's quota := base × rate / 100 rounded to Decimales, when the
//     box carries a rate;
//   - a base of a deductible section re-adds that section's two totals, as
//     summed; any other box re-adds 33, 34 and 47;
//   - then 64, 65 = 47 - 64, the settlement, 97 / 98 from 86, 99 where the
//     layout keeps it; last every zero recalculated box is emptied.
// Without a territory split 84 = 65 + 83 and 86 = 84 - 85. While a split
// holds (a percentage 87 to 91 or the working box 93 not 0) the annual boxes
// 84 and 86 stay as the split left them (0), so the return never carries
// both settlements; the new result goes to the territory section instead:
// its 84 = 65 + 83, 92 = 87 × that / 100 and 94 = 92 - working 93.
void RecalcularCasillaModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                        const ClaveCasilla &Casilla, const ValoresTrabajoModelo390Anterior &Trabajo,
                                        int Decimales);

// The totals of the nine deductible sections of pages 3 and 4 re-added
// from their rows, as summed, and what follows from them as above (64, 65,
// the settlement, 99); the rows are left as they are.
void SumarDeduccionesModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                       const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales);

// After totals of pages 2 to 4 were re-added (a box they add changed): 64,
// 65, the settlement and 99 where the layout keeps it, as after a section's
// totals above, then the zero recalculated boxes emptied.
void RecalcularResultadosModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                           const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales);

// Box 108, the volume of operations, as summed: 99 + 103 + 104 + 105 + 110 +
// 112 + 100 + 101 + 102 + 227 + 228 - 106 - 107, with the working values
// in place of boxes 103, 104 and 112.
void CargarTotalesPagina6Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                  const ValoresTrabajoModelo390Anterior &Trabajo);

// Empties (NULL) every recalculated box holding 0 or the text "0" or "":
// the boxes whose field begins with "Tipo" or "Total" and the deductions,
// their rectification, the regularisations, the simplified-regime result,
// the compensation and the general result. An amount of 0 is stored empty
// in these layouts.
void VaciarCerosModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores);
