/*
 * Binds the shared recalculation of the earlier layouts to the 2011 catalogue: each entry point
 * hands the one 2011 rules object to its RecalculoModelo390Anterior counterpart, so the 2011
 * differences live only in that object.
 */
#include "modelo390/engine/RecalculoModelo390_2011.h"

#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/ReglasModelo390Anterior.h"

const ReglasModelo390Anterior &ReglasModelo390_2011()
{
    // A function-local static, built once on the first call and shared by both entry points below;
    // besides its four flags it passes the 2011 amount width.
    static const ReglasModelo390Anterior reglas{CatalogoModelo390_2011(), false, false, true, false,
                                                  AnchoImporteModelo390_2011};
    return reglas;
}

void RecalcularCasillaModelo390_2011(ValoresCasillas &Valores, const ClaveCasilla &Casilla,
                                     const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales)
{
    RecalcularCasillaModelo390Anterior(ReglasModelo390_2011(), Valores, Casilla, Trabajo, Decimales);
}

void CargarTotalesPagina6_2011(ValoresCasillas &Valores, const ValoresTrabajoModelo390Anterior &Trabajo)
{
    CargarTotalesPagina6Anterior(ReglasModelo390_2011(), Valores, Trabajo);
}
