/*
 * Runs the rules of a return's boxes as the user moves through them. Entrar records the box and
 * its value. Salir first checks the typed amount against the box's limits, then dispatches on the
 * role that Rol derives from the catalogue's flags and the settlement's box numbers. While the
 * page is edited it then re-adds the totals the exit touched and the settlement, and finally
 * checks every box the exit changed. The entered value, box 93's last value and the exempt
 * supplies carry over between calls; DeclaracionAbierta and Pagina6Cargada also set the last
 * three. Salir compares with whatever the last Entrar recorded, whichever box that was.
 */
#include "modelo390/engine/EdicionModelo390.h"

#include "modelo390/engine/CalcularTotales.h"
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/ComprobacionTotales.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/ReglaCuota.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <algorithm>
#include <optional>

namespace {

// An invalid QVariant and a null one both count as empty, so a box never filled and a box emptied
// by the user read alike.
bool nulo(const QVariant &Valor)
{
    return !Valor.isValid() || Valor.isNull();
}

double importe(const QVariant &Valor)
{
    return nulo(Valor) ? 0.0 : Valor.toDouble();
}

} // namespace

EdicionModelo390::EdicionModelo390(const DisenoModelo390 &Diseno, int Decimales, LeerACompensar ACompensar)
    : m_diseno(Diseno), m_decimales(Decimales), m_aCompensar(std::move(ACompensar))
{
}

// The first flag that matches wins: a box flagged both base and quota is a base. Only page-6 boxes
// are told apart further, by key against the settlement's box numbers. A number the layout leaves
// empty never matches, and a page-6 box that matches none is a volume box.
RolCasilla EdicionModelo390::Rol(const ClaveCasilla &Clave) const
{
    const Casilla *c = m_diseno.catalogo.buscar(Clave);
    if (!c)
        return RolCasilla::Ninguno;
    if (c->reglas & ReglaBase)
        return RolCasilla::Base;
    if (c->reglas & ReglaCuota)
        return RolCasilla::Cuota;
    if (!(c->reglas & ReglaPagina6))
        return RolCasilla::Ninguno;
    const CasillasLiquidacion &l = m_diseno.liquidacion;
    const auto es = [&](const QString &Numero) { return !Numero.isEmpty() && Clave == l.clave(Numero); };
    if (std::any_of(l.porcentajes.begin(), l.porcentajes.end(), es))
        return RolCasilla::Porcentaje;
    if (es(l.compensacion))
        return RolCasilla::Compensacion;
    if (es(l.compensacionTerritorioComun))
        return RolCasilla::CuotasTerritorioComun;
    if (es(l.entregasIntracomunitarias) || es(l.exportaciones))
        return RolCasilla::EntregaExenta;
    return RolCasilla::Volumen;
}

void EdicionModelo390::Entrar(const ClaveCasilla &Clave, const QVariant &Valor)
{
    m_entrada = Clave;
    m_valorEntrada = Valor;
    // Even a box with no role replaces m_entrada. Every role but the quota overwrites
    // m_baseAnterior, so the quota rule alone compares with the quota's own entry value.
    switch (Rol(Clave)) {
    case RolCasilla::Ninguno:
        return;
    case RolCasilla::Cuota:
        m_cuotaAnterior = importe(Valor);
        return;
    default:
        m_baseAnterior = importe(Valor);
        return;
    }
}

