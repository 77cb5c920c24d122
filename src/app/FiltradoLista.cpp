/*
 * Edits a grid's list query text to filter or sort it, then reopens it. FiltrarInformacion fills
 * the filter dialog from the grid's columns, and its AlAceptar callback applies the composed lines
 * through AplicarLineasFiltro. AplicarLineasFiltro checks written conditions against the fields'
 * origins, swaps in the filter lines, then prepares and opens the query. On any failure it
 * restores the former text before informar reports the error once. LimpiarFiltro and OrdenarQuery
 * rewrite the same text with the line helpers. Each rewrite closes the query first and binds the
 * master parameter again.
 */
#include "app/FiltradoLista.h"

#include "app/CondicionFiltro.h"
#include "app/DialogoAviso.h"
#include "app/DialogoFiltrar.h"
#include "app/ErrorBaseDatos.h"
#include "app/LineasLista.h"
#include "components/qvDBGrid.h"
#include "components/qvScanSql.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/firebird/Error.h"
#include "platform/sqldataset/SqlDataSet.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/SilentAbort.h"

#include <QApplication>
#include <QListWidget>

namespace {

// An empty field name means the list has no master parameter, so nothing is bound.
void bindMaestro(ds::SqlDataSet &q, const QString &campo, int valor)
{
    if (!campo.isEmpty())
        q.paramByName(campo).setAsInteger(valor);
}

// Each entry of the grid's column list is tab-separated with the field name first, and the active
// column indexes that list. A null dataset or an index outside the list, such as -1, gives null.
ds::Field *campoActivo(TqvDBGrid *grid)
{
    ds::DataSet *set = grid->DataSet();
    const int columna = grid->ColumnaActiva();
    const QStringList columnas = grid->Selected();
    if (!set || columna < 0 || columna >= columnas.size())
        return nullptr;
    return set->findField(columnas.at(columna).section(QLatin1Char('\t'), 0, 0));
}

// Preparing only when not yet prepared keeps the same statement from being prepared twice.
void preparar(ds::SqlDataSet &q)
{
    if (!q.prepared())
        q.prepare();
}

// Reports a failure to open the filtered list once: a condition the database
// refuses with that explanation before the engine's text, a record in use or
// a lost connection with the program's notice (its silent abort ends here),
// anything else plainly.
void informar(const std::exception_ptr &error)
{
    try {
        // Rethrowing the stored exception lets the catch clauses sort it by type.
        std::rethrow_exception(error);
    } catch (const fb::Error &e) {
        // Only a lock conflict or a lost connection goes on to ErrorBaseDatos. Its closing silent
        // abort is caught so the caller can still return false.
        if (!e.isLockConflict() && !e.isConnectionLost()) {
            // The database refused the condition itself.
            Aviso(QStringLiteral("Aviso\r\nLa condición del filtro no es válida: la base de datos no la admite.\r\n\r\n")
                  + QString::fromStdString(e.what()));
            return;
        }
        try {
            ErrorBaseDatos(e);
        } catch (const ui::SilentAbort &) {
        }
    } catch (const ui::SilentAbort &) {
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    } catch (...) {
        Aviso(QStringLiteral("Error"), QStringLiteral("Error desconocido"));
    }
}

} // namespace

// Fields without an origin add nothing; the order is that of the dataset's fields.
QStringList OrigenesLista(const ds::DataSet &Query)
{
    QStringList origenes;
    for (ds::Field *f : Query.fields())
        if (!f->origin().isEmpty())
            origenes << f->origin();
    return origenes;
}

