#pragma once

#include <functional>

class CatalogoCasillas;
struct ClaveCasilla;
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

// After a box was left: every total of the catalogue that Sumada takes and
// that adds a box whose amount differs between Antes and Valores, or a
// total so re-added (a total of totals), is added up again in the table's
// order, rounded once to Decimales, where it is not already that sum. The
// box left (Tecleada) keeps what was typed into it, even when it is a
// total. Returns whether any total was written. The one table the
// confirmation checks drives it, whatever rule the box left has.
bool SumarTotalesCambiados(const CatalogoCasillas &Catalogo, const ValoresCasillas &Antes, ValoresCasillas &Valores,
                           int Decimales, const std::function<bool(const SumaCasillas &)> &Sumada,
                           const ClaveCasilla &Tecleada);
