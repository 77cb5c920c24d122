/*
 * Writes loader amounts into a ValoresCasillas, narrowing each long double to double and rounding
 * it with Redondear to the company's decimals, and fills totals from the catalogue's sums through
 * CalcularSuma.
 */
#include "modelo390/engine/EscrituraCasillas.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

EscrituraCasillas::EscrituraCasillas(const CatalogoCasillas &catalogo, int decimales, ValoresCasillas &valores)
    : m_catalogo(catalogo), m_decimales(decimales), m_valores(valores)
{
}

void EscrituraCasillas::poner(int pagina, const QString &casilla, long double importe)
{
    m_valores.asignar(pagina, casilla, Redondear(double(importe), m_decimales));
}

void EscrituraCasillas::sumar(int pagina, const QString &casilla, long double importe)
{
    // Only the added amount is rounded: with 2 decimals, a box at 10.00 plus 1.234 becomes 11.23.
    m_valores.asignar(pagina, casilla, m_valores.importe(pagina, casilla) + Redondear(double(importe), m_decimales));
}

void EscrituraCasillas::total(int pagina, const QString &casilla, bool redondear)
{
    // Whether the sum is rounded is passed straight to CalcularSuma.
    CalcularSuma(m_catalogo.suma({pagina, casilla}), m_valores, m_decimales, redondear);
}