bool LimpiarFiltro(TqvDBGrid *qvDBGridFiltrar, const QString &CampoFiltradoInicial, int ValorFiltradoInicial)
{
    auto *query = qobject_cast<ds::SqlDataSet *>(qvDBGridFiltrar->DataSet());
    if (!query)
        return false;
    // Grid filtering is switched off while the query text changes and back on once the rewrite
    // returns.
    qvDBGridFiltrar->setFiltrarRejillas(false);
    bool hecho = false;
    ds::withControlsDisabled(query, [&]() {
        query->close();
        // When no base-condition line is found, the query stays closed with its text unchanged.
        const std::optional<QStringList> limpio = LineasSinFiltro(query->sql());
        if (!limpio) {
            Aviso(QStringLiteral("Error"), QStringLiteral("Imposible Inicializar el Filtro"));
            return;
        }
        // The text is set only when removing the filter lines actually changed it.
        if (*limpio != query->sql())
            query->setSql(*limpio);
        bindMaestro(*query, CampoFiltradoInicial, ValorFiltradoInicial);
        hecho = true;
    });
    qvDBGridFiltrar->setFiltrarRejillas(true);
    return hecho;
}

void OrdenarQuery(bool Asc, const QString &CampoActivo, ds::DataSet *Query, int ValorFiltradoInicial,
                  const QString &CampoFiltradoInicial)
{
    auto *query = qobject_cast<ds::SqlDataSet *>(Query);
    // This is checked before the dataset type, so a blank field gets the message even on a list
    // that cannot be sorted.
    if (CampoActivo.trimmed().isEmpty()) {
        Aviso(QStringLiteral("Error"), QStringLiteral("Imposible Ordenar por Este Campo"));
        return;
    }
    if (!query)
        return;
    // Both origins and plain field names count, so a column may be named either way.
    QStringList permitidos = OrigenesLista(*query);
    for (ds::Field *f : query->fields())
        permitidos << f->fieldName();
    // Only the list's own columns may reach the sort line.
    if (!CampoOrdenable(CampoActivo, permitidos)) {
        Aviso(QStringLiteral("Error"), QStringLiteral("Imposible Ordenar por Este Campo"));
        return;
    }
    ds::withControlsDisabled(query, [&]() {
        query->close();
        // The new text is built from the current one, and unchanged text is not set again.
        const QStringList lineas = LineasOrdenLista(query->sql(), CampoActivo, Asc);
        if (lineas != query->sql())
            query->setSql(lineas);
        bindMaestro(*query, CampoFiltradoInicial, ValorFiltradoInicial);
        preparar(*query);
        query->open();
    });
}

bool AplicarLineasFiltro(ds::SqlDataSet &Query, const QStringList &Lineas, const QString &CampoFiltradoInicial,
                         int ValorFiltradoInicial)
{
    // The former text and open state are kept so a failed open can put the list back as it was.
    const QStringList anterior = Query.sql();
    const bool estabaAbierta = Query.active();
    QStringList origenes = OrigenesLista(Query);
    const QString texto = Lineas.join(QLatin1Char('\n'));
    // Only non-blank filter text is checked; blank lines just leave the list without filter lines.
    if (!texto.trimmed().isEmpty()) {
        if (origenes.isEmpty()) {
            // The list was never opened: its origins come with its first open.
            Query.open();
            origenes = OrigenesLista(Query);
        }
        // A message comes back only for refused text, and the query's text is still untouched at
        // this point.
        if (const std::optional<QString> error = ErrorCondicionFiltro(texto, origenes)) {
            Aviso(QStringLiteral("Error"), *error);
            return false;
        }
    }
    // Filter lines are removed from the former text before the new ones go in, so applying a
    // filter twice does not stack the conditions.
    const std::optional<QStringList> limpio = LineasSinFiltro(anterior);
    if (!limpio) {
        Aviso(QStringLiteral("Error"), QStringLiteral("Imposible Inicializar el Filtro"));
        return false;
    }
    std::exception_ptr error;
    ds::withControlsDisabled(&Query, [&]() {
        try {
            Query.close();
            Query.setSql(LineasConFiltro(*limpio, Lineas));
            bindMaestro(Query, CampoFiltradoInicial, ValorFiltradoInicial);
            // Prepared here, so that a statement the database refuses is
            // reported once, below, and not by the open as well.
            preparar(Query);
            Query.open();
        } catch (...) {
            // The exception is kept and reported after the controls come back; the query is
            // closed, and its former text and parameter are restored.
            error = std::current_exception();
            Query.close();
            Query.setSql(anterior);
            bindMaestro(Query, CampoFiltradoInicial, ValorFiltradoInicial);
            // A list that was closed before stays closed. A failed reopen is ignored because the
            // first error is the one reported.
            if (estabaAbierta) {
                try {
                    Query.open();
                } catch (...) {
                }
            }
        }
    });
    if (error) {
        informar(error);
        return false;
    }
    return true;
}

