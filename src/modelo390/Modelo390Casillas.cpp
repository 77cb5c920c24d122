// The box editing of the return window: leaving a changed box recomputes
// what depends on it. The rules themselves work on the box values
// (ReglaCuota, CalcularTotales, RepartoTerritorio); here they are read from
// the page datasets and what changed is written back.
#include "modelo390/Modelo390.h"

#include "app/ModuloDatosModelo390.h"
#include "app/Varios.h"
#include "components/qvDBEdit.h"
#include "modelo390/engine/CalcularTotales.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/engine/CompensacionPeriodos.h"
#include "modelo390/engine/ReglaCuota.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <algorithm>

namespace {

constexpr int PaginaLiquidacion = 6;

// A box read on entry: as a number, 0 when it holds nothing.
double importe(const ds::Field *Campo)
{
    return Campo && !Campo->isNull() ? Campo->asFloat() : 0.0;
}

bool esCasilla(const Casilla &c, std::initializer_list<const char *> Casillas)
{
    for (const char *n : Casillas) {
        if (c.clave.casilla == QLatin1String(n))
            return true;
    }
    return false;
}

} // namespace

void TFormModelo390::conectarCasilla(TqvDBEdit *Edit, const Casilla &c)
{
    const auto alEntrar = [this, Edit](void (TFormModelo390::*Regla)(TqvDBEdit *)) {
        connect(Edit, &TqvDBEdit::Enter, this, ui::guarded([this, Edit, Regla] { (this->*Regla)(Edit); }));
    };
    // Closing the window closes the pages first: the box then left has
    // nothing to recompute.
    const auto alSalir = [this, Edit](void (TFormModelo390::*Regla)(TqvDBEdit *)) {
        connect(Edit, &TqvDBEdit::Exit, this, ui::guarded([this, Edit, Regla] {
                    if (Edit->Field())
                        (this->*Regla)(Edit);
                }));
    };
    if (c.reglas & ReglaBase) {
        alEntrar(&TFormModelo390::qvDBEdit79Enter);
        alSalir(&TFormModelo390::qvDBEdit79Exit);
    } else if (c.reglas & ReglaCuota) {
        alEntrar(&TFormModelo390::qvDBEdit87Enter);
        alSalir(&TFormModelo390::qvDBEdit130Exit);
    } else if (c.reglas & ReglaPagina6) {
        alEntrar(&TFormModelo390::qvDBEdit79Enter);
        const CasillasLiquidacion &l = m_diseno.liquidacion;
        const auto deLiquidacion = [&](const QString &Casilla) { return c.clave == l.clave(Casilla); };
        if (std::any_of(l.porcentajes.begin(), l.porcentajes.end(), deLiquidacion)) {
            m_porcentajes << Edit;
            alSalir(&TFormModelo390::qvDBEdit_TerritorioComunExit);
        } else if (deLiquidacion(l.compensacion)) {
            qvDBEdit_Compensacion = Edit;
            alSalir(&TFormModelo390::qvDBEdit_CompensacionExit);
        } else {
            m_tecladoImporte.insert(Edit);
            Edit->installEventFilter(this);
            if (deLiquidacion(l.compensacionTerritorioComun)) {
                qvDBEdit_93 = Edit;
                alSalir(&TFormModelo390::qvDBEdit_93Exit);
            } else if (esCasilla(c, {"103", "104"})) {
                alSalir(&TFormModelo390::qvDBEdit_EntregasIntraCoExentasExit);
            } else {
                alSalir(&TFormModelo390::qvDBEdit373Exit);
            }
        }
    }
    if (c.clave == ClaveCasilla{PaginaLiquidacion, QStringLiteral("653")})
        qvDBEditCriterioCaja653 = Edit;
    else if (c.clave == ClaveCasilla{PaginaLiquidacion, QStringLiteral("110")})
        qvDBEdit378 = Edit;
}

ValoresCasillas TFormModelo390::leerValores() const
{
    const CatalogoCasillas &catalogo = m_diseno.catalogo;
    ValoresCasillas valores;
    for (int p = 2; p <= 7; ++p) {
        const TqvIBDataSet &pagina = m_datos.PaginaModelo390(p);
        if (!pagina.active() || pagina.isEmpty())
            continue;
        QVariantMap columnas;
        for (ds::Field *campo : pagina.fields()) {
            if (catalogo.buscarColumna(campo->fieldName()))
                columnas.insert(campo->fieldName(), campo->value());
        }
        valores.leerColumnas(catalogo, p, columnas);
    }
    return valores;
}

void TFormModelo390::escribirValores(const ValoresCasillas &Valores)
{
    // Page 5 is kept as stored: it is read, never written.
    for (int p : {2, 3, 4, 6, 7}) {
        TqvIBDataSet &pagina = m_datos.PaginaModelo390(p);
        const QVariantMap columnas = Valores.columnas(m_diseno.catalogo, p);
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            ds::Field *campo = pagina.findField(it.key());
            if (!campo || campo->value() == it.value())
                continue;
            if (!ds::isEditState(pagina.state()))
                pagina.edit();
            campo->setValue(it.value());
        }
    }
}

void TFormModelo390::aplicarReglas(const std::function<void(ValoresCasillas &)> &Reglas)
{
    // What a rule wrote before it failed is kept, as a rule that writes
    // field by field would keep it.
    ValoresCasillas valores = leerValores();
    try {
        Reglas(valores);
    } catch (...) {
        escribirValores(valores);
        throw;
    }
    escribirValores(valores);
}

