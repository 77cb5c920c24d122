#include "modelo390/engine/EscrituraCasillas.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

EscrituraCasillas::EscrituraCasillas(const CatalogoCasillas &catalogo, int decimales, ValoresCasillas &valores)
    : m_catalogo(catalogo), m_decimales(decimales), m_valores(valores)
{
}

void EscrituraCasillas::poner(int pagina, const char *casilla, long double importe)
{
    m_valores.asignar(pagina, QString::fromLatin1(casilla), Redondear(double(importe), m_decimales));
}

void EscrituraCasillas::sumar(int pagina, const char *casilla, long double importe)
{
    const QString numero = QString::fromLatin1(casilla);
    m_valores.asignar(pagina, numero, m_valores.importe(pagina, numero) + Redondear(double(importe), m_decimales));
}

void EscrituraCasillas::total(int pagina, const char *casilla, bool redondear)
{
    CalcularSuma(m_catalogo.suma({pagina, QString::fromLatin1(casilla)}), m_valores, m_decimales, redondear);
}
