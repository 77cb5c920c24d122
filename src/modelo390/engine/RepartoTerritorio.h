#pragma once

class ValoresCasillas;
struct DisenoModelo390;

// The settlement of page 6 and its split by tax territory, over the box
// values; the boxes are the layout's (DisenoModelo390::liquidacion). A split
// holds while a percentage 87 to 91 is not 0 or a value typed into box 93 is
// still kept (ComCuotasEjercicioAnteriorTC, the
// window's memory of box 93, which outlives the box itself).
//
// The settlement follows the agency's formulas from the current values of
// their inputs, so it never depends on the order of the user's edits:
//   84 = 65 + 83 + 658, always;
//   without a split 86 = 84 + 659 - 85;
//   with a split 92 = 84 × 87 / 100 and 94 = 92 + 659 - 93, while 86 stays 0.
// ACompensar is the compensation recorded in the earliest stored period
// return (0 without one), which the caller reads.

bool HayRepartoTerritorio(const DisenoModelo390 &Diseno, const ValoresCasillas &Valores,
                          double ComCuotasEjercicioAnteriorTC);
// The same rule over stored boxes, where box 93 itself stands for the
// window's memory of it: what the filing files and a stored return read.
bool HayRepartoTerritorio(const DisenoModelo390 &Diseno, const ValoresCasillas &Valores);

// Boxes 84 and 86, or 84, 92 and 94 under a split; all unrounded.
void CalcularLiquidacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, bool Reparto);

// Without a split only: 85 := ACompensar rounded to Decimales, 84 and 86 by
// their formulas, 92 := 0 and 94 := 0. True when it ran; box 85 is then
// open to the user again.
bool ReiniciarLiquidacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                          double ComCuotasEjercicioAnteriorTC, double ACompensar, int Decimales);

// Leaving a changed percentage box 87 to 91. Without a split, the reset
// above; with one, 93 := 0 and 86 := 0 and the split settlement. True when
// a split holds afterwards (box 85 is then closed to the user).
bool SalirPorcentajeTerritorio(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                               double ComCuotasEjercicioAnteriorTC, double ACompensar, int Decimales);

// Leaving a changed box 85: the settlement from the new compensation.
void SalirCompensacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                       double ComCuotasEjercicioAnteriorTC);

// Leaving box 93 with the value typed (already in the box) after entering
// it with Anterior: ComCuotasEjercicioAnteriorTC keeps the value; when it
// changed, a value not 0 clears 85 and 86 and splits the settlement, and 0
// resets it (or keeps the split the percentages still make).
void SalirCuotasEjercicioAnterior(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                                  double &ComCuotasEjercicioAnteriorTC, double Valor, double Anterior,
                                  double ACompensar, int Decimales);

// The percentages and box 93 are closed to the user while box 93 is not 0.
bool PorcentajesBloqueados(const DisenoModelo390 &Diseno, const ValoresCasillas &Valores);
