/*
 * Passes the 2011 layout's rules to SalirEntregaExentaAnterior, so box 108's totals reload the
 * 2011 way.
 */
#include "modelo390/engine/RepartoTerritorioModelo390_2011.h"

#include "modelo390/engine/RecalculoModelo390_2011.h"
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"

bool SalirEntregaExenta2011(ValoresCasillas &Valores, ValoresTrabajoModelo390Anterior &Trabajo, int Tag, double Valor,
                            double Anterior)
{
    return SalirEntregaExentaAnterior(ReglasModelo390_2011(), Valores, Trabajo, Tag, Valor, Anterior);
}
