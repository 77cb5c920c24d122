#include "modelo390/engine/ReglaCuota.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

std::optional<ClaveCasilla> CasillaCuota(const ClaveCasilla &Base)
{
    bool numero = false;
    const int n = Base.casilla.toInt(&numero);
    if (!numero)
        return std::nullopt;
    return ClaveCasilla{Base.pagina, QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'))};
}

bool RecalcularCuota(const CatalogoCasillas &Catalogo, ValoresCasillas &Valores, const ClaveCasilla &Base,
                     int Decimales)
{
    const Casilla *c = Catalogo.buscar(Base);
    if (!c || !(c->reglas & ReglaBase) || c->porcentaje() == 0)
        return false;
    const std::optional<ClaveCasilla> cuota = CasillaCuota(Base);
    if (!cuota)
        return false;
    // The quota box must be the layout's own; a missing one is a fault of
    // the catalogue, reported by casilla().
    Catalogo.casilla(*cuota);
    Valores.asignar(*cuota, Redondear(Valores.importe(Base) * c->porcentaje() / 100.0, Decimales));
    return true;
}
