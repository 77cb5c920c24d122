#pragma once

#include <QString>

#include <vector>

// A row of a page of the form as it is printed: the box that opens it, the
// caption at its left and, when it opens a section, the section's title.
// The boxes that follow in the catalogue, up to the next row's first box,
// stand on the same row.
struct RotuloFila {
    int pagina = 0;
    QString casilla;
    QString seccion; // empty when the row continues the section above
    QString rotulo;
};

// The rows of pages 2, 3, 4, 6 and 7 of the current layout, page by page in
// the order of the form.
const std::vector<RotuloFila> &RotulosModelo390();
