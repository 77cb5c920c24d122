#pragma once

#include "modelo390/engine/SumaCasillas.h"

// A total written as the form's caption writes it: "01 + 03 - 4:64", where
// "p:n" names box n of page p and a bare number a box of the total's page.
// The order of a layout's totals is the order of computing.
struct FilaSuma {
    int pagina;
    const char *casilla;
    const char *terminos;
    bool redondeada;
};

SumaCasillas LeerSumaCasillas(const FilaSuma &fila);
