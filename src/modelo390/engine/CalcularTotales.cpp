/*
 * Recomputes the derived boxes of the return after a box changes, in two stages. First the
 * layout's sums for the pages from 2 up to the settlement's page, in catalogue order. Then the
 * settlement stage: the compensation box unless a territory split holds, the settlement itself,
 * the used-goods sum and the volume total. CalcularTotales runs both stages, while
 * CalcularResultadosLiquidacion and CargarTotalesPagina6 can each be called on their own.
 */
#include "modelo390/engine/CalcularTotales.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

void CalcularTotales(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, int Decimales, double ACompensar,
                     double ComCuotasEjercicioAnteriorTC)
{
    // The layout lists its sums in the order of computing: 47 reads 34, 64
    // reads the page-3 totals, 65 reads 47 and 64. The sums of the pages
    // before the settlement's are the totals; the settlement's own follow.
    const CasillasLiquidacion &l = Diseno.liquidacion;
    for (const SumaCasillas &suma : Diseno.catalogo.sumas()) {
        // With the settlement on page 6, only sums whose destination is on pages 2 to 5 run here.
        // Sums from page 6 on are left to the settlement stage.
        if (suma.destino.pagina >= 2 && suma.destino.pagina < l.pagina)
            CalcularSuma(suma, Valores, Decimales);
    }
    CalcularResultadosLiquidacion(Diseno, Valores, Decimales, ACompensar, ComCuotasEjercicioAnteriorTC);
}

void CalcularResultadosLiquidacion(const DisenoModelo390 &Diseno, ValoresCasillas &Valores, int Decimales,
                                   double ACompensar, double ComCuotasEjercicioAnteriorTC)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // The split is decided before anything is written, so that under a split the compensation box
    // keeps the value the split rules gave it.
    const bool reparto = HayRepartoTerritorio(Diseno, Valores, ComCuotasEjercicioAnteriorTC);
    if (!reparto)
        Valores.asignar(l.clave(l.compensacion), Redondear(ACompensar, Decimales));
    CalcularLiquidacion(Diseno, Valores, reparto);
    // 227 is summed before CargarTotalesPagina6, so the volume total reads the new 227.
    CalcularSuma(Diseno.catalogo.suma(l.clave(l.bienesUsados)), Valores, Decimales);
    CargarTotalesPagina6(Diseno, Valores);
}

void CargarTotalesPagina6(const DisenoModelo390 &Diseno, ValoresCasillas &Valores)
{
    // Passes 0 decimals and false, whereas the sums above use Decimales.
    CalcularSuma(Diseno.catalogo.suma(Diseno.liquidacion.clave(Diseno.liquidacion.volumen)), Valores, 0, false);
}
