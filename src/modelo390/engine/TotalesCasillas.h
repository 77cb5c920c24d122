#pragma once

struct SumaCasillas;
class ValoresCasillas;

// The sum's terms added left to right in extended precision (a missing or
// NULL box counts as 0).
long double SumarTerminos(const SumaCasillas &suma, const ValoresCasillas &valores);
// Stores the sum in its box, rounded once with Redondear to Decimales when
// redondear, as summed otherwise. The caller says which: the loaders keep
// some totals unrounded that the editing rules round.
void CalcularSuma(const SumaCasillas &suma, ValoresCasillas &valores, int Decimales, bool redondear);
