/*
 * Stores saved list filters through a shared editable dataset and reads them back.
 * InsercionFiltroBusqueda and ModificacionFiltroBusqueda both go through escribir. escribir puts
 * the dataset in insert or edit, fills every column and posts. On any failure it undoes the row
 * with deshacer and tells the user once. Multi-line columns are written with TextoLineas and read
 * with LineasTexto. FiltroPorDefecto walks the rows of SqlFiltrosVisibles to pick the default
 * filter.
 */
#include "app/FiltrosGuardados.h"

#include "app/DialogoAviso.h"
#include "app/ErrorBaseDatos.h"
#include "app/Varios.h"
#include "components/qvIBDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/RowChanged.h"
#include "platform/firebird/Error.h"
#include "platform/ui/SilentAbort.h"

#include <QDateTime>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void texto(ds::DataSet &t, const char *campo, const QString &valor)
{
    t.fieldByName(QString::fromLatin1(campo)).setAsString(valor);
}

void entero(ds::DataSet &t, const char *campo, int valor)
{
    t.fieldByName(QString::fromLatin1(campo)).setAsInteger(valor);
}

// Leaves the shared dataset as the database holds it after a failed write:
// a record still being written is cancelled, posted work that was not
// committed is rolled back, so a later commit cannot store it.
void deshacer(TqvIBDataSet &t)
{
    // A row still in insert or edit is only cancelled; a row already posted but not committed is
    // rolled back instead.
    if (t.state() == ds::DataSetState::Insert || t.state() == ds::DataSetState::Edit)
        t.cancel();
    else if (t.GetEstadoModificado())
        t.Rollback(false);
}

bool escribir(TqvIBDataSet &t, const FiltroGuardado &f, bool nuevo, bool *sigueEditando, bool *descartado)
{
    const QString errorPropio =
        nuevo ? QStringLiteral("\t\n\t\nError al insertar el Filtro") : QStringLiteral("\t\n\t\nError al modificar el Filtro");
    try {
        // A dataset already in insert or edit is written into as it stands rather than starting
        // another row.
        if (t.state() != ds::DataSetState::Insert && t.state() != ds::DataSetState::Edit) {
            if (nuevo)
                t.append();
            else
                t.edit();
        }
        texto(t, "NOMBREFILTRO", f.Nombre);
        texto(t, "NOMBREQUERY", f.NombreQuery);
        texto(t, "CAMPOSSELECCIONADOS", TextoLineas(f.CamposSeleccionados));
        texto(t, "CLAUSULAWHERE", TextoLineas(f.ClausulaWhere));
        texto(t, "CAMPOSORDENACION", TextoLineas(f.CamposOrdenacion));
        texto(t, "COLUMNASGRIDVISUALIZAR", TextoLineas(f.ColumnasGrid));
        texto(t, "OBSERVACIONES", f.Observaciones);
        entero(t, "PRIVADO", f.Privado ? 1 : 0);
        entero(t, "FILTRODEFECTO", f.Defecto ? 1 : 0);
        // The save time is set again by every change.
        t.fieldByName(QStringLiteral("FECHAALTA")).setAsDateTime(QDateTime::currentDateTime());
        // New rows record the creator and changes record the modifier, both as UsuarioActivo.
        if (nuevo)
            entero(t, "USUARIOALTA", UsuarioActivo);
        else
            entero(t, "USUARIOMODIFICACION", UsuarioActivo);
        t.post();
    } catch (const fb::Error &e) {
        deshacer(t);
        try {
            // ErrorBaseDatos ends in a silent abort, and catching it here turns that abort into a
            // false return.
            ErrorBaseDatos(e);
        } catch (const ui::SilentAbort &) {
        }
        return false;
    } catch (const ui::SilentAbort &) {
        deshacer(t);
        return false;
    } catch (const ds::RowChanged &e) {
        // Another user's change, the typing dropped as the user chose: the
        // dataset shows the filter as stored.
        deshacer(t);
        // descartado is set only when the caller passed a pointer; insertions pass none.
        if (descartado)
            *descartado = true;
        try {
            ErrorNoBaseDatos(e);
        } catch (const ui::SilentAbort &) {
        }
        return false;
    } catch (const ds::DataSetError &e) {
        deshacer(t);
        // Asked over another user's change, the user goes on editing: what
        // was typed stays with the caller, nothing is stored.
        if (e.isAbort() && sigueEditando) {
            *sigueEditando = true;
            return false;
        }
        // Any other dataset error is told with the filter's own message and the error's text, and
        // so is an abort when no sigueEditando pointer was given.
        Aviso(errorPropio + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception &e) {
        deshacer(t);
        Aviso(errorPropio + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    // A post that returned without an exception can still be reported by the dataset as dropped,
    // and that counts as not stored.
    if (t.PostDescartado()) {
        Aviso(QStringLiteral("\t\n\t\nNo se guard\u00F3 el filtro de busqueda."));
        return false;
    }
    return true;
}

} // namespace

QString TextoLineas(const QStringList &Lineas)
{
    QString salida;
    // Each line, the last one included, gets CR LF: an empty list gives an empty string and ["a"]
    // gives "a\r\n".
    for (const QString &linea : Lineas)
        salida += linea + kCrLf;
    return salida;
}

QStringList LineasTexto(const QString &Texto)
{
    // CR LF is folded to LF before splitting, and the empty piece after the final break is
    // dropped. So "a\r\nb\r\n" gives ["a","b"], and an empty text gives no lines.
    QStringList lineas = QString(Texto).replace(kCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'));
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

QStringList SqlFiltrosVisibles()
{
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM FILTROSBUSQUEDAS"),
            QStringLiteral("WHERE (NombreQuery = :ParNombreQuery) And ( (Privado = 0) Or ( (Privado = 1) And "
                           "(UsuarioAlta = :ParUsuarioAlta) ) )"),
            QStringLiteral("ORDER BY PRIVADO DESC, FILTRODEFECTO DESC, NOMBREFILTRO;")};
}

int FiltroPorDefecto(ds::DataSet &Filtros, int Usuario)
{
    // Each search starts from the first row and stops on the first default row that the extra test
    // accepts, returning its id. The dataset is left on that row, or past the end when nothing
    // matches.
    const auto buscar = [&](auto cumple) {
        for (Filtros.first(); !Filtros.eof(); Filtros.next())
            if (Filtros.fieldByName(QStringLiteral("FILTRODEFECTO")).asInteger() == 1 && cumple())
                return Filtros.fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
        return 0;
    };
    if (!Filtros.active())
        return 0;
    // The user's own default is sought first, by creator and whether private or not. The first
    // public default counts only when the user has none, and an id of 0 is taken as none found.
    int id = buscar([&]() { return Filtros.fieldByName(QStringLiteral("USUARIOALTA")).asInteger() == Usuario; });
    if (id == 0)
        id = buscar([&]() { return Filtros.fieldByName(QStringLiteral("PRIVADO")).asInteger() == 0; });
    return id;
}

bool InsercionFiltroBusqueda(TqvIBDataSet &Filtros, const FiltroGuardado &Filtro)
{
    return escribir(Filtros, Filtro, true, nullptr, nullptr);
}

bool ModificacionFiltroBusqueda(TqvIBDataSet &Filtros, const FiltroGuardado &Filtro, bool *SigueEditando,
                                bool *Descartado)
{
    // Both outputs start false, so a caller never reads a value left from an earlier call.
    if (SigueEditando)
        *SigueEditando = false;
    if (Descartado)
        *Descartado = false;
    return escribir(Filtros, Filtro, false, SigueEditando, Descartado);
}
