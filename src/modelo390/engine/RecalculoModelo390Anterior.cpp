/*
 * Recomputes the totals and the settlement of the earlier returns' boxes after a box changes or
 * the return is loaded. Each entry point holds the company's decimals for its whole run through a
 * DecimalesRetenidos and recomputes the totals the changed box feeds. It then ends in resultados,
 * which sums 64 and 65, settles 84 to 98, sums 99 when the rules ask for it and empties the
 * recalculated boxes left at zero. The catalogue in the rules gives every total's terms, and the
 * table of sections tells which totals a deductible base feeds.
 */
#include "modelo390/engine/RecalculoModelo390Anterior.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ReglaCuota.h"
#include "modelo390/engine/ReglasModelo390Anterior.h"
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"

#include <algorithm>
#include <array>

namespace {

// The deductible sections of pages 3 and 4: their base and quota totals.
struct Seccion {
    int pagina;
    const char *totalBase;
    const char *totalCuota;
};

// seccionDe finds a base box's section through each base total's terms.
constexpr std::array<Seccion, 9> secciones = {{
    {3, "48", "49"},
    {3, "512", "513"},
    {3, "50", "51"},
    {3, "520", "521"},
    {3, "52", "53"},
    {3, "54", "55"},
    {4, "56", "57"},
    {4, "58", "59"},
    {4, "597", "598"},
}};

ClaveCasilla clave(int Pagina, const char *Casilla)
{
    return {Pagina, QString::fromLatin1(Casilla)};
}

// Every total is held to the company's decimals: summed cents carry the
// residue of binary arithmetic (17963,73 - 17788,63 is 175,100000000002),
// which the box would not show and the stored return could not keep.
void sumar(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores, int Pagina, const char *Casilla,
           int Decimales)
{
    CalcularSuma(Reglas.catalogo.suma(clave(Pagina, Casilla)), Valores, Decimales, true);
}

// Returns the first section whose base total has the box among its terms, or null when none has
// it.
const Seccion *seccionDe(const ReglasModelo390Anterior &Reglas, const ClaveCasilla &Base)
{
    for (const Seccion &s : secciones) {
        const SumaCasillas &total = Reglas.catalogo.suma(clave(s.pagina, s.totalBase));
        if (std::any_of(total.terminos.begin(), total.terminos.end(),
                        [&](const SumaCasillas::Termino &t) { return t.casilla == Base; }))
            return &s;
    }
    return nullptr;
}

void liquidacion(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                 const ValoresTrabajoModelo390Anterior &Trabajo)
{
    // The results of pages 4 and 5 together are what is settled.
    const double resultados = Valores.importe(4, QStringLiteral("65")) + Valores.importe(5, QStringLiteral("83"));
    // With a territorial split, the split sets 84 and 86; otherwise 84 takes the sum and 86 is 84
    // less 85.
    if (HayRepartoTerritorioAnterior(Valores, Trabajo.ComCuotasEjercicioAnteriorTC)) {
        RepartirResultadoAnterior(Valores, resultados, Trabajo.ComCuotasEjercicioAnteriorTC);
    } else {
        Valores.asignar(6, QStringLiteral("84"), resultados);
        Valores.asignar(6, QStringLiteral("86"), resultados - Valores.importe(6, QStringLiteral("85")));
    }
    const double resultado = Valores.importe(6, QStringLiteral("86"));
    const ClaveCasilla aCompensar = clave(6, "97");
    const ClaveCasilla aDevolver = clave(6, "98");
    // Zeroing both first leaves a value only in the box chosen below; without this rule the other
    // box keeps whatever it held.
    if (Reglas.anula97y98) {
        Valores.asignar(aCompensar, 0.0);
        Valores.asignar(aDevolver, 0.0);
    }
    // Example: 86 = -150 puts 150 in 97, and a result of 0 goes to 98.
    if (resultado < 0)
        Valores.asignar(aCompensar, -resultado);
    else
        Valores.asignar(aDevolver, resultado);
}

bool recalculada(const QString &Campo)
{
    static const QStringList otras = {
        QStringLiteral("SumDeducciones"),
        QStringLiteral("RectifDeducciones"),
        QStringLiteral("RegularizInversiones"),
        QStringLiteral("RegularizPorcProrrata"),
        QStringLiteral("ResRegimenSimplificado"),
        QStringLiteral("CompCuotasEjercicioAnterior"),
        QStringLiteral("ResRegGeneral"),
    };
    // These are the fields whose boxes this code recomputes: every Tipo and Total field and the
    // seven above. Only they are emptied at zero.
    return Campo.startsWith(QLatin1String("Tipo")) || Campo.startsWith(QLatin1String("Total"))
           || otras.contains(Campo);
}

// After a section's totals: 64, 65, the settlement, 99 where the layout
// keeps it, then the zero recalculated boxes emptied.
void resultados(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales)
{
    sumar(Reglas, Valores, 4, "64", Decimales);
    sumar(Reglas, Valores, 4, "65", Decimales);
    liquidacion(Reglas, Valores, Trabajo);
    if (Reglas.recalcula99)
        sumar(Reglas, Valores, 6, "99", Decimales);
    VaciarCerosModelo390Anterior(Reglas, Valores);
}

bool vacia(const QVariant &Valor)
{
    if (Valor.isNull())
        return false; // already empty
    // A text is empty only when it is empty or exactly "0"; any other value counts by its number
    // being zero.
    if (Valor.typeId() == QMetaType::QString)
        return Valor.toString().isEmpty() || Valor.toString() == QLatin1String("0");
    return Valor.toDouble() == 0;
}

} // namespace

