/*
 * Applies the page 6 rules of the 2012 and 2011 layouts to the boxes under fixed keys, plus page 4
 * box 65 and page 5 box 83 for the annual sum. The page is in one of two states. In the annual
 * state 84, 85 and 86 are in use and the territory section is 0. In the split state the territory
 * section holds the result and 84, 85 and 86 are 0. repartir moves into the split state and
 * VolverLiquidacionAnualAnterior moves back. Each exit first tries the way back and splits only
 * when that refuses. The working values in Trabajo carry box 93 and the exempt supplies between
 * exits.
 */
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"

#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"

#include <QString>

namespace {

// The territory section's own box 84, kept apart from the annual "84" on the same page.
const QString Territorio84 = QStringLiteral("Administraciones_SumResultados");

double importe(const ValoresCasillas &Valores, const QString &Casilla)
{
    return Valores.importe(6, Casilla);
}

void poner(ValoresCasillas &Valores, const QString &Casilla, double Valor)
{
    Valores.asignar(6, Casilla, Valor);
}

// The split from the boxes as they stand: the annual result, when there is
// one, becomes the territory section's; the annual boxes are emptied.
void repartir(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC)
{
    // Box 84 moves over only when not 0; once a split holds, the annual 84 is 0 and the territory
    // 84 keeps its earlier value.
    const double anual = importe(Valores, QStringLiteral("84"));
    if (anual != 0)
        poner(Valores, Territorio84, anual);
    const double territorio = importe(Valores, Territorio84);
    // With the territory 84 at 0, box 92 keeps what it held. With 84 = 5000, 87 = 40 and 93 = 300,
    // 92 = 2000 and 94 = 1700.
    if (territorio != 0)
        poner(Valores, QStringLiteral("92"), importe(Valores, QStringLiteral("87")) * territorio / 100.0);
    poner(Valores, QStringLiteral("94"), importe(Valores, QStringLiteral("92")) - ComCuotasEjercicioAnteriorTC);
    // The annual boxes are zeroed last, after 84 has been read.
    for (const char *c : {"86", "84", "85"})
        poner(Valores, QString::fromLatin1(c), 0.0);
}

} // namespace

bool HayRepartoTerritorioAnterior(const ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC)
{
    for (const char *c : {"87", "88", "89", "90", "91"}) {
        if (importe(Valores, QString::fromLatin1(c)) != 0)
            return true;
    }
    return ComCuotasEjercicioAnteriorTC != 0;
}

bool TerritoriosBloqueadosAnterior(const ValoresCasillas &Valores)
{
    return importe(Valores, QStringLiteral("85")) != 0;
}

void RepartirResultadoAnterior(ValoresCasillas &Valores, double Resultados, double ComCuotasEjercicioAnteriorTC)
{
    // Unlike repartir, this overwrites the territory 84 even with 0 and always recomputes 92.
    poner(Valores, Territorio84, Resultados);
    poner(Valores, QStringLiteral("92"), importe(Valores, QStringLiteral("87")) * Resultados / 100.0);
    poner(Valores, QStringLiteral("94"), importe(Valores, QStringLiteral("92")) - ComCuotasEjercicioAnteriorTC);
}

void SalirCompensacionAnterior(ValoresCasillas &Valores)
{
    // 84 = 1000 and 85 = 250 give 86 = 750.
    poner(Valores, QStringLiteral("86"), importe(Valores, QStringLiteral("84")) - importe(Valores, QStringLiteral("85")));
}

bool VolverLiquidacionAnualAnterior(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC,
                                    const ACompensarLibro &ACompensar)
{
    // The ledger is not asked while a split holds.
    if (HayRepartoTerritorioAnterior(Valores, ComCuotasEjercicioAnteriorTC))
        return false;
    poner(Valores, QStringLiteral("85"), ACompensar());
    // The annual 84 is page 4's box 65 plus page 5's box 83.
    const double suma = Valores.importe(4, QStringLiteral("65")) + Valores.importe(5, QStringLiteral("83"));
    poner(Valores, QStringLiteral("84"), suma);
    poner(Valores, QStringLiteral("86"), suma - importe(Valores, QStringLiteral("85")));
    for (const QString &c : {Territorio84, QStringLiteral("92"), QStringLiteral("94")})
        poner(Valores, c, 0.0);
    return true;
}

bool SalirPorcentajeTerritorioAnterior(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC,
                                       const ACompensarLibro &ACompensar)
{
    if (VolverLiquidacionAnualAnterior(Valores, ComCuotasEjercicioAnteriorTC, ACompensar))
        return false;
    repartir(Valores, ComCuotasEjercicioAnteriorTC);
    return true;
}

bool SalirCasilla93Anterior(ValoresCasillas &Valores, ValoresTrabajoModelo390Anterior &Trabajo, double Valor,
                            double Anterior, const ACompensarLibro &ACompensar)
{
    // The working value is updated even when unchanged, before the split test reads it.
    Trabajo.ComCuotasEjercicioAnteriorTC = Valor;
    if (Valor != Anterior) {
        // 94 follows the current 92 before the branch; repartir then recomputes it.
        poner(Valores, QStringLiteral("94"), importe(Valores, QStringLiteral("92")) - Valor);
        if (Valor != 0)
            repartir(Valores, Valor);
        else
            VolverLiquidacionAnualAnterior(Valores, Valor, ACompensar);
    }
    return HayRepartoTerritorioAnterior(Valores, Valor);
}

bool SalirEntregaExentaAnterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                ValoresTrabajoModelo390Anterior &Trabajo, int Tag, double Valor, double Anterior)
{
    // An unchanged value touches neither the working values nor the totals.
    if (Valor == Anterior)
        return false;
    switch (Tag) {
    case 1:
        Trabajo.EntregasIntracomunitariasExentas = Valor;
        break;
    case 2:
        Trabajo.ExportacionesExentasConDrchoDedu = Valor;
        break;
    case 3:
        Trabajo.EntregasBienesInstalacionOtrosEM = Valor;
        break;
    // Any other Tag changes no working value but still reloads the totals.
    default:
        break;
    }
    CargarTotalesPagina6Anterior(Reglas, Valores, Trabajo);
    return true;
}

QChar TeclaImporteAnterior(QChar Tecla)
{
    // "." is the thousands point the box shows ("2.000,00"), typed back as
    // it shows; the amount reading takes it.
    if (Tecla.isDigit() && Tecla.unicode() < 128)
        return Tecla;
    if (Tecla == QLatin1Char(',') || Tecla == QLatin1Char('.') || Tecla == QLatin1Char('\r') || Tecla == QLatin1Char('\b'))
        return Tecla;
    return QChar();
}
