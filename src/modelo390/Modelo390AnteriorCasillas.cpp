// The box editing of the 2012 and 2011 return windows: leaving a changed box
// runs the layout's rules (RecalculoModelo390Anterior with the layout's
// differences, RepartoTerritorioModelo390Anterior) over the record's
// amounts, and what changed is written back.
#include "modelo390/Modelo390Anterior.h"

#include "app/FormatoNumerico.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Varios.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QKeyEvent>

namespace {

constexpr int PaginaLiquidacion = 6;

} // namespace

void TFormModelo390Anterior::conectarCasilla(TqvDBEdit *Edit, const Casilla &c)
{
    if (c.soloLectura)
        return;
    const auto alSalir = [this, Edit](void (TFormModelo390Anterior::*Regla)(TqvDBEdit *)) {
        // Closing the window closes the pages first: the box then left has
        // nothing to recompute.
        connect(Edit, &TqvDBEdit::Exit, this, ui::guarded([this, Edit, Regla] {
                    if (Edit->Field())
                        (this->*Regla)(Edit);
                }));
    };
    const int pagina = c.clave.pagina;
    const QString &n = c.clave.casilla;
    if (pagina < 2 || pagina > PaginaLiquidacion || pagina == 5)
        return;
    connect(Edit, &TqvDBEdit::Enter, this, ui::guarded([this, Edit] { qvDBEdit79Enter(Edit); }));
    if (pagina <= 4) {
        if (recalculaAlSalir(c))
            alSalir(&TFormModelo390Anterior::qvDBEdit79Exit);
    } else if (n == QLatin1String("85")) {
        qvDBEdit_Compensacion = Edit;
        alSalir(&TFormModelo390Anterior::qvDBEdit_CompensacionExit);
    } else if (c.tipo == TipoCasilla::Porcentaje) {
        m_porcentajes << Edit;
        alSalir(&TFormModelo390Anterior::qvDBEdit_TerritorioComunExit);
    } else if (n == QLatin1String("93")) {
        qvDBEdit_93 = Edit;
        m_tecladoImporte.insert(Edit);
        Edit->installEventFilter(this);
        alSalir(&TFormModelo390Anterior::qvDBEdit_93Exit);
    } else if (c.tag >= 1 && c.tag <= 3 && (c.reglas & ReglaPagina6)) {
        m_tecladoImporte.insert(Edit);
        Edit->installEventFilter(this);
        alSalir(&TFormModelo390Anterior::qvDBEdit_EntregasIntraCoExentasExit);
    } else if (n == QLatin1String("110") && salida110()) {
        alSalir(&TFormModelo390Anterior::qvDBEdit378Exit);
    }
}

bool TFormModelo390Anterior::teclaImporte(QObject *Edit, QKeyEvent *Tecla)
{
    if (!m_tecladoImporte.contains(Edit) || Tecla->text().isEmpty())
        return false;
    // Control keys (Enter, Backspace, Tab) move and edit as in any box.
    const QChar tecleada = Tecla->text().at(0);
    if (!tecleada.isPrint())
        return false;
    const QChar tecla = TeclaImporteAnterior(tecleada);
    if (tecla.isNull())
        return true;
    if (tecla == tecleada)
        return false;
    static_cast<TqvDBEdit *>(Edit)->insert(QString(tecla));
    return true;
}

ValoresCasillas TFormModelo390Anterior::leerValores() const
{
    ValoresCasillas valores;
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        valores.asignar(c.clave, valorCasilla(c, m_registro.fieldByName(c.columna).value()));
    }
    return valores;
}

void TFormModelo390Anterior::escribirValores(const ValoresCasillas &Valores)
{
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        if (!Valores.contiene(c.clave))
            continue;
        ds::Field &campo = m_registro.fieldByName(c.columna);
        const QVariant valor = valorCampo(c, Valores.valor(c.clave));
        if (mismoValor(c, campo.value(), valor))
            continue;
        editarRegistro();
        campo.setValue(valor);
    }
}

ValoresTrabajoModelo390Anterior TFormModelo390Anterior::trabajo() const
{
    ValoresTrabajoModelo390Anterior t;
    t.ComCuotasEjercicioAnteriorTC = ComCuotasEjercicioAnteriorTC;
    t.EntregasIntracomunitariasExentas = EntregasIntracomunitariasExentas;
    t.ExportacionesExentasConDrchoDedu = ExportacionesExentasConDrchoDedu;
    t.EntregasBienesInstalacionOtrosEM = EntregasBienesInstalacionOtrosEM;
    return t;
}

void TFormModelo390Anterior::trabajoDelRegistro()
{
    const ValoresCasillas valores = leerValores();
    ponerTrabajo(ValoresTrabajoDeCasillas(valores));
    pintarReparto(HayRepartoTerritorioAnterior(valores, ComCuotasEjercicioAnteriorTC));
}

