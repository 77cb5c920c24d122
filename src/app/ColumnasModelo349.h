#pragma once

#include "platform/dataset/FieldType.h"

#include <span>

// A column of one of the Modelo 349 tables as its dataset declares it: type,
// width of a text, the label the grids and templates show (empty for none)
// and whether a post needs a value.
struct ColumnaModelo349 {
    const char *nombre;
    ds::FieldType tipo;
    int longitud;
    const char *etiqueta;
    bool requerida;
};

// MODELO_349, the return's header, in table order.
extern const std::span<const ColumnaModelo349> ColumnasModelo349;
// OPE_INTRACOMUNITARIAS_MOD_349, one line per operator and key.
extern const std::span<const ColumnaModelo349> ColumnasOperadores349;
// RECTIFICA_PERI_ANTE_MOD_349, one line per rectification.
extern const std::span<const ColumnaModelo349> ColumnasRectificaciones349;