AspectoCasillas EdicionModelo390::Salir(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion)
{
    // These snapshots hold the values and the three amounts an exit here can change. The catch
    // block puts all of them back, so an exception at any step leaves things as they were before
    // Salir.
    const ValoresCasillas inicio = Valores;
    const double comCuotas = m_comCuotasEjercicioAnteriorTC;
    const double entregas = m_entregasIntracomunitariasExentas;
    const double exportaciones = m_exportacionesExentasConDrchoDedu;
    try {
        AspectoCasillas aspecto;
        {
            const DecimalesRetenidos retenidos(Valores, m_diseno.catalogo, m_decimales);
            // This is Valores with the box left given back its entry value, but only when that box
            // was the one entered. Comparing it with Valores lets SumarTotalesCambiados see every
            // box the exit changed, the left box included.
            ValoresCasillas alEntrar = Valores;
            if (m_entrada == Clave)
                alEntrar.asignar(Clave, m_valorEntrada);
            aspecto = salirRegla(Clave, Valores, EnEdicion);
            // Whatever the box's own rule, the totals follow every box they
            // add, and the settlement follows them.
            if (EnEdicion
                && SumarTotalesCambiados(
                    m_diseno.catalogo, alEntrar, Valores, m_decimales,
                    [this](const SumaCasillas &s) { return TotalComprobadoModelo390(m_diseno, s); }, Clave))
                ::CalcularResultadosLiquidacion(m_diseno, Valores, m_decimales, m_aCompensar(),
                                                m_comCuotasEjercicioAnteriorTC);
        }
        // This runs after every rule, so a box computed past its limit rejects the whole exit
        // through the catch below.
        comprobarCalculadas(Clave, inicio, Valores);
        return aspecto;
    } catch (...) {
        // No box keeps a figure of a recalculation that was not finished.
        Valores = inicio;
        // The box left goes back to the value it was entered with, or to NULL when the box entered
        // was another one.
        Valores.asignar(Clave, m_entrada == Clave ? m_valorEntrada : QVariant());
        m_comCuotasEjercicioAnteriorTC = comCuotas;
        m_entregasIntracomunitariasExentas = entregas;
        m_exportacionesExentasConDrchoDedu = exportaciones;
        throw;
    }
}

// The box left is skipped because comprobarLimite already judged it. Boxes without amounts, boxes
// absent from Valores and unchanged boxes are skipped too. The first remaining box in catalogue
// order that is outside its limit throws.
void EdicionModelo390::comprobarCalculadas(const ClaveCasilla &Clave, const ValoresCasillas &Inicio,
                                           const ValoresCasillas &Valores) const
{
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        if (c.clave == Clave || !LlevaImporte(c.tipo) || !Valores.contiene(c.clave)
            || Inicio.valor(c.clave) == Valores.valor(c.clave))
            continue;
        const double total = Valores.importe(c.clave);
        const LimiteImporte limite = LimiteCasilla(m_diseno, c.clave);
        if (!limite.admite(total))
            throw RechazoModelo390(MensajeLimiteCalculada(Clave, c.clave, total, limite).toStdString());
    }
}

AspectoCasillas EdicionModelo390::salirRegla(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion)
{
    // The limit check comes first, so a refused amount runs no rule; it also puts the box back
    // before throwing.
    comprobarLimite(Clave, Valores);
    switch (Rol(Clave)) {
    case RolCasilla::Ninguno:
        return {};
    case RolCasilla::Base:
        salirBase(Clave, Valores, EnEdicion);
        return {};
    case RolCasilla::Cuota:
        // The quota rule does not ask whether the page is being edited.
        if (Valores.importe(Clave) != m_cuotaAnterior)
            CalcularTotales(Valores);
        return {};
    case RolCasilla::Porcentaje:
        return salirPorcentaje(Clave, Valores, EnEdicion);
    case RolCasilla::Compensacion:
        return salirCompensacion(Clave, Valores, EnEdicion);
    case RolCasilla::CuotasTerritorioComun:
        return salirCasilla93(Clave, Valores);
    case RolCasilla::Volumen:
        // Emptying a box changes it too: the volume total always sums what
        // the boxes hold.
        if (Valores.importe(Clave) != m_baseAnterior)
            CargarTotalesPagina6(m_diseno, Valores);
        return {};
    case RolCasilla::EntregaExenta:
        salirEntregaExenta(Clave, Valores);
        return {};
    }
    return {};
}

void EdicionModelo390::CalcularTotales(ValoresCasillas &Valores)
{
    const DecimalesRetenidos retenidos(Valores, m_diseno.catalogo, m_decimales);
    // The compensation is read through the callback before the totals run.
    const double aCompensar = m_aCompensar();
    ::CalcularTotales(m_diseno, Valores, m_decimales, aCompensar, m_comCuotasEjercicioAnteriorTC);
}

void EdicionModelo390::NuevaLiquidacion()
{
    m_comCuotasEjercicioAnteriorTC = 0;
}

AspectoCasillas EdicionModelo390::Pagina6Cargada(const ValoresCasillas &Valores, const ResultadoPagina6 &Resultado)
{
    m_entregasIntracomunitariasExentas = Resultado.EntregasIntracomunitariasExentas;
    m_exportacionesExentasConDrchoDedu = Resultado.ExportacionesExentasConDrchoDedu;
    m_entregasBienesInstalacionOtrosEM = Resultado.EntregasBienesInstalacionOtrosEM;
    return estadosPagina6(Valores, Resultado.CriterioCaja);
}