bool FiltrarInformacion(TqvDBGrid *qvDBGridFiltrar, const QString &CampoFiltradoInicial, int ValorFiltradoInicial,
                        QStringList &SentenciaWhere, QStringList &FiltroAplicado)
{
    // The active column must be a field with an origin, since the filter condition is written
    // against origins.
    ds::Field *activo = campoActivo(qvDBGridFiltrar);
    if (!activo || activo->origin().isEmpty()) {
        Aviso(QStringLiteral("\t\n\t\nImposible Filtrar por este Campo"));
        return false;
    }
    ds::DataSet *set = qvDBGridFiltrar->DataSet();
    TFormDialogoFiltrar dialogo(QApplication::activeWindow());
    const QStringList *iniciales = qvDBGridFiltrar->ListaInicialColumnas();
    // The grid's initial column list is used when it has entries; otherwise the dialog is filled
    // from the current selection.
    const QStringList columnas = iniciales && !iniciales->isEmpty() ? *iniciales : qvDBGridFiltrar->Selected();
    int preseleccion = -1;
    for (const QString &entrada : columnas) {
        const QString nombre = entrada.section(QLatin1Char('\t'), 0, 0);
        const QString titulo = entrada.section(QLatin1Char('\t'), 2, 2);
        ds::Field *campo = set->findField(nombre);
        // Fields tagged 777 are left out of the dialog.
        if (campo && campo->tag() == 777)
            continue;
        // Only a field of exactly that name lends its origin.
        const QString origen = campo && campo->fieldName() == nombre ? campo->origin() : QString();
        // The dialog's count before the add is the index the active field's entry will take.
        if (campo == activo)
            preseleccion = dialogo.ListBoxOrigenCampos->count();
        dialogo.AnadirCampo(titulo, nombre, origen);
    }
    dialogo.Preparar(qvDBGridFiltrar, FiltroAplicado, SentenciaWhere);
    // The active field is preselected only when it has a display label.
    if (preseleccion >= 0 && !activo->displayLabel().isEmpty())
        dialogo.ElegirCampo(preseleccion);

    // "Aceptar" applies the filter; a refused one leaves the dialog open on
    // what the user composed.
    auto *query = qobject_cast<ds::SqlDataSet *>(set);
    bool aplicado = false;
    // aplicado records that the button already applied the filter, so it is not applied a second
    // time after the dialog closes.
    dialogo.AlAceptar = [&](const QStringList &lineas) {
        if (!query) {
            Aviso(QStringLiteral("Aviso"), QStringLiteral("Esta lista no se puede filtrar."));
            return false;
        }
        aplicado = AplicarLineasFiltro(*query, lineas, CampoFiltradoInicial, ValorFiltradoInicial);
        return aplicado;
    };
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormDialogoFiltrar");
    request.caption = dialogo.windowTitle();
    request.dialog = &dialogo;
    request.run = [&dialogo]() { return dialogo.exec(); };
    // A cancel, or a dataset that is not a SqlDataSet, returns false with the output lists
    // untouched.
    if (ui::showDialog(request) != QDialog::Accepted || !query)
        return false;
    // Closed with OK otherwise than by its button (a scripted answer).
    if (!aplicado && !AplicarLineasFiltro(*query, dialogo.ClausulaWhere(), CampoFiltradoInicial, ValorFiltradoInicial))
        return false;
    // The output lists are written only after a successful apply, so on any false return they keep
    // what they came in with.
    FiltroAplicado = dialogo.Entradas();
    SentenciaWhere = dialogo.ClausulaWhere();
    // Columns chosen in the dialog replace the grid's selection; with none chosen, the list the
    // dialog was filled from is set back.
    qvDBGridFiltrar->setSelected(!dialogo.ColumnasGrid.isEmpty() ? dialogo.ColumnasGrid : columnas);
    return true;
}
