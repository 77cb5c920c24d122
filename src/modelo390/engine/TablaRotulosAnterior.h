#pragma once

#include "modelo390/engine/RotulosModelo390.h"

#include <utility>
#include <vector>

// The captions of the pages of the older layouts (2012 and 2011), built from
// tables: the sections of rate rows each layout brings, and the other rows,
// kept once for both.

// A section of rate rows: the box that opens each row and its rate, and the
// section's total row.
struct SeccionTiposRotulo {
    int pagina;
    const char *seccion;
    const char *fila; // the row's caption before its rate
    std::vector<std::pair<const char *, const char *>> casillas;
    const char *total = nullptr;
};

// The rows of one section of deductions: the boxes in the order of the
// rates given.
std::vector<std::pair<const char *, const char *>> FilasDeducciones(const std::vector<const char *> &Tipos,
                                                                     std::initializer_list<const char *> Casillas);

// Which layouts print a row.
enum CapaRotulo : unsigned { Capa2012 = 1u << 0, Capa2011 = 1u << 1, CapasAnteriores = Capa2012 | Capa2011 };

// The rows of pages 2, 3, 4, 6 and 7 of the layout (Capa2012 or Capa2011),
// page by page: its rate sections first, then the other rows of the page.
std::vector<RotuloFila> ConstruirRotulosAnterior(const std::vector<SeccionTiposRotulo> &Secciones, unsigned Capa);
