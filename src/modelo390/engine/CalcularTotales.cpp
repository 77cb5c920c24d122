#include "modelo390/engine/CalcularTotales.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

void CalcularTotales(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores, int Decimales, double ACompensar,
                     double ComCuotasEjercicioAnteriorTC)
{
    // The layout lists its sums in the order of computing: 47 reads 34, 64
    // reads the page-3 totals, 65 reads 47 and 64.
    for (const SumaCasillas &suma : Catalogo.sumas()) {
        if (suma.destino.pagina >= 2 && suma.destino.pagina <= 4)
            CalcularSuma(suma, Valores, Decimales, true);
    }
    const bool reparto = HayRepartoTerritorio(Valores, ComCuotasEjercicioAnteriorTC);
    if (!reparto)
        Valores.asignar(6, QStringLiteral("85"), Redondear(ACompensar, Decimales));
    CalcularLiquidacion(Catalogo, Valores, reparto);
    CalcularSuma(Catalogo.suma({6, QStringLiteral("227")}), Valores, Decimales, true);
    CargarTotalesPagina6(Catalogo, Valores);
}

void CargarTotalesPagina6(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores)
{
    CalcularSuma(Catalogo.suma({6, QStringLiteral("108")}), Valores, 0, false);
}