void TFormModelo390Anterior::ponerTrabajo(const ValoresTrabajoModelo390Anterior &Trabajo)
{
    ComCuotasEjercicioAnteriorTC = Trabajo.ComCuotasEjercicioAnteriorTC;
    EntregasIntracomunitariasExentas = Trabajo.EntregasIntracomunitariasExentas;
    ExportacionesExentasConDrchoDedu = Trabajo.ExportacionesExentasConDrchoDedu;
    EntregasBienesInstalacionOtrosEM = Trabajo.EntregasBienesInstalacionOtrosEM;
}

void TFormModelo390Anterior::aplicarReglas(
    const std::function<void(ValoresCasillas &, ValoresTrabajoModelo390Anterior &)> &Reglas)
{
    // What a rule wrote before it failed is kept, as a rule that writes
    // field by field would keep it.
    ValoresCasillas valores = leerValores();
    ValoresTrabajoModelo390Anterior t = trabajo();
    try {
        Reglas(valores, t);
    } catch (...) {
        escribirValores(valores);
        ponerTrabajo(t);
        throw;
    }
    escribirValores(valores);
    ponerTrabajo(t);
}

double TFormModelo390Anterior::ACompensar()
{
    return CompensacionLibroAnterior(*m_datos.qConsultas.database(), *m_datos.qConsultas.transaction());
}

void TFormModelo390Anterior::pintarReparto(bool Reparto)
{
    if (qvDBEdit_Compensacion)
        PintarDisponible(qvDBEdit_Compensacion, !Reparto);
    const bool bloqueados = !Reparto && TerritoriosBloqueadosAnterior(leerValores());
    for (TqvDBEdit *e : m_porcentajes)
        PintarDisponible(e, !bloqueados);
    if (qvDBEdit_93)
        PintarDisponible(qvDBEdit_93, !bloqueados);
}

bool TFormModelo390Anterior::leerTexto(TqvDBEdit *Edit, double &Valor)
{
    const QString texto = Edit->text().trimmed();
    if (texto.isEmpty())
        return false;
    const std::optional<double> valor = LeerImporte(texto);
    if (!valor) {
        Edit->clear();
        return false;
    }
    Valor = *valor;
    return true;
}

void TFormModelo390Anterior::qvDBEdit79Enter(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    BaseAnterior = campo ? importeCampo(*campo) : 0.0;
}

void TFormModelo390Anterior::qvDBEdit79Exit(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    if (!ds::isEditState(m_registro.state()) || (!campo->isNull() && importeCampo(*campo) == BaseAnterior))
        return;
    const Casilla *casilla = m_diseno.catalogo.buscarColumna(Edit->DataField());
    if (!casilla)
        return;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390Anterior &t) {
        RecalcularCasillaModelo390Anterior(m_reglas, v, casilla->clave, t, Decimales);
    });
}

void TFormModelo390Anterior::qvDBEdit378Exit(TqvDBEdit *)
{
    // Every exit re-adds the volume, changed or not, and leaves the record
    // being edited.
    editarRegistro();
    aplicarReglas([this](ValoresCasillas &v, ValoresTrabajoModelo390Anterior &t) {
        CargarTotalesPagina6Anterior(m_reglas, v, t);
    });
}

void TFormModelo390Anterior::qvDBEdit_CompensacionExit(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    if (importeCampo(*campo) == BaseAnterior)
        return;
    aplicarReglas([](ValoresCasillas &v, ValoresTrabajoModelo390Anterior &) { SalirCompensacionAnterior(v); });
    pintarReparto(false);
}

void TFormModelo390Anterior::qvDBEdit_TerritorioComunExit(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    if (importeCampo(*campo) == BaseAnterior)
        return;
    bool reparto = false;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390Anterior &t) {
        reparto = SalirPorcentajeTerritorioAnterior(v, t.ComCuotasEjercicioAnteriorTC, [this] { return ACompensar(); });
    });
    pintarReparto(reparto);
}

void TFormModelo390Anterior::qvDBEdit_93Exit(TqvDBEdit *Edit)
{
    double valor = 0;
    if (!leerTexto(Edit, valor) || valor == BaseAnterior)
        return;
    const double anterior = BaseAnterior;
    bool reparto = false;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390Anterior &t) {
        reparto = SalirCasilla93Anterior(v, t, valor, anterior, [this] { return ACompensar(); });
    });
    pintarReparto(reparto);
}

void TFormModelo390Anterior::qvDBEdit_EntregasIntraCoExentasExit(TqvDBEdit *Edit)
{
    double valor = 0;
    if (!leerTexto(Edit, valor))
        return;
    const Casilla *casilla = m_diseno.catalogo.buscarColumna(Edit->DataField());
    const double anterior = BaseAnterior;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390Anterior &t) {
        SalirEntregaExentaAnterior(m_reglas, v, t, casilla->tag, valor, anterior);
    });
}
