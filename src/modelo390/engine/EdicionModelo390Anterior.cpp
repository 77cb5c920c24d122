/*
 * Runs the box rules of the older returns' editing without widgets, keeping between events the box
 * last entered with its value and the working values that the confirmation files. Entrar records
 * that entry state. Salir snapshots both the values and the working values, then runs the box's
 * own rule through salirRegla, which dispatches on Rol. It then re-adds the changed totals of
 * pages 2 to 4 and the results, re-adds box 108 when one of its terms moved, and checks every
 * computed box in comprobarCalculadas. Any exception restores both snapshots. NuevaLiquidacion and
 * DeclaracionAbierta reset the working values and answer page 6's aspect.
 */
#include "modelo390/engine/EdicionModelo390Anterior.h"

#include "app/AvisosImporte.h"
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/ComprobacionTotales.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/ReglasModelo390Anterior.h"
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValorXml.h"


namespace {

// Page 6 is the settlement page; every key casilla6 builds lives on it.
constexpr int PaginaLiquidacion = 6;

ClaveCasilla casilla6(const char *Numero)
{
    return {PaginaLiquidacion, QString::fromLatin1(Numero)};
}

// An invalid variant and a null one both count as empty, so a box never set reads like one set to
// null.
bool nulo(const QVariant &Valor)
{
    return !Valor.isValid() || Valor.isNull();
}

// The amount a box value holds; none for a text that is no amount.
std::optional<double> importeDe(const QVariant &Valor)
{
    // Box 108's key is only a scratch slot in a throwaway ValoresCasillas, so the value is read by
    // the same importe parsing as stored boxes; a parse failure becomes nullopt.
    const ClaveCasilla k = casilla6("108");
    ValoresCasillas v;
    v.asignar(k, Valor);
    try {
        return v.importe(k);
    } catch (const ErrorModelo390 &) {
        return std::nullopt;
    }
}

bool mismoImporte(const QVariant &a, const QVariant &b)
{
    const std::optional<double> x = importeDe(a);
    const std::optional<double> y = importeDe(b);
    // Two readable amounts compare as numbers, so a text and a double of the same amount match;
    // when either side is not an amount, the variants themselves are compared.
    return x && y ? *x == *y : a == b;
}

// The exempt supplies enter box 108 with their working values.
bool trabajoEnVolumen(const ClaveCasilla &Clave)
{
    // terminosVolumen leaves these three out of the before and after comparison.
    return Clave == casilla6("103") || Clave == casilla6("104") || Clave == casilla6("112");
}

} // namespace

EdicionModelo390Anterior::EdicionModelo390Anterior(const ReglasModelo390Anterior &Reglas, int Decimales,
                                                   LeerACompensar ACompensar)
    : m_reglas(Reglas), m_decimales(Decimales), m_aCompensar(std::move(ACompensar))
{
}

RolCasilla EdicionModelo390Anterior::Rol(const ClaveCasilla &Clave) const
{
    // A box missing from the catalogue, or read only, runs no rule.
    const Casilla *c = m_reglas.catalogo.buscar(Clave);
    if (!c || c->soloLectura)
        return RolCasilla::Ninguno;
    const int pagina = Clave.pagina;
    // On pages 2 to 4 every writable box is a base, unless the rules ask for typed bases only;
    // then the box must be typed Base and carry a nonzero tag.
    if (pagina >= 2 && pagina <= 4) {
        if (!m_reglas.soloBasesConTipo)
            return RolCasilla::Base;
        return c->tipo == TipoCasilla::Base && c->tag != 0 ? RolCasilla::Base : RolCasilla::Ninguno;
    }
    if (pagina != PaginaLiquidacion)
        return RolCasilla::Ninguno;
    if (Clave == casilla6("85"))
        return RolCasilla::Compensacion;
    if (c->tipo == TipoCasilla::Porcentaje)
        return RolCasilla::Porcentaje;
    if (Clave == casilla6("93"))
        return RolCasilla::CuotasTerritorioComun;
    // Tags 1 to 3 are the three exempt supplies that trabajoExento reads; the page 6 rule flag
    // must be set as well.
    if (c->tag >= 1 && c->tag <= 3 && (c->reglas & ReglaPagina6))
        return RolCasilla::EntregaExenta;
    // Box 110 gets the volume rule only in layouts whose rules set casilla110.
    if (Clave == casilla6("110") && m_reglas.casilla110)
        return RolCasilla::Volumen;
    return RolCasilla::Ninguno;
}

