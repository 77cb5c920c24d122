#pragma once

#include "modelo390/engine/AspectoCasillas.h"
#include "modelo390/engine/RolCasilla.h"

#include <QVariant>

#include <functional>

class ValoresCasillas;
struct ClaveCasilla;
struct DisenoModelo390;
struct ResultadoPagina6;

// The editing of a return's boxes, without widgets: the rules that run when
// the user enters and leaves a box, and what they remember between events
// (the value a box was entered with, the last value typed into box 93, the
// exempt supplies 103, 104 and 112). The window tells it what happened and
// applies what it answers: the boxes' new values, written into the
// ValoresCasillas it passes, and which boxes open, close or turn red.
//
// The boxes and their rules are the layout's (DisenoModelo390: the
// catalogue's rule flags and rates, the settlement boxes); the
// recomputations are those of ReglaCuota, CalcularTotales and
// RepartoTerritorio. Every amount they compute is held to the company's
// decimals as it is written (box 92 too), and every box they change is
// checked before the exit ends: a refusal or a failure midway leaves the
// values as they were.
class EdicionModelo390 {
public:
    // The compensation of the earliest stored period return, read when a
    // rule needs it (CuotasACompensarPrimerPeriodo).
    using LeerACompensar = std::function<double()>;

    EdicionModelo390(const DisenoModelo390 &Diseno, int Decimales, LeerACompensar ACompensar);

    RolCasilla Rol(const ClaveCasilla &Clave) const;

    // The user enters a box holding Valor (NULL reads as 0).
    void Entrar(const ClaveCasilla &Clave, const QVariant &Valor);

    // The user leaves a box. Valores holds the return's boxes as stored,
    // the box left already with what was typed into it (an empty box is
    // NULL); EnEdicion tells whether the box's page is being edited or
    // inserted. A base, percentage or compensation box counts as changed
    // only then, and when it differs from the value it was entered with (a
    // NULL box always differs). An amount the box cannot hold (its column or
    // its fields of the filing file, LimiteCasilla), or a territory
    // percentage that takes the five past 100 together, runs no rule: the
    // box takes back the value it was entered with, and ErrorModelo390 says
    // which box and what it admits. So does a box the rules computed from
    // it that its column or its fields cannot hold, naming both; the other
    // boxes keep what they held. Whatever the box's own rule, while its page
    // is being edited every total the confirmation checks that adds a box
    // the exit changed, or a total so re-added, is added up again from the
    // layout's sums table (SumarTotalesCambiados), the settlement after
    // them; a total typed into keeps what was typed.
    AspectoCasillas Salir(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion);

    // The totals, the result and the settlement, as leaving a changed base
    // or quota runs them.
    void CalcularTotales(ValoresCasillas &Valores);

    // A new return is being loaded: a box 93 typed into the return shown
    // before is forgotten.
    void NuevaLiquidacion();
    // The results page of the new return is loaded (Valores as it left
    // them): the exempt supplies as loaded, and the page's states.
    AspectoCasillas Pagina6Cargada(const ValoresCasillas &Valores, const ResultadoPagina6 &Resultado);
    // A stored return is opened: what the rules remember, and the states of
    // its results page, from its boxes. CriterioCaja: the company is under
    // the cash-criterion regime.
    AspectoCasillas DeclaracionAbierta(const ValoresCasillas &Valores, bool CriterioCaja);

    // The last value typed into box 93, or the stored one; while not 0 the
    // settlement stays split by territory.
    double ComCuotasEjercicioAnteriorTC() const { return m_comCuotasEjercicioAnteriorTC; }
    // Boxes 103, 104 and 112 as loaded, stored or last typed.
    double EntregasIntracomunitariasExentas() const { return m_entregasIntracomunitariasExentas; }
    double ExportacionesExentasConDrchoDedu() const { return m_exportacionesExentasConDrchoDedu; }
    double EntregasBienesInstalacionOtrosEM() const { return m_entregasBienesInstalacionOtrosEM; }

private:
    bool cambiada(const QVariant &Valor, bool EnEdicion) const;
    void comprobarLimite(const ClaveCasilla &Clave, ValoresCasillas &Valores) const;
    AspectoCasillas salirRegla(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion);
    // RechazoModelo390 naming the box left (Clave) and the first box the
    // rules changed since Inicio that its column or file cannot hold.
    void comprobarCalculadas(const ClaveCasilla &Clave, const ValoresCasillas &Inicio,
                             const ValoresCasillas &Valores) const;
    // The percentages and box 93 closed while box 93 is not 0.
    void bloqueoPorCasilla93(const ValoresCasillas &Valores, AspectoCasillas &Aspecto) const;
    void compensacionDisponible(bool Disponible, AspectoCasillas &Aspecto) const;
    AspectoCasillas estadosPagina6(const ValoresCasillas &Valores, bool CriterioCaja);

    void salirBase(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion);
    AspectoCasillas salirPorcentaje(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion);
    AspectoCasillas salirCompensacion(const ClaveCasilla &Clave, ValoresCasillas &Valores, bool EnEdicion);
    AspectoCasillas salirCasilla93(const ClaveCasilla &Clave, ValoresCasillas &Valores);
    void salirEntregaExenta(const ClaveCasilla &Clave, ValoresCasillas &Valores);

    const DisenoModelo390 &m_diseno;
    int m_decimales;
    LeerACompensar m_aCompensar;

    // The box last entered and its value then, put back when what was typed
    // does not fit.
    ClaveCasilla m_entrada;
    QVariant m_valorEntrada;
    // The value of the box last entered: a quota's apart, since the quota
    // rule compares with it alone.
    double m_baseAnterior = 0;
    double m_cuotaAnterior = 0;
    double m_comCuotasEjercicioAnteriorTC = 0;
    double m_entregasIntracomunitariasExentas = 0;
    double m_exportacionesExentasConDrchoDedu = 0;
    double m_entregasBienesInstalacionOtrosEM = 0;
};
