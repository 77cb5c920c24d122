#pragma once

#include <QString>

class CatalogoCasillas;
class ValoresCasillas;

// How a loader writes its boxes: an amount is stored rounded with Redondear
// to the company's decimals, an amount added is rounded before it joins the
// box (the new sum is not rounded again), and a total is the catalogue's
// sum of its box.
class EscrituraCasillas {
public:
    EscrituraCasillas(const CatalogoCasillas &catalogo, int decimales, ValoresCasillas &valores);

    void poner(int pagina, const QString &casilla, long double importe);
    void sumar(int pagina, const QString &casilla, long double importe);
    void total(int pagina, const QString &casilla, bool redondear = true);

private:
    const CatalogoCasillas &m_catalogo;
    int m_decimales;
    ValoresCasillas &m_valores;
};
