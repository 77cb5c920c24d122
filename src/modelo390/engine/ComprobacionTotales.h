#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <functional>

class CatalogoCasillas;
struct DisenoModelo390;
struct SumaCasillas;

// The confirmation's check that a return files no total other than the sum
// of the boxes it adds, as the agency's design checks it: every sum of the
// catalogue that Comprueba takes, its box (Importe) and its terms compared
// rounded to Decimales. ErrorModelo390 naming the first total that differs,
// with what it holds and what its boxes give.
void ComprobarTotalesCasillas(const CatalogoCasillas &Catalogo,
                              const std::function<double(const ClaveCasilla &)> &Importe, int Decimales,
                              const std::function<bool(const SumaCasillas &)> &Comprueba);

// Whether the confirmation checks that sum of a layout of DisenoModelo390:
// the totals CalcularTotales adds up from the boxes, those of pages 2 to 4
// and the used-goods box 227 of the settlement page, which the filing files
// carry with their boxes.
bool TotalComprobadoModelo390(const DisenoModelo390 &Diseno, const SumaCasillas &Suma);
// ComprobarTotalesCasillas over those sums; first, ErrorModelo390 naming
// the first of those totals, or the territory's share 92, that holds more
// decimals than Decimales.
void ComprobarTotalesModelo390(const DisenoModelo390 &Diseno,
                               const std::function<double(const ClaveCasilla &)> &Importe, int Decimales);
