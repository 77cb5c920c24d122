#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <optional>

class CatalogoCasillas;
class ValoresCasillas;

// The quota box that follows a base box: its number plus one, written with
// two digits at least ("01" gives "02", "09" gives "10"). None when the box
// has no number.
std::optional<ClaveCasilla> CasillaCuota(const ClaveCasilla &Base);

// Leaving a changed base box: when the layout gives the box the base rule
// and a rate, its quota box := base × rate / 100 rounded to Decimales (a
// NULL base counts as 0). True when it wrote the quota. The totals are the
// caller's next step, whatever this returns.
bool RecalcularCuota(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores, const ClaveCasilla &Base,
                     int Decimales);
