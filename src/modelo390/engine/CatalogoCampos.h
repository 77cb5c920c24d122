#pragma once

#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/SumaDesdeTexto.h"

#include <vector>

class CatalogoCasillas;

// One row of an older layout's stored return, whose boxes are named fields of
// one record. A row with a second box is a base/quota pair: the quota's field
// is the base's with "BI" replaced by "Cuota", and it takes the recalculation
// of the totals only when the base has no rate (a rated quota is computed,
// not typed over). A row without a box number is keyed by its field name.
struct FilaCampo {
    int pagina;
    const char *casilla; // nullptr: keyed by the field name
    const char *campo;
    TipoCasilla tipo;
    int tag = 0;
    unsigned reglas = SinRegla;
    bool soloLectura = false;
    bool visible = true;
    const char *casillaCuota = nullptr;
    // The filing files with a place for the row's boxes, and whether the
    // loaders fill them (Casilla::ficheros, Casilla::cargada).
    unsigned ficheros = FicheroAnchoFijo | FicheroXml;
    bool cargada = false;
};

// The kinds of a layout's text fields, by field name (all on page 1 but
// those the list gives with their box).
struct ClaseCampo {
    const char *campo;
    ClaseCasilla clase;
};

// The catalogue of the rows in the order given (the stored return's field
// order) and the totals between them, each text row of the kind Textos
// declares for its field. Throws ErrorModelo390 as CatalogoCasillas does.
CatalogoCasillas CatalogoDeCampos(const std::vector<FilaCampo> &filas, const std::vector<FilaSuma> &sumas,
                                  const std::vector<ClaseCampo> &Textos);
