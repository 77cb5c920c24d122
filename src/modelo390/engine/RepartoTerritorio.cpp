#include "modelo390/engine/RepartoTerritorio.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

namespace {

constexpr int Pagina = 6;
const char *const porcentajes[] = {"87", "88", "89", "90", "91"};

double importe(const ValoresCasillas &Valores, const char *Casilla)
{
    return Valores.importe(Pagina, QString::fromLatin1(Casilla));
}

void poner(ValoresCasillas &Valores, const char *Casilla, double Valor)
{
    Valores.asignar(Pagina, QString::fromLatin1(Casilla), Valor);
}

// The settlement boxes are stored as summed.
void sumar(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores, const char *Casilla)
{
    CalcularSuma(Catalogo.suma({Pagina, QString::fromLatin1(Casilla)}), Valores, 0, false);
}

} // namespace

bool HayRepartoTerritorio(const ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC)
{
    if (ComCuotasEjercicioAnteriorTC != 0)
        return true;
    for (const char *p : porcentajes) {
        if (importe(Valores, p) != 0)
            return true;
    }
    return false;
}

void CalcularLiquidacion(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores, bool Reparto)
{
    sumar(Catalogo, Valores, "84");
    if (!Reparto) {
        sumar(Catalogo, Valores, "86");
        return;
    }
    poner(Valores, "92", double(static_cast<long double>(importe(Valores, "84")) * importe(Valores, "87") / 100.0L));
    sumar(Catalogo, Valores, "94");
}

bool ReiniciarLiquidacion(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores,
                          double ComCuotasEjercicioAnteriorTC, double ACompensar, int Decimales)
{
    if (HayRepartoTerritorio(Valores, ComCuotasEjercicioAnteriorTC))
        return false;
    poner(Valores, "85", Redondear(ACompensar, Decimales));
    CalcularLiquidacion(Catalogo, Valores, false);
    poner(Valores, "92", 0.0);
    poner(Valores, "94", 0.0);
    return true;
}

bool SalirPorcentajeTerritorio(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores,
                               double ComCuotasEjercicioAnteriorTC, double ACompensar, int Decimales)
{
    if (ReiniciarLiquidacion(Catalogo, Valores, ComCuotasEjercicioAnteriorTC, ACompensar, Decimales))
        return false;
    poner(Valores, "93", 0.0);
    poner(Valores, "86", 0.0);
    CalcularLiquidacion(Catalogo, Valores, true);
    return true;
}

void SalirCompensacion(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores,
                       double ComCuotasEjercicioAnteriorTC)
{
    CalcularLiquidacion(Catalogo, Valores, HayRepartoTerritorio(Valores, ComCuotasEjercicioAnteriorTC));
}

void SalirCuotasEjercicioAnterior(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores,
                                  double &ComCuotasEjercicioAnteriorTC, double Valor, double Anterior,
                                  double ACompensar, int Decimales)
{
    ComCuotasEjercicioAnteriorTC = Valor;
    poner(Valores, "93", Valor);
    if (Valor == Anterior)
        return;
    if (Valor != 0) {
        poner(Valores, "85", 0.0);
        poner(Valores, "86", 0.0);
        CalcularLiquidacion(Catalogo, Valores, true);
        return;
    }
    if (!ReiniciarLiquidacion(Catalogo, Valores, ComCuotasEjercicioAnteriorTC, ACompensar, Decimales))
        CalcularLiquidacion(Catalogo, Valores, true);
}

bool PorcentajesBloqueados(const ValoresCasillas &Valores)
{
    return importe(Valores, "93") != 0;
}
