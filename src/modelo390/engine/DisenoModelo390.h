#pragma once

#include "modelo390/engine/BloquesCarga.h"
#include "modelo390/engine/CasillasLiquidacion.h"

#include <QString>

#include <vector>

class CatalogoCasillas;
struct RegistroFichero;
struct RotuloFila;

// One layout of the Modelo 390 form: the tables its loaders, rules, filing
// file and window walk. The current layout is one instance
// (DisenoModelo390Actual); an older layout brings tables of its own.
struct DisenoModelo390 {
    // The boxes, where each is stored, and the sums between them.
    const CatalogoCasillas &catalogo;
    // The fixed-width filing file: the page records in the order written,
    // and the auxiliary record's version text.
    const std::vector<RegistroFichero> &registrosFichero;
    QString versionFichero;
    // The captions of the rows of the pages of boxes.
    const std::vector<RotuloFila> &rotulos;
    CasillasLiquidacion liquidacion;
    BloquesCarga bloques;
};
