#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <functional>
#include <optional>

class CatalogoCasillas;
struct DisenoModelo390;
struct SumaCasillas;

// Whether the user can type into a box in the window that checks: the
// refusals below name such a box as the step that mends what they refuse.
using CasillaAbierta = std::function<bool(const ClaveCasilla &)>;

// The confirmation's check that a return files no total other than the sum
// of the boxes it adds, as the agency's design checks it: every sum of the
// catalogue that Comprueba takes, its box (Importe) and its terms compared
// rounded to Decimales. ErrorModelo390 naming the first total that differs,
// with what it holds and what its boxes give, and the step that adds it up
// again in the window: another amount typed into a box it adds that is open
// (Abierta; through the totals it adds), which re-adds every total above
// it when left; a new return when none is open.
void ComprobarTotalesCasillas(const CatalogoCasillas &Catalogo,
                              const std::function<double(const ClaveCasilla &)> &Importe, int Decimales,
                              const std::function<bool(const SumaCasillas &)> &Comprueba,
                              const CasillaAbierta &Abierta);

// The box open to the user (Abierta) whose change re-adds the total Total:
// the first of its terms that is open, looking into a term that is itself a
// total of the catalogue, one without a rate first (typed back, it leaves
// every other box as it was); none when no box under it is open.
std::optional<ClaveCasilla> CasillaQueSuma(const CatalogoCasillas &Catalogo, const ClaveCasilla &Total,
                                           const CasillaAbierta &Abierta);

// The totals of pages 2 to 4 of the 2012 and 2011 layouts: those the
// editing re-adds from the table when a box they add changes, and which the
// confirmation checks, with the annual settlement (84 and 86) when no
// territory split holds (Reparto false).
bool TotalDePaginasAnterior(const SumaCasillas &Suma);
bool TotalComprobadoModelo390Anterior(const SumaCasillas &Suma, bool Reparto);

// Whether the confirmation checks that sum of a layout of DisenoModelo390:
// the totals CalcularTotales adds up from the boxes, those of pages 2 to 4
// and the used-goods box 227 of the settlement page, which the filing files
// carry with their boxes.
bool TotalComprobadoModelo390(const DisenoModelo390 &Diseno, const SumaCasillas &Suma);
// ComprobarTotalesCasillas over those sums; first, ErrorModelo390 naming
// the first of those totals, or the territory's share 92, that holds more
// decimals than Decimales, and an open box (Abierta) whose change computes
// it again: one it adds, or for box 92 a quota (or base) of page 2 (the
// percentages and box 93 stay closed while box 93 holds an amount).
void ComprobarTotalesModelo390(const DisenoModelo390 &Diseno,
                               const std::function<double(const ClaveCasilla &)> &Importe, int Decimales,
                               const CasillaAbierta &Abierta);
