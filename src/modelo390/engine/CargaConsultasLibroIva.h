#pragma once

#include <vector>

class CatalogoCasillas;
class ConsultaCasillas;
class ValoresCasillas;
struct ConsultaLibroIva;

// Runs each statement once per row into its boxes, then its totals from the
// catalogue's sums. Amounts are rounded with Redondear to Decimales where the
// statement says so. fb::Error ends it where it happens.
void CargarConsultasLibroIva(ConsultaCasillas &Consulta, ConsultaCasillas &Anadida, const CatalogoCasillas &Catalogo,
                             const std::vector<ConsultaLibroIva> &Consultas, int Decimales, ValoresCasillas &Valores);
