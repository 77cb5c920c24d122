#pragma once

#include <QString>

#include <tuple>

// A box of the form: its page and its number as the form prints it ("01",
// "545"). Page-1 fields, which have names rather than numbers, use the name
// part of their column ("1_NIF").
struct ClaveCasilla {
    int pagina = 0;
    QString casilla;

    friend bool operator==(const ClaveCasilla &a, const ClaveCasilla &b)
    {
        return a.pagina == b.pagina && a.casilla == b.casilla;
    }
    friend bool operator<(const ClaveCasilla &a, const ClaveCasilla &b)
    {
        return std::tie(a.pagina, a.casilla) < std::tie(b.pagina, b.casilla);
    }
};