void EdicionModelo390Anterior::Entrar(const ClaveCasilla &Clave, std::optional<double> Valor,
                                      const QVariant &Guardado)
{
    m_entrada = Clave;
    // The stored value wins over the field's number; with neither, the entry value is an invalid
    // QVariant, which a refusal then puts back as an empty box.
    m_valorEntrada = Guardado.isValid() ? Guardado : Valor ? QVariant(*Valor) : QVariant();
    // A box without a rule still records its entry, but m_baseAnterior and m_entradaVacia keep the
    // values of the last box entered that had a rule.
    if (Rol(Clave) == RolCasilla::Ninguno)
        return;
    // An empty field is remembered as 0 plus the empty flag, so cambiada can tell an emptied box
    // from a zero.
    m_baseAnterior = Valor.value_or(0.0);
    m_entradaVacia = !Valor;
}

bool EdicionModelo390Anterior::cambiada(const ClaveCasilla &Clave, const ValoresCasillas &Valores,
                                        bool EnEdicion) const
{
    // A field emptied by the user always counts as changed (the 2011 record
    // keeps an emptied amount as "0", which reads as the amount it is). A
    // box passed through empty changes nothing: closing a box that holds
    // the focus moves it on, and the boxes of a stored return may all be
    // empty.
    if (!EnEdicion)
        return false;
    // Empty now: a change only if the box was entered holding a value.
    if (nulo(Valores.valor(Clave)))
        return !m_entradaVacia;
    // For example, a box entered at 500 and left at 500 is unchanged, while one left at 0 is
    // changed.
    return Valores.importe(Clave) != m_baseAnterior;
}

AspectoCasillas EdicionModelo390Anterior::Salir(const ClaveCasilla &Clave, const QString &Texto,
                                                ValoresCasillas &Valores, bool EnEdicion)
{
    // Both snapshots are taken before anything is written; the catch block restores them.
    const ValoresCasillas inicio = Valores;
    const ValoresTrabajoModelo390Anterior trabajo = m_trabajo;
    try {
        AspectoCasillas aspecto;
        {
            // The guard lives only for this inner block, which closes before comprobarCalculadas
            // reads what the rules wrote.
            const DecimalesRetenidos retenidos(Valores, m_reglas.catalogo, m_decimales);
            // Captured before the rule, with the box left at its entered value, so a typed change
            // to a term of 108 shows as a difference afterwards.
            const std::vector<std::optional<QVariant>> antes = terminosVolumen(Clave, Valores);
            // The return as it stood on entry, so SumarTotalesCambiados also sees the change made
            // to the box left itself.
            ValoresCasillas alEntrar = Valores;
            if (m_entrada == Clave)
                alEntrar.asignar(Clave, m_valorEntrada);
            aspecto = salirRegla(Clave, Texto, Valores, EnEdicion);
            // Whatever the box's own rule, the totals of pages 2 to 4 follow
            // every box they add, and the results follow them.
            if (EnEdicion && SumarTotalesCambiados(m_reglas.catalogo, alEntrar, Valores, m_decimales, TotalDePaginasAnterior,
                                      Clave))
                RecalcularResultadosModelo390Anterior(m_reglas, Valores, m_trabajo, m_decimales);
            // Passing no key means every term is now read as it stands.
            const std::vector<std::optional<QVariant>> despues = terminosVolumen({}, Valores);
            for (size_t i = 0; i < antes.size(); ++i) {
                // A missing before-term (the box left was not the one entered) forces the re-add,
                // and so does any term whose amount moved; one re-add covers all of them.
                if (!antes[i] || !mismoImporte(*antes[i], *despues[i])) {
                    CargarTotalesPagina6Anterior(m_reglas, Valores, m_trabajo);
                    break;
                }
            }
        }
        // Runs outside the guard's block, on the values as the rules wrote them.
        comprobarCalculadas(Clave, inicio, Valores);
        return aspecto;
    } catch (...) {
        // A refusal leaves the return as the box was entered: no box keeps
        // a figure of a recalculation that was not finished.
        Valores = inicio;
        // The box left returns to its entry value only if it was the box entered; otherwise it is
        // emptied.
        Valores.asignar(Clave, m_entrada == Clave ? m_valorEntrada : QVariant());
        m_trabajo = trabajo;
        // Every exception, refusal or not, takes this path and is rethrown after the restore.
        throw;
    }
}