AspectoCasillas EdicionModelo390::DeclaracionAbierta(const ValoresCasillas &Valores, bool CriterioCaja)
{
    const CasillasLiquidacion &l = m_diseno.liquidacion;
    const auto guardado = [&](const QString &Numero) {
        return Numero.isEmpty() ? 0.0 : Valores.importe(l.clave(Numero));
    };
    m_entregasIntracomunitariasExentas = guardado(l.entregasIntracomunitarias);
    m_exportacionesExentasConDrchoDedu = guardado(l.exportaciones);
    m_entregasBienesInstalacionOtrosEM = guardado(l.entregasInstalacion);
    return estadosPagina6(Valores, CriterioCaja);
}

void EdicionModelo390::comprobarLimite(const ClaveCasilla &Clave, ValoresCasillas &Valores) const
{
    const Casilla *c = m_diseno.catalogo.buscar(Clave);
    // Empty boxes and boxes without an amount are not checked.
    if (!c || !LlevaImporte(c->tipo) || nulo(Valores.valor(Clave)))
        return;
    const double importe = Valores.importe(Clave);
    const LimiteImporte limite = LimiteCasilla(m_diseno, Clave);
    std::optional<QString> rechazo;
    if (!limite.admite(importe))
        rechazo = MensajeLimite(Clave, importe, limite);
    else if (Rol(Clave) == RolCasilla::Porcentaje && (!(m_entrada == Clave) || importe != ::importe(m_valorEntrada)))
        // The territories share the settlement: together no more than 100
        // (told when a box changes, the confirmation tells a stored excess).
        rechazo = RechazoSumaTerritorios(
            m_diseno, [&](const ClaveCasilla &c) { return Valores.importe(c); }, Clave);
    if (!rechazo)
        return;
    // The box takes back its entry value before the throw, or NULL if it was not the box entered.
    Valores.asignar(Clave, m_entrada == Clave ? m_valorEntrada : QVariant());
    throw RechazoModelo390(rechazo->toStdString());
}

bool EdicionModelo390::cambiada(const QVariant &Valor, bool EnEdicion) const
{
    // A box counts as changed only while its page is edited. A NULL box always counts, even one
    // entered as NULL, because Entrar reads that as 0 but this test never compares it. Otherwise
    // the value must differ: entered 5 and left 5 is unchanged.
    return EnEdicion && (nulo(Valor) || Valor.toDouble() != m_baseAnterior);
}

void EdicionModelo390::bloqueoPorCasilla93(const ValoresCasillas &Valores, AspectoCasillas &Aspecto) const
{
    const CasillasLiquidacion &l = m_diseno.liquidacion;
    // Every percentage box and box 93 get the same availability: they are open unless
    // PorcentajesBloqueados answers true.
    const bool bloqueados = PorcentajesBloqueados(m_diseno, Valores);
    for (const QString &p : l.porcentajes)
        Aspecto.disponibles.emplace_back(l.clave(p), !bloqueados);
    Aspecto.disponibles.emplace_back(l.clave(l.compensacionTerritorioComun), !bloqueados);
}

void EdicionModelo390::compensacionDisponible(bool Disponible, AspectoCasillas &Aspecto) const
{
    const CasillasLiquidacion &l = m_diseno.liquidacion;
    Aspecto.disponibles.emplace_back(l.clave(l.compensacion), Disponible);
}

AspectoCasillas EdicionModelo390::estadosPagina6(const ValoresCasillas &Valores, bool CriterioCaja)
{
    // The split follows the boxes as stored, as the filing file reads them:
    // box 93 is the memory of the last value typed into it.
    const CasillasLiquidacion &l = m_diseno.liquidacion;
    // Box 93's stored value replaces the remembered one, and the compensation box opens only while
    // there is no split by territory. The cash-criterion box opens only under that regime. The
    // non-subject box turns red when it is negative. Boxes the layout leaves unnumbered get no
    // state.
    m_comCuotasEjercicioAnteriorTC = Valores.importe(l.clave(l.compensacionTerritorioComun));
    AspectoCasillas aspecto;
    bloqueoPorCasilla93(Valores, aspecto);
    compensacionDisponible(!HayRepartoTerritorio(m_diseno, Valores, m_comCuotasEjercicioAnteriorTC), aspecto);
    if (!l.criterioCaja.isEmpty())
        aspecto.disponibles.emplace_back(l.clave(l.criterioCaja), CriterioCaja);
    if (!l.noSujetas.isEmpty())
        aspecto.enRojo.emplace_back(l.clave(l.noSujetas), Valores.importe(l.clave(l.noSujetas)) < 0);
    return aspecto;
}

