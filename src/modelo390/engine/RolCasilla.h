#pragma once

// The part a box plays in the editing of a return: which rule runs when the
// user enters and leaves it.
enum class RolCasilla {
    Ninguno,        // no rule: a value typed stays until a recomputation
    Base,           // a base: its quota at the box's rate, then the totals
    Cuota,          // a quota or deduction: the totals
    Porcentaje,     // a territory's percentage (87 to 91): the split
    Compensacion,   // quotas of the year before compensated (85)
    CuotasTerritorioComun, // the common territory's compensation (93)
    Volumen,        // a volume box: the volume total
    EntregaExenta,  // an exempt supply (103, 104): kept, then the volume total
};

// Box 93 and the volume boxes take amount keys only.
inline bool TecleaImporte(RolCasilla Rol)
{
    return Rol == RolCasilla::CuotasTerritorioComun || Rol == RolCasilla::Volumen || Rol == RolCasilla::EntregaExenta;
}
