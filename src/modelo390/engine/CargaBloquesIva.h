#pragma once

#include <vector>

class ConsultaCasillas;
class ValoresCasillas;
struct BloqueIva;

// Each block summed from the deductible lines of the VAT book into its box
// pairs, one query per rate, every amount rounded with Redondear to
// Decimales. fb::Error ends it where it happens.
void CargarBloquesIva(ConsultaCasillas &Consulta, const std::vector<BloqueIva> &Bloques, int Decimales,
                      ValoresCasillas &Valores);
