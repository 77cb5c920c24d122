// The box editing of the 2012 return window: leaving a changed box runs the
// layout's rules (RecalculoModelo390_2012, RepartoTerritorioModelo390_2012)
// over the record's amounts, and what changed is written back.
#include "modelo390/Modelo390_2012.h"

#include "app/FormatoNumerico.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Varios.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/RecalculoModelo390_2012.h"
#include "modelo390/engine/RepartoTerritorioModelo390_2012.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QKeyEvent>

namespace {

// The last page whose boxes get handlers in conectarCasilla; boxes on page 1, on page 5 and on
// pages above this one get neither an enter nor an exit handler.
constexpr int PaginaLiquidacion = 6;
// The only box that leerValores and escribirValores convert between the record's text and the
// amount the rules work with.
const ClaveCasilla Casilla65{4, QStringLiteral("65")};

// Box 65 is kept as a text holding an amount ("1500,25").
QVariant importeDeTexto(const QVariant &Valor)
{
    if (Valor.isNull())
        return Valor;
    QString texto = Valor.toString();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return texto.toDouble();
}

// Always two decimals with a comma, so 1500.25 is stored as "1500,25" and 3 as "3,00"; null stays
// null.
QVariant textoDeImporte(const QVariant &Valor)
{
    if (Valor.isNull())
        return Valor;
    return QString::number(Valor.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Read-only boxes get no handlers. On the remaining pages every box records its value on entering,
// and the exit rule is the first branch that matches in this order: pages 2 to 4 get the general
// recomputation; on page 6 box 85 comes first, then percentage boxes, box 93, the exempt entries
// and box 110. Other boxes get no exit rule.
void TFormModelo390_2012::conectarCasilla(TqvDBEdit *Edit, const Casilla &c)
{
    if (c.soloLectura)
        return;
    // Connects the box's Exit to the given rule, which runs only while the box is still bound to a
    // field.
    const auto alSalir = [this, Edit](void (TFormModelo390_2012::*Regla)(TqvDBEdit *)) {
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
    // Every wired box sets BaseAnterior on entering; each exit rule compares against it.
    connect(Edit, &TqvDBEdit::Enter, this, ui::guarded([this, Edit] { qvDBEdit79Enter(Edit); }));
    if (pagina <= 4) {
        alSalir(&TFormModelo390_2012::qvDBEdit79Exit);
    } else if (n == QLatin1String("85")) {
        // Kept so pintarReparto can enable or disable the compensation box.
        qvDBEdit_Compensacion = Edit;
        alSalir(&TFormModelo390_2012::qvDBEdit_CompensacionExit);
    } else if (c.tipo == TipoCasilla::Porcentaje) {
        // Collected so that pintarReparto enables or disables all the percentage boxes together.
        m_porcentajes << Edit;
        alSalir(&TFormModelo390_2012::qvDBEdit_TerritorioComunExit);
    } else if (n == QLatin1String("93")) {
        qvDBEdit_93 = Edit;
        // Registering the box in m_tecladoImporte and filtering its events lets teclaImporte
        // replace or refuse the characters typed into it.
        m_tecladoImporte.insert(Edit);
        Edit->installEventFilter(this);
        alSalir(&TFormModelo390_2012::qvDBEdit_93Exit);
    } else if (c.tag >= 1 && c.tag <= 3 && (c.reglas & ReglaPagina6)) {
        m_tecladoImporte.insert(Edit);
        Edit->installEventFilter(this);
        alSalir(&TFormModelo390_2012::qvDBEdit_EntregasIntraCoExentasExit);
    } else if (n == QLatin1String("110")) {
        alSalir(&TFormModelo390_2012::qvDBEdit378Exit);
    }
}

// Returns true when the key has been consumed. Unregistered boxes, keys without text and
// non-printing keys get the normal handling. TeclaImporte2012 decides the rest: a null result
// swallows the key, the same character goes through unchanged, and a different character is
// inserted in place of the typed one.
bool TFormModelo390_2012::teclaImporte(QObject *Edit, QKeyEvent *Tecla)
{
    if (!m_tecladoImporte.contains(Edit) || Tecla->text().isEmpty())
        return false;
    // Control keys (Enter, Backspace, Tab) move and edit as in any box.
    const QChar tecleada = Tecla->text().at(0);
    if (!tecleada.isPrint())
        return false;
    const QChar tecla = TeclaImporte2012(tecleada);
    if (tecla.isNull())
        return true;
    if (tecla == tecleada)
        return false;
    static_cast<TqvDBEdit *>(Edit)->insert(QString(tecla));
    return true;
}

// Copies every catalogue box from its record column into a fresh set of values; box 65 is
// converted from text into an amount.
ValoresCasillas TFormModelo390_2012::leerValores() const
{
    ValoresCasillas valores;
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        const QVariant valor = m_registro.fieldByName(c.columna).value();
        valores.asignar(c.clave, c.clave == Casilla65 ? importeDeTexto(valor) : valor);
    }
    return valores;
}

// Writes only the boxes present in Valores and skips those whose value has not changed. Box 65 is
// compared as an amount, so "1500,2" and "1500,20" count as equal. The record is put into editing
// only when some box really differs.
void TFormModelo390_2012::escribirValores(const ValoresCasillas &Valores)
{
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        if (!Valores.contiene(c.clave))
            continue;
        ds::Field &campo = m_registro.fieldByName(c.columna);
        const QVariant valor = c.clave == Casilla65 ? textoDeImporte(Valores.valor(c.clave)) : Valores.valor(c.clave);
        if (c.clave == Casilla65 ? importeDeTexto(campo.value()) == importeDeTexto(valor) : campo.value() == valor)
            continue;
        editarRegistro();
        campo.setValue(valor);
    }
}

// Gathers the four working amounts that the rules read and change alongside the boxes.
ValoresTrabajoModelo390_2012 TFormModelo390_2012::trabajo() const
{
    return {ComCuotasEjercicioAnteriorTC, EntregasIntracomunitariasExentas, ExportacionesExentasConDrchoDedu,
            EntregasBienesInstalacionOtrosEM};
}

// Puts the four working amounts back into the window's own members.
void TFormModelo390_2012::ponerTrabajo(const ValoresTrabajoModelo390_2012 &Trabajo)
{
    ComCuotasEjercicioAnteriorTC = Trabajo.ComCuotasEjercicioAnteriorTC;
    EntregasIntracomunitariasExentas = Trabajo.EntregasIntracomunitariasExentas;
    ExportacionesExentasConDrchoDedu = Trabajo.ExportacionesExentasConDrchoDedu;
    EntregasBienesInstalacionOtrosEM = Trabajo.EntregasBienesInstalacionOtrosEM;
}

// The rules work on a copy of the record's values and of the working amounts. Both are written
// back afterwards, whether the rules finished or threw.
void TFormModelo390_2012::aplicarReglas(
    const std::function<void(ValoresCasillas &, ValoresTrabajoModelo390_2012 &)> &Reglas)
{
    // What a rule wrote before it failed is kept, as a rule that writes
    // field by field would keep it.
    ValoresCasillas valores = leerValores();
    ValoresTrabajoModelo390_2012 t = trabajo();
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

// The compensation carried over from the earlier book, read through the data module's query
// connection. The rules receive it as a callback, so it is queried only when a rule asks for it.
double TFormModelo390_2012::ACompensar()
{
    return CompensacionLibroAnterior(*m_datos.qConsultas.database(), *m_datos.qConsultas.transaction());
}

// During a split the compensation box is disabled. The percentage boxes and box 93 are disabled
// only when there is no split and TerritoriosBloqueados2012 reports them as locked.
void TFormModelo390_2012::pintarReparto(bool Reparto)
{
    if (qvDBEdit_Compensacion)
        PintarDisponible(qvDBEdit_Compensacion, !Reparto);
    const bool bloqueados = !Reparto && TerritoriosBloqueados2012(leerValores());
    for (TqvDBEdit *e : m_porcentajes)
        PintarDisponible(e, !bloqueados);
    if (qvDBEdit_93)
        PintarDisponible(qvDBEdit_93, !bloqueados);
}

// Returns false without touching Valor when the box is blank. When LeerImporte cannot read the
// text, the box is also cleared, so the caller's rule does not run.
bool TFormModelo390_2012::leerTexto(TqvDBEdit *Edit, double &Valor)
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

// A box without a field, or with a null field, counts as 0.
void TFormModelo390_2012::qvDBEdit79Enter(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    BaseAnterior = campo && !campo->isNull() ? campo->asFloat() : 0.0;
}

// Nothing happens unless the record is being edited and the value differs from the one on
// entering; a null field always counts as changed, even when BaseAnterior is 0. A box missing from
// the catalogue is also skipped.
void TFormModelo390_2012::qvDBEdit79Exit(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    if (!ds::isEditState(m_registro.state()) || (!campo->isNull() && campo->asFloat() == BaseAnterior))
        return;
    const Casilla *casilla = m_diseno.catalogo.buscarColumna(Edit->DataField());
    if (!casilla)
        return;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390_2012 &t) {
        RecalcularCasillaModelo390_2012(v, casilla->clave, t, Decimales);
    });
}

void TFormModelo390_2012::qvDBEdit378Exit(TqvDBEdit *)
{
    // Every exit re-adds the volume, changed or not, and leaves the record
    // being edited.
    editarRegistro();
    aplicarReglas([](ValoresCasillas &v, ValoresTrabajoModelo390_2012 &t) { CargarTotalesPagina6_2012(v, t); });
}

// Here a null field counts as 0, so emptying a box that held 0 runs nothing. After the
// compensation rule, the boxes are painted as if no split were in progress.
void TFormModelo390_2012::qvDBEdit_CompensacionExit(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    if ((campo->isNull() ? 0.0 : campo->asFloat()) == BaseAnterior)
        return;
    aplicarReglas([](ValoresCasillas &v, ValoresTrabajoModelo390_2012 &) { SalirCompensacion2012(v); });
    pintarReparto(false);
}

// Whether the rule reports a split decides how pintarReparto paints the compensation, percentage
// and box 93 edits.
void TFormModelo390_2012::qvDBEdit_TerritorioComunExit(TqvDBEdit *Edit)
{
    const ds::Field *campo = Edit->Field();
    if ((campo->isNull() ? 0.0 : campo->asFloat()) == BaseAnterior)
        return;
    bool reparto = false;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390_2012 &t) {
        reparto = SalirPorcentajeTerritorio2012(v, t.ComCuotasEjercicioAnteriorTC, [this] { return ACompensar(); });
    });
    pintarReparto(reparto);
}

// Uses the typed text rather than the field. A blank or unreadable text, or a value equal to the
// one on entering, runs nothing; the value on entering is handed to the rule together with the new
// one.
void TFormModelo390_2012::qvDBEdit_93Exit(TqvDBEdit *Edit)
{
    double valor = 0;
    if (!leerTexto(Edit, valor) || valor == BaseAnterior)
        return;
    const double anterior = BaseAnterior;
    bool reparto = false;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390_2012 &t) {
        reparto = SalirCasilla93_2012(v, t, valor, anterior, [this] { return ACompensar(); });
    });
    pintarReparto(reparto);
}

// No comparison with the value on entering: any readable text reruns the rule, and the box's tag
// selects which exempt entry it updates.
void TFormModelo390_2012::qvDBEdit_EntregasIntraCoExentasExit(TqvDBEdit *Edit)
{
    double valor = 0;
    if (!leerTexto(Edit, valor))
        return;
    const Casilla *casilla = m_diseno.catalogo.buscarColumna(Edit->DataField());
    const double anterior = BaseAnterior;
    aplicarReglas([&](ValoresCasillas &v, ValoresTrabajoModelo390_2012 &t) {
        SalirEntregaExenta2012(v, t, casilla->tag, valor, anterior);
    });
}
