#pragma once

#include <QString>

// A page-7 base summed over received invoices of one VAT class: its box, the
// class, the deductible mark and a further condition (empty: none).
struct BaseSoportadaPagina7 {
    QString casilla;
    int clase = 0;
    int deducible = 0;
    QString condicion;
};