void EdicionModelo390Anterior::comprobarCalculadas(const ClaveCasilla &Clave, const ValoresCasillas &Inicio,
                                                   const ValoresCasillas &Valores) const
{
    // Every box the rules wrote is checked before any is kept: one the
    // stored return cannot hold refuses the box left.
    for (const Casilla &c : m_reglas.catalogo.casillas()) {
        // Skipped are the box left, boxes without amounts, boxes absent from the values, and boxes
        // whose amount is unchanged since Inicio.
        if (c.clave == Clave || !LlevaImporte(c.tipo) || !Valores.contiene(c.clave)
            || mismoImporte(Inicio.valor(c.clave), Valores.valor(c.clave)))
            continue;
        const std::optional<double> total = importeDe(Valores.valor(c.clave));
        if (!total)
            continue;
        const LimiteImporte limite = LimiteImporteModelo390Anterior(c);
        if (!limite.admite(*total))
            throw RechazoModelo390(MensajeLimiteCalculada(Clave, c.clave, *total, limite).toStdString());
        // A width of 0 or less turns this check off; the width counts the amount as TextoGeneral
        // writes it.
        if (m_reglas.anchoTexto > 0 && TextoGeneral(*total).size() > m_reglas.anchoTexto)
            throw RechazoModelo390(MensajeAnchoCalculada(Clave, c.clave, *total, m_reglas.anchoTexto).toStdString());
    }
}

void EdicionModelo390Anterior::Confirmar(ValoresCasillas &Valores) const
{
    // The same decimals guard as in Salir, so the re-added 108 keeps the company's decimals.
    const DecimalesRetenidos retenidos(Valores, m_reglas.catalogo, m_decimales);
    CargarTotalesPagina6Anterior(m_reglas, Valores, m_trabajo);
}

std::vector<std::optional<QVariant>> EdicionModelo390Anterior::terminosVolumen(const ClaveCasilla &Clave,
                                                                             const ValoresCasillas &Valores) const
{
    std::vector<std::optional<QVariant>> terminos;
    // Walks 108's terms in catalogue order, skipping the same ones on every call, so antes and
    // despues line up index by index.
    for (const SumaCasillas::Termino &t : m_reglas.catalogo.suma(casilla6("108")).terminos) {
        if (trabajoEnVolumen(t.casilla))
            continue;
        // For the box left, the entry value is used if it was the box entered; otherwise nullopt,
        // which forces the re-add in Salir.
        if (!(t.casilla == Clave))
            terminos.emplace_back(Valores.valor(t.casilla));
        else if (m_entrada == Clave)
            terminos.emplace_back(m_valorEntrada);
        else
            terminos.emplace_back(std::nullopt);
    }
    return terminos;
}