bool RecalculaAlSalir(const Casilla &Caja)
{
    // Boxes of pages 2 to 4 that carry a base or quota rule need the recalculation when they are
    // left.
    return Caja.clave.pagina >= 2 && Caja.clave.pagina <= 4 && (Caja.reglas & (ReglaBase | ReglaCuota));
}

void RecalcularCasillaModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                        const ClaveCasilla &Casilla, const ValoresTrabajoModelo390Anterior &Trabajo,
                                        int Decimales)
{
    // Held for the whole recalculation, so every step below runs under the same decimals.
    const DecimalesRetenidos retenidos(Valores, Reglas.catalogo, Decimales);
    RecalcularCuota(Reglas.catalogo, Valores, Casilla, Decimales);
    // A base of a deductible section recomputes that section's two totals; any other box
    // recomputes page 2's totals 33, 34 and 47.
    if (const Seccion *s = seccionDe(Reglas, Casilla)) {
        sumar(Reglas, Valores, s->pagina, s->totalBase, Decimales);
        sumar(Reglas, Valores, s->pagina, s->totalCuota, Decimales);
    } else {
        for (const char *total : {"33", "34", "47"})
            sumar(Reglas, Valores, 2, total, Decimales);
    }
    resultados(Reglas, Valores, Trabajo, Decimales);
}

void SumarDeduccionesModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                       const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales)
{
    const DecimalesRetenidos retenidos(Valores, Reglas.catalogo, Decimales);
    // All nine sections are summed, then the results once.
    for (const Seccion &s : secciones) {
        sumar(Reglas, Valores, s.pagina, s.totalBase, Decimales);
        sumar(Reglas, Valores, s.pagina, s.totalCuota, Decimales);
    }
    resultados(Reglas, Valores, Trabajo, Decimales);
}

void RecalcularResultadosModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                           const ValoresTrabajoModelo390Anterior &Trabajo, int Decimales)
{
    const DecimalesRetenidos retenidos(Valores, Reglas.catalogo, Decimales);
    resultados(Reglas, Valores, Trabajo, Decimales);
}

void CargarTotalesPagina6Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                  const ValoresTrabajoModelo390Anterior &Trabajo)
{
    // Box 108 is summed here by hand rather than through sumar: three of its terms come from the
    // working values instead of their boxes, and no decimals are held.
    const SumaCasillas &volumen = Reglas.catalogo.suma(clave(6, "108"));
    long double total = 0.0L;
    for (const SumaCasillas::Termino &t : volumen.terminos) {
        long double v = Valores.importe(t.casilla);
        if (t.casilla == clave(6, "103"))
            v = Trabajo.EntregasIntracomunitariasExentas;
        else if (t.casilla == clave(6, "104"))
            v = Trabajo.ExportacionesExentasConDrchoDedu;
        else if (t.casilla == clave(6, "112"))
            v = Trabajo.EntregasBienesInstalacionOtrosEM;
        // A term with a negative sign is subtracted.
        total += t.signo < 0 ? -v : v;
    }
    Valores.asignar(volumen.destino, double(total));
}

void VaciarCerosModelo390Anterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores)
{
    for (const Casilla &c : Reglas.catalogo.casillas()) {
        // Only a recalculated box that is present in the values and zero is set to NULL; a NULL
        // box is left as it is.
        if (recalculada(c.columna) && Valores.contiene(c.clave) && vacia(Valores.valor(c.clave)))
            Valores.asignar(c.clave, QVariant());
    }
}
