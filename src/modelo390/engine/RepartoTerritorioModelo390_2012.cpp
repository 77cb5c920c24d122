/*
 * Gives the 2012 window its page 6 functions as plain forwards to the shared functions of
 * RepartoTerritorioModelo390Anterior. The state, the order of calls and the lock rule are those of
 * the shared functions. Only the exempt-supply exit adds a choice of its own, the 2012 layout's
 * rules.
 */
#include "modelo390/engine/RepartoTerritorioModelo390_2012.h"

#include "modelo390/engine/RecalculoModelo390_2012.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

bool HayRepartoTerritorio2012(const ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC)
{
    return HayRepartoTerritorioAnterior(Valores, ComCuotasEjercicioAnteriorTC);
}

bool TerritoriosBloqueados2012(const ValoresCasillas &Valores)
{
    return TerritoriosBloqueadosAnterior(Valores);
}

void SalirCompensacion2012(ValoresCasillas &Valores)
{
    SalirCompensacionAnterior(Valores);
}

bool SalirPorcentajeTerritorio2012(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC,
                                   const ACompensarLibro &ACompensar)
{
    return SalirPorcentajeTerritorioAnterior(Valores, ComCuotasEjercicioAnteriorTC, ACompensar);
}

bool SalirCasilla93_2012(ValoresCasillas &Valores, ValoresTrabajoModelo390_2012 &Trabajo, double Valor,
                         double Anterior, const ACompensarLibro &ACompensar)
{
    // The 2012 working values bind to the shared working-value reference, so box 93's value is
    // written into the same field the shared code reads.
    return SalirCasilla93Anterior(Valores, Trabajo, Valor, Anterior, ACompensar);
}

bool SalirEntregaExenta2012(ValoresCasillas &Valores, ValoresTrabajoModelo390_2012 &Trabajo, int Tag, double Valor,
                            double Anterior)
{
    // This is the only forward that adds anything: the 2012 rules used to reload the totals.
    return SalirEntregaExentaAnterior(ReglasModelo390_2012(), Valores, Trabajo, Tag, Valor, Anterior);
}

QChar TeclaImporte2012(QChar Tecla)
{
    return TeclaImporteAnterior(Tecla);
}