AspectoCasillas EdicionModelo390Anterior::salirRegla(const ClaveCasilla &Clave, const QString &Texto,
                                                     ValoresCasillas &Valores, bool EnEdicion)
{
    const Casilla *casilla = m_reglas.catalogo.buscar(Clave);
    // Every box with an amount has its field's amount checked before any rule runs, whatever its
    // role.
    if (casilla && LlevaImporte(casilla->tipo) && !nulo(Valores.valor(Clave)))
        comprobarLimite(Clave, Valores.importe(Clave), Valores);
    // The page 6 percentages are checked together, as a sum, before their rule runs.
    if (casilla && casilla->clase == ClaseCasilla::Porcentaje && Clave.pagina == PaginaLiquidacion)
        comprobarSumaTerritorios(Clave, Valores);
    const RolCasilla rol = Rol(Clave);
    switch (rol) {
    case RolCasilla::Ninguno:
    case RolCasilla::Cuota:
        return {};
    case RolCasilla::Base:
        if (cambiada(Clave, Valores, EnEdicion))
            RecalcularCasillaModelo390Anterior(m_reglas, Valores, Clave, m_trabajo, m_decimales);
        return {};
    case RolCasilla::Compensacion:
        if (!cambiada(Clave, Valores, EnEdicion))
            return {};
        // After the compensation rule, no split is assumed, so box 85 stays open and the lock rule
        // decides the rest.
        SalirCompensacionAnterior(Valores);
        return reparto(Valores, false);
    case RolCasilla::Porcentaje: {
        if (!cambiada(Clave, Valores, EnEdicion))
            return {};
        // The split the rule reports decides whether box 85 closes.
        const bool split =
            SalirPorcentajeTerritorioAnterior(Valores, m_trabajo.ComCuotasEjercicioAnteriorTC, m_aCompensar);
        return reparto(Valores, split);
    }
    case RolCasilla::Volumen: {
        // Every exit, changed or not.
        CargarTotalesPagina6Anterior(m_reglas, Valores, m_trabajo);
        // The red flag of box 110 is the only aspect this exit answers.
        AspectoCasillas aspecto;
        rojo110(Valores, aspecto);
        return aspecto;
    }
    case RolCasilla::CuotasTerritorioComun:
    case RolCasilla::EntregaExenta:
        break;
    }
    // An emptied box counts as 0: the window shows nothing, so nothing but 0
    // is filed for it.
    QString rechazo;
    // Box 93 and the exempt supplies read only the typed text; an unreadable one fills rechazo and
    // writes nothing.
    const std::optional<double> valor =
        Texto.trimmed().isEmpty()
            ? std::optional<double>(0.0)
            : LeerImporteTecleado(NombreCasilla(Clave.pagina, Clave.casilla), Texto, m_decimales, rechazo);
    if (!valor)
        throw RechazoModelo390(rechazo.toStdString());
    comprobarLimite(Clave, *valor, Valores);
    // Rol returned a rule, so the box is in the catalogue.
    const int tag = m_reglas.catalogo.buscar(Clave)->tag;
    if (rol == RolCasilla::EntregaExenta) {
        // For example, with a working value of 1000 and the box entered at 800, typing 1000 gives
        // 800 to change from, while typing 1200 gives 1000.
        SalirEntregaExentaAnterior(m_reglas, Valores, m_trabajo, tag, *valor,
                                   anterior(*valor, trabajoExento(tag)));
        return {};
    }
    const double antes = anterior(*valor, m_trabajo.ComCuotasEjercicioAnteriorTC);
    const bool split = SalirCasilla93Anterior(Valores, m_trabajo, *valor, antes, m_aCompensar);
    // Box 93 left at the value it is taken to change from leaves the aspect as it was.
    return *valor == antes ? AspectoCasillas{} : reparto(Valores, split);
}

void EdicionModelo390Anterior::comprobarSumaTerritorios(const ClaveCasilla &Clave, ValoresCasillas &Valores) const
{
    // Told when the box changes; the confirmation tells a stored excess.
    if (m_entrada == Clave && mismoImporte(m_valorEntrada, Valores.valor(Clave)))
        return;
    // Boxes absent from the values count as 0 in the sum.
    const auto importe = [&](const ClaveCasilla &c) { return Valores.contiene(c) ? Valores.importe(c) : 0.0; };
    const std::optional<QString> rechazo = RechazoSumaTerritorios(DisenoModelo390Actual(), importe, Clave);
    if (!rechazo)
        return;
    // The box is put back before the throw, so it holds its entry value even without Salir's
    // catch.
    Valores.asignar(Clave, m_entrada == Clave ? m_valorEntrada : QVariant());
    throw RechazoModelo390(rechazo->toStdString());
}

