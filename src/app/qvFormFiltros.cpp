// The maintenance window's saved filters: the chooser over the list's
// visible saved filters, the default filter on entering the list, applying
// a saved filter, and the sort columns chosen from the grid's corner.
#include "app/qvForm.h"

#include "app/DialogoConfirmarProceso.h"
#include "app/FiltradoLista.h"
#include "app/FiltrosGuardados.h"
#include "app/SeleccionColumnas.h"
#include "app/Varios.h"
#include "components/qvDBGrid.h"
#include "components/qvDBLookupCombo.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"

namespace {

// Key field of the saved filters query: FiltroEncontrado is located by it, and ids are read from
// it while scanning.
const QString kId = QStringLiteral("IDFILTROSBUSQUEDAS");

// Text of a column of qFiltros' current row; the stored condition, sort and columns are multi-line
// texts that LineasTexto splits.
QString columna(ds::DataSet &filtros, const char *nombre)
{
    return filtros.fieldByName(QString::fromLatin1(nombre)).asString();
}

} // namespace

// qFiltros is always closed first, then reopened on the list's own database and transaction, for
// the active user and the list's object name. When the list is not a SQL dataset it stays closed,
// and the chooser is refreshed over the closed query.
void TFormMantenimiento::RefrescarQueryFiltros()
{
    auto *lista = qobject_cast<ds::SqlDataSet *>(dataSetLista());
    qFiltros->close();
    if (!lista) {
        qvDBLookupComboFiltro->RefreshList();
        return;
    }
    qFiltros->setDatabase(lista->database());
    qFiltros->setTransaction(lista->transaction());
    qFiltros->paramByName(QStringLiteral("ParUsuarioAlta")).setAsInteger(UsuarioActivo);
    qFiltros->paramByName(QStringLiteral("ParNombreQuery")).setAsString(lista->objectName());
    qFiltros->PrepararQuery();
    qFiltros->open();
    qvDBLookupComboFiltro->RefreshList();
}

void TFormMantenimiento::mostrarFiltroEnSelector()
{
    qvDBLookupComboFiltro->setCurrentIndex(qvDBLookupComboFiltro->findData(FiltroEncontrado));
}

// False, with nothing applied, for a list that is not a SQL dataset or when FiltroPorDefecto finds
// none (0). Otherwise the chooser shows the filter before it is applied.
bool TFormMantenimiento::AplicarFiltroPorDefecto()
{
    if (!qobject_cast<ds::SqlDataSet *>(dataSetLista()))
        return false;
    RefrescarQueryFiltros();
    const int id = FiltroPorDefecto(*qFiltros, UsuarioActivo);
    if (id == 0)
        return false;
    FiltroEncontrado = id;
    mostrarFiltroEnSelector();
    ProcedureAplicarFiltro();
    return true;
}

// Field names that the list lacks, or whose origin is empty, are skipped. For example, two names
// with origins A and B give "A, B"; with none the result is empty and no sort is made.
QString TFormMantenimiento::origenesOrden() const
{
    ds::DataSet *lista = dataSetLista();
    QStringList origenes;
    for (const QString &nombre : OrdenColumnasDefecto) {
        ds::Field *campo = lista ? lista->findField(nombre) : nullptr;
        if (campo && !campo->origin().isEmpty())
            origenes << campo->origin();
    }
    return origenes.join(QStringLiteral(", "));
}

