#pragma once

#include <vector>

// The rate groups of the 2012 layout's pages 2 to 4, shared by the stored
// return's fields and the filing document's tree.

// A member of a rate group: its element and its base field (the quota's
// name has "Cuota" for "BI").
struct MiembroTipos2012 {
    const char *elemento;
    const char *base;
};

struct GrupoTipos2012 {
    const char *elemento;
    std::vector<MiembroTipos2012> miembros;
};

// Page 2, below "BaseImponibleyCuota", in record order.
const std::vector<GrupoTipos2012> &GruposDevengado2012();

// Pages 3 and 4, below "Deducciones": each group's rate rows 4, 7, 8, 10,
// 16, 18, 21 (the base field's number) and its total. The 16 % pair has no
// element.
struct GrupoDeducciones2012 {
    const char *elemento;
    int bi4, bi7, bi8, bi10, bi16, bi18, bi21, total;
};

const std::vector<GrupoDeducciones2012> &GruposDeducciones2012();