void EdicionModelo390Anterior::comprobarLimite(const ClaveCasilla &Clave, double Importe,
                                               ValoresCasillas &Valores) const
{
    const Casilla *casilla = m_reglas.catalogo.buscar(Clave);
    // A box missing from the catalogue gets its limit from the key alone.
    const LimiteImporte limite =
        casilla ? LimiteImporteModelo390Anterior(*casilla) : LimiteImporteModelo390Anterior(Clave);
    if (limite.admite(Importe))
        return;
    Valores.asignar(Clave, m_entrada == Clave ? m_valorEntrada : QVariant());
    throw RechazoModelo390(MensajeLimite(Clave, Importe, limite).toStdString());
}

// For example, Valor 300 with Trabajo 300 gives m_baseAnterior; Valor 300 with Trabajo 250 gives
// 250.
double EdicionModelo390Anterior::anterior(double Valor, double Trabajo) const
{
    // The working value is what is filed: a value that differs from it is a
    // change, whatever the box showed when it was entered.
    return Valor != Trabajo ? Trabajo : m_baseAnterior;
}

double EdicionModelo390Anterior::trabajoExento(int Tag) const
{
    // Tags 1 and 2 are mapped explicitly; any other tag, 3 included, reads the third working
    // value.
    switch (Tag) {
    case 1:
        return m_trabajo.EntregasIntracomunitariasExentas;
    case 2:
        return m_trabajo.ExportacionesExentasConDrchoDedu;
    default:
        return m_trabajo.EntregasBienesInstalacionOtrosEM;
    }
}

AspectoCasillas EdicionModelo390Anterior::NuevaLiquidacion(const ValoresCasillas &Valores,
                                                           const ResultadoPagina6 &Resultado)
{
    // The reset returns box 93's working value, ComCuotasEjercicioAnteriorTC, to its default; only
    // the three exempt supplies are copied in.
    m_trabajo = ValoresTrabajoModelo390Anterior{};
    m_trabajo.EntregasIntracomunitariasExentas = Resultado.EntregasIntracomunitariasExentas;
    m_trabajo.ExportacionesExentasConDrchoDedu = Resultado.ExportacionesExentasConDrchoDedu;
    m_trabajo.EntregasBienesInstalacionOtrosEM = Resultado.EntregasBienesInstalacionOtrosEM;
    return pagina6(Valores);
}

AspectoCasillas EdicionModelo390Anterior::DeclaracionAbierta(const ValoresCasillas &Valores)
{
    m_trabajo = ValoresTrabajoDeCasillas(Valores);
    return pagina6(Valores);
}

AspectoCasillas EdicionModelo390Anterior::reparto(const ValoresCasillas &Valores, bool Reparto) const
{
    AspectoCasillas aspecto;
    // Box 85 is open exactly when no split holds.
    aspecto.disponibles.emplace_back(casilla6("85"), !Reparto);
    // While a split holds, the percentages and box 93 stay open whatever box 85 contains.
    const bool bloqueados = !Reparto && TerritoriosBloqueadosAnterior(Valores);
    for (const char *c : {"87", "88", "89", "90", "91", "93"})
        aspecto.disponibles.emplace_back(casilla6(c), !bloqueados);
    return aspecto;
}

AspectoCasillas EdicionModelo390Anterior::pagina6(const ValoresCasillas &Valores) const
{
    // The split is decided from the stored percentages and box 93's working value.
    AspectoCasillas aspecto =
        reparto(Valores, HayRepartoTerritorioAnterior(Valores, m_trabajo.ComCuotasEjercicioAnteriorTC));
    rojo110(Valores, aspecto);
    return aspecto;
}

void EdicionModelo390Anterior::rojo110(const ValoresCasillas &Valores, AspectoCasillas &Aspecto) const
{
    // Box 110 turns red when its amount is negative; layouts without box 110 add no entry.
    if (m_reglas.casilla110)
        Aspecto.enRojo.emplace_back(casilla6("110"), Valores.importe(casilla6("110")) < 0);
}