double TFormModelo390::ACompensar() const
{
    TqvIBDataSet &p6 = m_datos.PaginaModelo390(PaginaLiquidacion);
    return CuotasACompensarPrimerPeriodo(*p6.database(), *p6.transaction());
}

void TFormModelo390::CalcularTotales()
{
    const double aCompensar = ACompensar();
    aplicarReglas([&](ValoresCasillas &v) {
        ::CalcularTotales(m_diseno, v, Decimales, aCompensar, ComCuotasEjercicioAnteriorTC);
    });
}

void TFormModelo390::qvDBEdit79Enter(TqvDBEdit *Edit)
{
    BaseAnterior = importe(Edit->Field());
}

void TFormModelo390::qvDBEdit79Exit(TqvDBEdit *Edit)
{
    if (!cambiada(Edit))
        return;
    const Casilla *base = m_diseno.catalogo.buscarColumna(Edit->DataField());
    if (!base)
        return;
    const double aCompensar = ACompensar();
    aplicarReglas([&](ValoresCasillas &v) {
        RecalcularCuota(m_diseno.catalogo, v, base->clave, Decimales);
        ::CalcularTotales(m_diseno, v, Decimales, aCompensar, ComCuotasEjercicioAnteriorTC);
    });
}

void TFormModelo390::qvDBEdit87Enter(TqvDBEdit *Edit)
{
    CuotaAnterior = importe(Edit->Field());
}

void TFormModelo390::qvDBEdit130Exit(TqvDBEdit *Edit)
{
    if (importe(Edit->Field()) != CuotaAnterior)
        CalcularTotales();
}

bool TFormModelo390::cambiada(TqvDBEdit *Edit) const
{
    const ds::Field *campo = Edit->Field();
    return campo && ds::isEditState(campo->dataSet()->state())
           && (campo->isNull() || campo->asFloat() != BaseAnterior);
}

void TFormModelo390::ControlTributacionRazonTerritorio()
{
    const bool bloqueados = PorcentajesBloqueados(m_diseno, leerValores());
    for (TqvDBEdit *e : m_porcentajes)
        PintarDisponible(e, !bloqueados);
    if (qvDBEdit_93)
        PintarDisponible(qvDBEdit_93, !bloqueados);
}

void TFormModelo390::compensacionDisponible(bool Disponible)
{
    if (qvDBEdit_Compensacion)
        PintarDisponible(qvDBEdit_Compensacion, Disponible);
}

void TFormModelo390::qvDBEdit_TerritorioComunExit(TqvDBEdit *Edit)
{
    if (!cambiada(Edit))
        return;
    const double aCompensar = ACompensar();
    bool reparto = false;
    aplicarReglas([&](ValoresCasillas &v) {
        reparto = SalirPorcentajeTerritorio(m_diseno, v, ComCuotasEjercicioAnteriorTC, aCompensar,
                                            Decimales);
    });
    if (!reparto)
        ControlTributacionRazonTerritorio();
    compensacionDisponible(!reparto);
}

void TFormModelo390::qvDBEdit_CompensacionExit(TqvDBEdit *Edit)
{
    if (!cambiada(Edit))
        return;
    aplicarReglas(
        [&](ValoresCasillas &v) { SalirCompensacion(m_diseno, v, ComCuotasEjercicioAnteriorTC); });
    ControlTributacionRazonTerritorio();
}

void TFormModelo390::qvDBEdit_93Exit(TqvDBEdit *Edit)
{
    // An emptied box runs nothing: the window keeps the last value typed.
    const ds::Field *campo = Edit->Field();
    if (!campo || campo->isNull())
        return;
    const double valor = campo->asFloat();
    const double anterior = BaseAnterior;
    const double aCompensar = ACompensar();
    aplicarReglas([&](ValoresCasillas &v) {
        SalirCuotasEjercicioAnterior(m_diseno, v, ComCuotasEjercicioAnteriorTC, valor, anterior,
                                     aCompensar, Decimales);
    });
    if (valor == anterior)
        return;
    const bool reparto = HayRepartoTerritorio(m_diseno, leerValores(), ComCuotasEjercicioAnteriorTC);
    if (!reparto)
        ControlTributacionRazonTerritorio();
    compensacionDisponible(!reparto);
}

void TFormModelo390::qvDBEdit373Exit(TqvDBEdit *Edit)
{
    // Emptying a box changes it too: the volume total always sums what the
    // boxes hold.
    if (importe(Edit->Field()) != BaseAnterior)
        aplicarReglas([this](ValoresCasillas &v) { CargarTotalesPagina6(m_diseno, v); });
}

void TFormModelo390::qvDBEdit_EntregasIntraCoExentasExit(TqvDBEdit *Edit)
{
    const double valor = importe(Edit->Field());
    if (valor == BaseAnterior)
        return;
    if (Edit->DataField().compare(QLatin1String("P6_103_390"), Qt::CaseInsensitive) == 0)
        EntregasIntracomunitariasExentas = valor;
    else
        ExportacionesExentasConDrchoDedu = valor;
    aplicarReglas([this](ValoresCasillas &v) { CargarTotalesPagina6(m_diseno, v); });
}
