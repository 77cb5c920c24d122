#pragma once

#include "modelo390/engine/ClaveCasilla.h"

class ValoresCasillas;
struct ReglasModelo390Anterior;
struct ValoresTrabajoModelo390Anterior;

// The recalculation of the 2011 layout over its box values (keys of
// CatalogoModelo390_2011), as RecalculoModelo390Anterior gives it. The
// stored 2011 return keeps its amounts as texts ("1234,5"); the values may
// hold those texts as they are, or doubles, and NULL for an empty box. A
// text that is no amount stops the rule with ErrorModelo390 naming the box,
// where the rule first reads it.

// The 2011 layout's differences: no total is rounded (33 and 34 are kept
// as summed), box 99 is not recalculated, and of boxes 97 and 98 only the
// one the result's sign chooses is written, the other keeping its value.
// Its box exits run on the 76 rate-row bases of pages 2 to 4 (RecalculaAlSalir).
const ReglasModelo390Anterior &ReglasModelo390_2011();

// Leaving a changed base box of pages 2 to 4 (RecalcularCasillaModelo390Anterior).
void RecalcularCasillaModelo390_2011(ValoresCasillas &Valores, const ClaveCasilla &Casilla,
                                     const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales);

// Box 108, the volume of operations (CargarTotalesPagina6Anterior): run only
// by the exempt-supply boxes and the page-6 loader in this layout, box 110
// having no handler.
void CargarTotalesPagina6_2011(ValoresCasillas &Valores, const ValoresTrabajoModelo390Anterior &Trabajo);
