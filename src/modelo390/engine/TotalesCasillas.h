#pragma once

struct SumaCasillas;
class ValoresCasillas;

// The sum's terms added left to right in extended precision (a missing or
// NULL box counts as 0).
long double SumarTerminos(const SumaCasillas &suma, const ValoresCasillas &valores);
// Stores the sum in its box, rounded once with Redondear to Decimales when
// the layout says so (SumaCasillas::redondeada), as summed otherwise: the
// editing rules' totals.
void CalcularSuma(const SumaCasillas &suma, ValoresCasillas &valores, int Decimales);
// The same with the rounding the caller says: the loaders keep some totals
// unrounded that the editing rules round.
void CalcularSuma(const SumaCasillas &suma, ValoresCasillas &valores, int Decimales, bool redondear);
