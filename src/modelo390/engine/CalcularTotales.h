#pragma once

struct DisenoModelo390;
class ValoresCasillas;

// After a changed base or quota box: the totals of pages 2 to 4 in the
// order of the layout's sums, each rounded once to Decimales; the result 65;
// on page 6 the settlement (see RepartoTerritorio), box 85 := ACompensar
// rounded when no territory split holds (under a split 85 and 86 keep what
// the split rules gave them), the used-goods box 227 and the volume total
// 108, which sums 227. ACompensar is the compensation recorded in the
// earliest stored period return, 0 without one.
void CalcularTotales(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, int Decimales, double ACompensar,
                     double ComCuotasEjercicioAnteriorTC);

// What follows the totals in CalcularTotales: the settlement, 227 and 108.
void CalcularResultadosLiquidacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, int Decimales,
                                   double ACompensar, double ComCuotasEjercicioAnteriorTC);

// The volume total 108, stored as summed: after any box it sums changes.
void CargarTotalesPagina6(const DisenoModelo390 &Diseno, ValoresCasillas &Valores);