void EdicionModelo390::salirBase(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion)
{
    // When the base changed, its own quota is recomputed first and then the totals and settlement
    // are recomputed from it.
    if (!cambiada(Valores.valor(Clave), EnEdicion))
        return;
    const double aCompensar = m_aCompensar();
    RecalcularCuota(m_diseno.catalogo, Valores, Clave, m_decimales);
    ::CalcularTotales(m_diseno, Valores, m_decimales, aCompensar, m_comCuotasEjercicioAnteriorTC);
}

AspectoCasillas EdicionModelo390::salirPorcentaje(const ClaveCasilla &Clave, ValoresCasillas &Valores,
                                                  bool EnEdicion)
{
    if (!cambiada(Valores.valor(Clave), EnEdicion))
        return {};
    const double aCompensar = m_aCompensar();
    const bool reparto =
        SalirPorcentajeTerritorio(m_diseno, Valores, m_comCuotasEjercicioAnteriorTC, aCompensar, m_decimales);
    AspectoCasillas aspecto;
    // With a split, only the compensation box closes and the percentages keep their state. Without
    // one, the percentages and box 93 also get theirs.
    if (!reparto)
        bloqueoPorCasilla93(Valores, aspecto);
    compensacionDisponible(!reparto, aspecto);
    return aspecto;
}

AspectoCasillas EdicionModelo390::salirCompensacion(const ClaveCasilla &Clave, ValoresCasillas &Valores,
                                                    bool EnEdicion)
{
    if (!cambiada(Valores.valor(Clave), EnEdicion))
        return {};
    // Box 93's remembered value goes to the compensation rule; afterwards the percentages and box
    // 93 get their states again.
    SalirCompensacion(m_diseno, Valores, m_comCuotasEjercicioAnteriorTC);
    AspectoCasillas aspecto;
    bloqueoPorCasilla93(Valores, aspecto);
    return aspecto;
}

AspectoCasillas EdicionModelo390::salirCasilla93(const ClaveCasilla &Clave, ValoresCasillas &Valores)
{
    // An emptied box runs nothing: the last value typed is kept.
    const QVariant texto = Valores.valor(Clave);
    if (nulo(texto))
        return {};
    // The rule runs even when the value is unchanged, with the typed value and the one entered.
    // For example, entered 0 and left 150 runs it with 150 and 0, and the states then follow
    // HayRepartoTerritorio. When the two are equal, the states are left alone.
    const double valor = texto.toDouble();
    const double anterior = m_baseAnterior;
    const double aCompensar = m_aCompensar();
    SalirCuotasEjercicioAnterior(m_diseno, Valores, m_comCuotasEjercicioAnteriorTC, valor, anterior, aCompensar,
                                 m_decimales);
    if (valor == anterior)
        return {};
    const bool reparto = HayRepartoTerritorio(m_diseno, Valores, m_comCuotasEjercicioAnteriorTC);
    AspectoCasillas aspecto;
    if (!reparto)
        bloqueoPorCasilla93(Valores, aspecto);
    compensacionDisponible(!reparto, aspecto);
    return aspecto;
}

void EdicionModelo390::salirEntregaExenta(const ClaveCasilla &Clave, ValoresCasillas &Valores)
{
    const double valor = Valores.importe(Clave);
    // An empty box reads as 0, so emptying a box entered at 0 does nothing.
    if (valor == m_baseAnterior)
        return;
    const CasillasLiquidacion &l = m_diseno.liquidacion;
    // Rol gives this role only to the intra-community and export boxes, so any key other than the
    // first belongs to exports.
    if (Clave == l.clave(l.entregasIntracomunitarias))
        m_entregasIntracomunitariasExentas = valor;
    else
        m_exportacionesExentasConDrchoDedu = valor;
    CargarTotalesPagina6(m_diseno, Valores);
}
