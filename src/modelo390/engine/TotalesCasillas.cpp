#include "modelo390/engine/TotalesCasillas.h"

#include "modelo390/engine/SumaCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

long double SumarTerminos(const SumaCasillas &suma, const ValoresCasillas &valores)
{
    long double total = 0.0L;
    for (const SumaCasillas::Termino &t : suma.terminos) {
        const long double v = valores.importe(t.casilla);
        total += t.signo < 0 ? -v : v;
    }
    return total;
}

void CalcularSuma(const SumaCasillas &suma, ValoresCasillas &valores, int Decimales)
{
    CalcularSuma(suma, valores, Decimales, suma.redondeada);
}

void CalcularSuma(const SumaCasillas &suma, ValoresCasillas &valores, int Decimales, bool redondear)
{
    const double total = double(SumarTerminos(suma, valores));
    valores.asignar(suma.destino, redondear ? Redondear(total, Decimales) : total);
}
