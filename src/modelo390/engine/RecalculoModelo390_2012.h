#pragma once

#include "modelo390/engine/ClaveCasilla.h"

class ValoresCasillas;
struct ReglasModelo390Anterior;
struct ValoresTrabajoModelo390_2012;

// The recalculation of the 2012 layout over its box values (keys of
// CatalogoModelo390_2012), as RecalculoModelo390Anterior gives it. Amounts
// are doubles; box 65 too, whatever text the window keeps it as.

// The 2012 layout's differences: 33, 34 and 99 are rounded, 99 follows
// every changed box, and 97 and 98 are both set to 0 before one of them
// takes the result.
const ReglasModelo390Anterior &ReglasModelo390_2012();

// Leaving a changed amount box of pages 2 to 4 (RecalcularCasillaModelo390Anterior).
void RecalcularCasillaModelo390_2012(ValoresCasillas &Valores, const ClaveCasilla &Casilla,
                                     const ValoresTrabajoModelo390_2012 &Trabajo, int Decimales);

// Box 108, the volume of operations (CargarTotalesPagina6Anterior).
void CargarTotalesPagina6_2012(ValoresCasillas &Valores, const ValoresTrabajoModelo390_2012 &Trabajo);

// Empties every zero recalculated box (VaciarCerosModelo390Anterior).
void VaciarCerosModelo390_2012(ValoresCasillas &Valores);
