// The box editing of the return window: the editing model
// (EdicionModelo390) runs the rules over the boxes; here the boxes are read
// from the page datasets, what the rules changed is written back, and the
// boxes they open, close or colour are shown so.
#include "modelo390/Modelo390.h"

#include "app/ModuloDatosModelo390.h"
#include "components/qvDBEdit.h"
#include "modelo390/PaginaCasillas.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CompensacionPeriodos.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/EdicionModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

void TFormModelo390::conectarCasilla(TqvDBEdit *Edit, const Casilla &c)
{
    // Every box the user can type an amount into is checked on leaving it;
    // the model runs the rules of those that have them.
    const RolCasilla rol = m_edicion->Rol(c.clave);
    if (rol == RolCasilla::Ninguno && (c.soloLectura || !LlevaImporte(c.tipo)))
        return;
    connect(Edit, &TqvDBEdit::Enter, this, ui::guarded([this, Edit] { entrarCasilla(Edit); }));
    // Closing the window closes the pages first: the box then left has
    // nothing to recompute.
    connect(Edit, &TqvDBEdit::Exit, this, ui::guarded([this, Edit](const QString &) {
                if (Edit->Field())
                    salirCasilla(Edit);
            }));
    if (TecleaImporte(rol)) {
        m_tecladoImporte.insert(Edit);
        Edit->installEventFilter(this);
    }
}

void TFormModelo390::entrarCasilla(TqvDBEdit *Edit)
{
    const Casilla *c = m_diseno.catalogo.buscarColumna(Edit->DataField());
    const ds::Field *campo = Edit->Field();
    if (c)
        m_edicion->Entrar(c->clave, campo ? campo->value() : QVariant());
}

void TFormModelo390::salirCasilla(TqvDBEdit *Edit)
{
    const Casilla *c = m_diseno.catalogo.buscarColumna(Edit->DataField());
    if (!c)
        return;
    const bool enEdicion = ds::isEditState(Edit->Field()->dataSet()->state());
    AspectoCasillas aspecto;
    aplicarReglas([&](ValoresCasillas &v) { aspecto = m_edicion->Salir(c->clave, v, enEdicion); });
    mostrarAspecto(aspecto);
}

void TFormModelo390::mostrarAspecto(const AspectoCasillas &Aspecto)
{
    MostrarAspectoCasillas(Aspecto, m_diseno.catalogo, m_editsCasillas, ficheroDelAnio());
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
    // The editing rules leave the values as they were when they refuse (the
    // box left back at its value), which is what is written then.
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
    TqvIBDataSet &p6 = m_datos.PaginaModelo390(m_diseno.liquidacion.pagina);
    return CuotasACompensarPrimerPeriodo(*p6.database(), *p6.transaction());
}

void TFormModelo390::CalcularTotales()
{
    aplicarReglas([this](ValoresCasillas &v) { m_edicion->CalcularTotales(v); });
}
