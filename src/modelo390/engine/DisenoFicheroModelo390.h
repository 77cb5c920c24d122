#pragma once

#include "modelo390/engine/CampoFichero.h"

#include <vector>

// The record of one page of the form in the fixed-width filing file.
struct RegistroFichero {
    int Pagina;
    const std::vector<CampoFichero> &Campos;
};

// The page records of the Modelo 390 fixed-width filing file (years from
// 2015), in the order they are written: pages 1, 2, 3, 4, 6 and 7.
const std::vector<RegistroFichero> &DisenoFicheroModelo390();

// The auxiliary record's version text.
inline constexpr const char *VersionFicheroModelo390 = "19.1";