void TFormMantenimiento::ProcedureAplicarFiltro()
{
    auto *lista = qobject_cast<ds::SqlDataSet *>(dataSetLista());
    if (!qFiltros->active())
        RefrescarQueryFiltros();
    if (!qFiltros->active() || !qFiltros->locate(kId, FiltroEncontrado)) {
        // Deleted, or made private by its creator since it was chosen: the
        // list goes back to its own way rather than to some other filter.
        FiltroEncontrado = 0;
        qvDBLookupComboFiltro->setCurrentIndex(-1);
        if (ProcedureAbrirqvQuery)
            ds::withControlsDisabled(lista, ProcedureAbrirqvQuery);
        return;
    }
    // The sort columns are taken even from a filter saved for another query; only they are, since
    // the name check comes next.
    OrdenColumnasDefecto = LineasTexto(columna(*qFiltros, "CAMPOSORDENACION"));
    if (!lista || columna(*qFiltros, "NOMBREQUERY") != lista->objectName())
        return;
    const QStringList condicion = LineasTexto(columna(*qFiltros, "CLAUSULAWHERE"));
    const QStringList columnas = LineasTexto(columna(*qFiltros, "COLUMNASGRIDVISUALIZAR"));
    const int maestro = valorFiltroPrincipal();
    // The current key is read before the filter reopens the list, so the list can return to it
    // afterwards; it is invalid for a closed or empty list, and then no locate is made.
    const QVariant clave = lista->active() && !lista->isEmpty() ? lista->fieldByName(IdPrincipal).value() : QVariant();
    bool aplicado = false;
    ds::withControlsDisabled(lista, [&]() {
        // A stored condition goes through the same check as a typed one:
        // another user may have written it. A refusal has been told once;
        // the list then shows without filter lines.
        aplicado = LimpiarFiltro(qvDBGridLista, FiltroPrincipal, maestro)
                   && AplicarLineasFiltro(*lista, condicion, FiltroPrincipal, maestro);
        if (aplicado) {
            StringColumnasDefecto = origenesOrden();
            if (!StringColumnasDefecto.isEmpty())
                OrdenarQuery(true, StringColumnasDefecto, lista, maestro, FiltroPrincipal);
        }
        // Whatever the filter steps left, the list ends open.
        if (!lista->active())
            lista->open();
        if (clave.isValid())
            lista->locate(IdPrincipal, clave);
    });
    // After a refusal the grid's columns and the chooser are left as they were.
    if (!aplicado)
        return;
    const QStringList *inicial = qvDBGridLista->ListaInicialColumnas();
    // Columns: the filter's own, else the grid's initial list, else the current selection.
    qvDBGridLista->setSelected(!columnas.isEmpty() ? columnas : inicial ? *inicial : qvDBGridLista->Selected());
    mostrarFiltroEnSelector();
}

// After applying, the grid's columns are stored and the sort is shown.
void TFormMantenimiento::ElegirFiltro(int Id)
{
    FiltroEncontrado = Id;
    ProcedureAplicarFiltro();
    qvDBGridLista->GuardarListaColumnas();
    MostrarOrdenacion(dataSetLista());
}

void TFormMantenimiento::qvDBLookupComboFiltroCloseUp()
{
    // A close after a row was chosen only clears the flag.
    if (m_filtroElegido) {
        m_filtroElegido = false;
        return;
    }
    // Closed without a choice: the list is sorted again by the current sort
    // columns and the grid's columns are stored.
    StringColumnasDefecto = origenesOrden();
    ds::DataSet *lista = dataSetLista();
    if (!StringColumnasDefecto.isEmpty() && lista && lista->active())
        OrdenarqvDBGridLista(true, qvDBGridLista);
    qvDBGridLista->GuardarListaColumnas();
    // A row still shown in the chooser becomes FiltroEncontrado without being applied again.
    if (qvDBLookupComboFiltro->currentIndex() >= 0)
        FiltroEncontrado = qvDBLookupComboFiltro->currentData().toInt();
    MostrarOrdenacion(lista);
}

void TFormMantenimiento::BuscarFiltroGuardado(const QStringList &ClausulaWhere)
{
    qvDBLookupComboFiltro->setCurrentIndex(-1);
    RefrescarQueryFiltros();
    if (!qFiltros->active())
        return;
    // The first filter whose condition equals ClausulaWhere line by line is chosen; with no match
    // the chooser stays empty.
    for (qFiltros->first(); !qFiltros->eof(); qFiltros->next()) {
        if (LineasTexto(columna(*qFiltros, "CLAUSULAWHERE")) == ClausulaWhere) {
            ElegirFiltro(qFiltros->fieldByName(kId).asInteger());
            return;
        }
    }
}

void TFormMantenimiento::qvDBGridListaSeleccionColumnasClick()
{
    // The chooser works over the grid's initial columns, loaded first, else its current selection.
    qvDBGridLista->CargarListaInicial();
    const QStringList *inicial = qvDBGridLista->ListaInicialColumnas();
    SeleccionOrdenColumnas(inicial ? *inicial : qvDBGridLista->Selected(), OrdenColumnasDefecto, qvDBGridLista);
    StringColumnasDefecto = origenesOrden();
    // Without a sort column that has an origin, no question is asked and nothing is sorted.
    if (StringColumnasDefecto.isEmpty())
        return;
    const bool ascendente = ConfirmarProceso(
        QStringLiteral("Ordenaci\u00F3n de los datos"),
        QStringLiteral("\r\n\u00BFC\u00F3mo desea ordenar los datos?\r\n\r\n\r\n- De MENOR a mayor (Ascendente) "
                       "\r\n\r\n- De MAYOR a menor (Descendente)"),
        QStringLiteral("Ascendente"), QStringLiteral("Descendente"), QStyle::SP_MessageBoxQuestion, false, QString(),
        Qt::AlignCenter, true);
    // The answer becomes the Orden argument of the sort.
    OrdenarqvDBGridLista(ascendente, qvDBGridLista);
    MostrarOrdenacion(dataSetLista());
}
