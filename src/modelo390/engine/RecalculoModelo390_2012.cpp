#include "modelo390/engine/RecalculoModelo390_2012.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/ReglaCuota.h"
#include "modelo390/engine/RepartoTerritorioModelo390_2012.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

#include <algorithm>
#include <array>

namespace {

// The deductible sections of pages 3 and 4: their base and quota totals.
struct Seccion {
    int pagina;
    const char *totalBase;
    const char *totalCuota;
};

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

void sumar(ValoresCasillas &Valores, int Pagina, const char *Casilla, int Decimales)
{
    const SumaCasillas &s = CatalogoModelo390_2012().suma(clave(Pagina, Casilla));
    CalcularSuma(s, Valores, Decimales, s.redondeada);
}

const Seccion *seccionDe(const ClaveCasilla &Base)
{
    for (const Seccion &s : secciones) {
        const SumaCasillas &total = CatalogoModelo390_2012().suma(clave(s.pagina, s.totalBase));
        if (std::any_of(total.terminos.begin(), total.terminos.end(),
                        [&](const SumaCasillas::Termino &t) { return t.casilla == Base; }))
            return &s;
    }
    return nullptr;
}

void liquidacion(ValoresCasillas &Valores, const ValoresTrabajoModelo390_2012 &Trabajo)
{
    const double resultados = Valores.importe(4, QStringLiteral("65")) + Valores.importe(5, QStringLiteral("83"));
    if (HayRepartoTerritorio2012(Valores, Trabajo.ComCuotasEjercicioAnteriorTC)) {
        RepartirResultado2012(Valores, resultados, Trabajo.ComCuotasEjercicioAnteriorTC);
    } else {
        Valores.asignar(6, QStringLiteral("84"), resultados);
        Valores.asignar(6, QStringLiteral("86"), resultados - Valores.importe(6, QStringLiteral("85")));
    }
    const double resultado = Valores.importe(6, QStringLiteral("86"));
    Valores.asignar(6, QStringLiteral("97"), resultado < 0 ? -resultado : 0.0);
    Valores.asignar(6, QStringLiteral("98"), resultado < 0 ? 0.0 : resultado);
}

bool recalculada(const QString &Campo)
{
    static const QStringList otras = {
        QStringLiteral("SumDeducciones"),
        QStringLiteral("RegularizInversiones"),
        QStringLiteral("RegularizPorcProrrata"),
        QStringLiteral("ResRegimenSimplificado"),
        QStringLiteral("CompCuotasEjercicioAnterior"),
        QStringLiteral("ResRegGeneral"),
    };
    return Campo.startsWith(QLatin1String("Tipo")) || Campo.startsWith(QLatin1String("Total"))
           || otras.contains(Campo);
}

bool vacia(const QVariant &Valor)
{
    if (Valor.isNull())
        return false; // already empty
    if (Valor.typeId() == QMetaType::QString)
        return Valor.toString().isEmpty() || Valor.toString() == QLatin1String("0");
    return Valor.toDouble() == 0;
}

} // namespace

void RecalcularCasillaModelo390_2012(ValoresCasillas &Valores, const ClaveCasilla &Casilla,
                                     const ValoresTrabajoModelo390_2012 &Trabajo, int Decimales)
{
    RecalcularCuota(CatalogoModelo390_2012(), Valores, Casilla, Decimales);
    if (const Seccion *s = seccionDe(Casilla)) {
        sumar(Valores, s->pagina, s->totalBase, Decimales);
        sumar(Valores, s->pagina, s->totalCuota, Decimales);
    } else {
        for (const char *total : {"33", "34", "47"})
            sumar(Valores, 2, total, Decimales);
    }
    sumar(Valores, 4, "64", Decimales);
    sumar(Valores, 4, "65", Decimales);
    liquidacion(Valores, Trabajo);
    sumar(Valores, 6, "99", Decimales);
    VaciarCerosModelo390_2012(Valores);
}

void CargarTotalesPagina6_2012(ValoresCasillas &Valores, const ValoresTrabajoModelo390_2012 &Trabajo)
{
    const SumaCasillas &volumen = CatalogoModelo390_2012().suma(clave(6, "108"));
    long double total = 0.0L;
    for (const SumaCasillas::Termino &t : volumen.terminos) {
        long double v = Valores.importe(t.casilla);
        if (t.casilla == clave(6, "103"))
            v = Trabajo.EntregasIntracomunitariasExentas;
        else if (t.casilla == clave(6, "104"))
            v = Trabajo.ExportacionesExentasConDrchoDedu;
        else if (t.casilla == clave(6, "112"))
            v = Trabajo.EntregasBienesInstalacionOtrosEM;
        total += t.signo < 0 ? -v : v;
    }
    Valores.asignar(volumen.destino, double(total));
}

void VaciarCerosModelo390_2012(ValoresCasillas &Valores)
{
    for (const Casilla &c : CatalogoModelo390_2012().casillas()) {
        if (recalculada(c.columna) && Valores.contiene(c.clave) && vacia(Valores.valor(c.clave)))
            Valores.asignar(c.clave, QVariant());
    }
}
