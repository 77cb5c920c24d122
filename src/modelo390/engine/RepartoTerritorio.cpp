/*
 * Computes page 6's settlement and its territory split over the box values, reaching every box
 * through the layout's keys (Diseno.liquidacion). Each Salir function handles leaving one box. It
 * asks HayRepartoTerritorio whether a split holds, zeroes the boxes the other mode leaves unused,
 * then calls CalcularLiquidacion, which re-adds the boxes through the catalogue's sums.
 * ReiniciarLiquidacion is both the test and the reset of the unsplit case, so its callers use its
 * return value to choose the split path. The caller passes in the remembered box 93 value; only
 * SalirCuotasEjercicioAnterior writes it.
 */
#include "modelo390/engine/RepartoTerritorio.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

namespace {

double importe(const CasillasLiquidacion &L, const ValoresCasillas &Valores, const QString &Casilla)
{
    return Valores.importe(L.clave(Casilla));
}

void poner(const CasillasLiquidacion &L, ValoresCasillas &Valores, const QString &Casilla, double Valor)
{
    Valores.asignar(L.clave(Casilla), Valor);
}

// The settlement boxes are stored as summed.
void sumar(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, const QString &Casilla)
{
    // The box's formula lives in the catalogue's sum for its key, not here.
    CalcularSuma(Diseno.catalogo.suma(Diseno.liquidacion.clave(Casilla)), Valores, 0, false);
}

} // namespace

bool HayRepartoTerritorio(const DisenoModelo390 &Diseno, const ValoresCasillas &Valores,
                          double ComCuotasEjercicioAnteriorTC)
{
    // A remembered box 93 that is not 0 makes a split on its own, even when every percentage is 0.
    if (ComCuotasEjercicioAnteriorTC != 0)
        return true;
    // Any percentage box not 0 makes a split; all of them at 0 and box 93 at 0 give false.
    for (const QString &p : Diseno.liquidacion.porcentajes) {
        if (importe(Diseno.liquidacion, Valores, p) != 0)
            return true;
    }
    return false;
}

bool HayRepartoTerritorio(const DisenoModelo390 &Diseno, const ValoresCasillas &Valores)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // This overload reads box 93 itself in place of the remembered value.
    return HayRepartoTerritorio(Diseno, Valores, importe(l, Valores, l.compensacionTerritorioComun));
}

void CalcularLiquidacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, bool Reparto)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // Box 84 is summed first in both modes, because 86 and 92 read it.
    sumar(Diseno, Valores, l.suma);
    if (!Reparto) {
        sumar(Diseno, Valores, l.resultado);
        return;
    }
    // 92 = 84 × the first percentage / 100, in long double and unrounded: 84 = 10000 and 87 = 60
    // give 6000. porcentajes must not be empty.
    poner(l, Valores, l.atribuibleEstado,
          double(static_cast<long double>(importe(l, Valores, l.suma)) * importe(l, Valores, l.porcentajes.front())
                 / 100.0L));
    // Box 94 is summed only after 92 is written, since its sum includes 92.
    sumar(Diseno, Valores, l.resultadoDeclaracion);
}

bool ReiniciarLiquidacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                          double ComCuotasEjercicioAnteriorTC, double ACompensar, int Decimales)
{
    // Under a split nothing is written and the result is false.
    if (HayRepartoTerritorio(Diseno, Valores, ComCuotasEjercicioAnteriorTC))
        return false;
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // Box 85 is set before the sum so that 86 subtracts the new compensation: ACompensar 123.456
    // with Decimales 2 gives 123.46.
    poner(l, Valores, l.compensacion, Redondear(ACompensar, Decimales));
    CalcularLiquidacion(Diseno, Valores, false);
    // The split boxes are zeroed after the sum, so an earlier split leaves no 92 or 94 behind.
    poner(l, Valores, l.atribuibleEstado, 0.0);
    poner(l, Valores, l.resultadoDeclaracion, 0.0);
    return true;
}

bool SalirPorcentajeTerritorio(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                               double ComCuotasEjercicioAnteriorTC, double ACompensar, int Decimales)
{
    // A reset that ran means no split, so the result is false; otherwise the split path follows.
    if (ReiniciarLiquidacion(Diseno, Valores, ComCuotasEjercicioAnteriorTC, ACompensar, Decimales))
        return false;
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // Box 93 is zeroed here, but the remembered value the caller holds is not changed.
    poner(l, Valores, l.compensacionTerritorioComun, 0.0);
    poner(l, Valores, l.resultado, 0.0);
    CalcularLiquidacion(Diseno, Valores, true);
    return true;
}

void SalirCompensacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC)
{
    CalcularLiquidacion(Diseno, Valores, HayRepartoTerritorio(Diseno, Valores, ComCuotasEjercicioAnteriorTC));
}

void SalirCuotasEjercicioAnterior(const DisenoModelo390 &Diseno, ValoresCasillas &Valores,
                                  double &ComCuotasEjercicioAnteriorTC, double Valor, double Anterior,
                                  double ACompensar, int Decimales)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // The memory and the box take the new value even when it is unchanged.
    ComCuotasEjercicioAnteriorTC = Valor;
    poner(l, Valores, l.compensacionTerritorioComun, Valor);
    // An unchanged value recomputes nothing.
    if (Valor == Anterior)
        return;
    if (Valor != 0) {
        poner(l, Valores, l.compensacion, 0.0);
        poner(l, Valores, l.resultado, 0.0);
        CalcularLiquidacion(Diseno, Valores, true);
        return;
    }
    // With the memory now 0, only the percentages decide: when one is still not 0 the reset
    // refuses and the split is recomputed with 93 at 0.
    if (!ReiniciarLiquidacion(Diseno, Valores, ComCuotasEjercicioAnteriorTC, ACompensar, Decimales))
        CalcularLiquidacion(Diseno, Valores, true);
}

bool PorcentajesBloqueados(const DisenoModelo390 &Diseno, const ValoresCasillas &Valores)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // Reads box 93 itself, not the window's memory of it.
    return importe(l, Valores, l.compensacionTerritorioComun) != 0;
}
