/*
 * Binds the shared recalculation of the earlier layouts to the 2012 catalogue: each of the three
 * entry points hands the one 2012 rules object, with the 2012 working values where it takes them,
 * to its RecalculoModelo390Anterior counterpart.
 */
#include "modelo390/engine/RecalculoModelo390_2012.h"

#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/ReglasModelo390Anterior.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

const ReglasModelo390Anterior &ReglasModelo390_2012()
{
    // Built once on the first call; unlike the 2011 rules it is given nothing after its four
    // flags.
    static const ReglasModelo390Anterior reglas{CatalogoModelo390_2012(), true, true, false, true};
    return reglas;
}

void RecalcularCasillaModelo390_2012(ValoresCasillas &Valores, const ClaveCasilla &Casilla,
                                     const ValoresTrabajoModelo390_2012 &Trabajo, int Decimales)
{
    RecalcularCasillaModelo390Anterior(ReglasModelo390_2012(), Valores, Casilla, Trabajo, Decimales);
}

void CargarTotalesPagina6_2012(ValoresCasillas &Valores, const ValoresTrabajoModelo390_2012 &Trabajo)
{
    CargarTotalesPagina6Anterior(ReglasModelo390_2012(), Valores, Trabajo);
}

void VaciarCerosModelo390_2012(ValoresCasillas &Valores)
{
    VaciarCerosModelo390Anterior(ReglasModelo390_2012(), Valores);
}
