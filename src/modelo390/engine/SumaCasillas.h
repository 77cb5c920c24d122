#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <vector>

// A total of the form written over box numbers: the target box is the sum,
// left to right, of its terms, each added or taken away.
struct SumaCasillas {
    struct Termino {
        ClaveCasilla casilla;
        int signo = 1; // +1 or -1
    };

    ClaveCasilla destino;
    std::vector<Termino> terminos;
    // Rounded once to the company's decimals before it is stored; false for
    // the sums the rules keep as summed.
    bool redondeada = true;
};
