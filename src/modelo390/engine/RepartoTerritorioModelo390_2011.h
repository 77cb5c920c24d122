#pragma once

class ValoresCasillas;
struct ValoresTrabajoModelo390Anterior;

// The territory split and compensation of page 6 of the 2011 layout. Its
// boxes are keyed as the 2012 layout's (the percentages 87 to 91 whatever
// their fields are called), so the lock rule, box 85, the percentages, box
// 93 and the key filter are those of RepartoTerritorioModelo390Anterior;
// only the exempt supplies re-add box 108 with the 2011 layout's rules.

// Leaving an exempt-supply box (SalirEntregaExentaAnterior): Tag 1 is box
// 103, 2 box 104, 3 box 112; the only exit of this layout that re-adds 108.
bool SalirEntregaExenta2011(ValoresCasillas &Valores, ValoresTrabajoModelo390Anterior &Trabajo, int Tag, double Valor,
                            double Anterior);
