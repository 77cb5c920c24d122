/*
 * Adds up the layout's totals, each a destination box with signed terms, over a table of box
 * values. SumarTerminos gives the raw sum, and CalcularSuma stores it with or without rounding.
 * SumarTotalesCambiados re-adds, after an edit, only the totals that add a changed box. It walks
 * the catalogue's sums in order and counts each total it rewrites as changed, so a total of totals
 * listed after its parts is redone in the same pass.
 */
#include "modelo390/engine/TotalesCasillas.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/SumaCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

#include <algorithm>
#include <optional>
#include <set>

long double SumarTerminos(const SumaCasillas &suma, const ValoresCasillas &valores)
{
    long double total = 0.0L;
    for (const SumaCasillas::Termino &t : suma.terminos) {
        const long double v = valores.importe(t.casilla);
        // A negative signo subtracts the term; zero or positive adds it.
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
    // The sum is built in long double and narrowed to double once, before any rounding.
    const double total = double(SumarTerminos(suma, valores));
    valores.asignar(suma.destino, redondear ? Redondear(total, Decimales) : total);
}

namespace {

// The amount of a box, none for a text that is no amount (the 2011 record
// keeps its amounts as texts).
std::optional<double> leido(const ValoresCasillas &Valores, const ClaveCasilla &Clave)
{
    try {
        return Valores.importe(Clave);
    } catch (const ErrorModelo390 &) {
        return std::nullopt;
    }
}

} // namespace

bool SumarTotalesCambiados(const CatalogoCasillas &Catalogo, const ValoresCasillas &Antes, ValoresCasillas &Valores,
                           int Decimales, const std::function<bool(const SumaCasillas &)> &Sumada,
                           const ClaveCasilla &Tecleada)
{
    std::set<ClaveCasilla> cambiadas;
    // Remembers boxes found changed in cambiadas; a box found unchanged is not remembered and is
    // compared again when it is asked about later.
    const auto cambiada = [&](const ClaveCasilla &Clave) {
        if (cambiadas.count(Clave))
            return true;
        const std::optional<double> antes = leido(Antes, Clave);
        const std::optional<double> ahora = leido(Valores, Clave);
        // Amounts that show alike are alike: a text and the number it reads
        // as, or a residue below the cent.
        if (antes && ahora
                ? *antes == *ahora || Redondear(*antes, Decimales) == Redondear(*ahora, Decimales)
                : Antes.valor(Clave) == Valores.valor(Clave))
            return false;
        cambiadas.insert(Clave);
        return true;
    };
    bool escrito = false;
    for (const SumaCasillas &suma : Catalogo.sumas()) {
        // The box just typed into is never rewritten, even when it is a total whose terms changed.
        if (!Sumada(suma) || suma.destino == Tecleada)
            continue;
        if (std::none_of(suma.terminos.begin(), suma.terminos.end(),
                         [&](const SumaCasillas::Termino &t) { return cambiada(t.casilla); }))
            continue;
        const double total = Redondear(double(SumarTerminos(suma, Valores)), Decimales);
        const std::optional<double> tiene = leido(Valores, suma.destino);
        // A total already holding the rounded sum is not written or marked changed. Terms 10.004
        // and 5 with Decimales 2 give 15.00, so a box holding 15 is left alone, and totals above
        // it are not redone on its account.
        if (tiene && *tiene == total)
            continue;
        Valores.asignar(suma.destino, total);
        // Marks the rewritten total so that a later total adding it counts as changed.
        cambiadas.insert(suma.destino);
        escrito = true;
    }
    return escrito;
}
