#pragma once

#include "platform/dataset/FieldType.h"

#include <span>

// A column of a suite table as the program declares it.
struct CampoDeclarado {
    const char *nombre;
    ds::FieldType tipo;
    int longitud; // characters of a text column, 0 otherwise
};

// EMPRESAS, the company record, in the order the program declares it.
extern const std::span<const CampoDeclarado> CamposEmpresa;
