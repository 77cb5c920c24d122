#pragma once

#include <QString>
#include <QStringList>

class TqvIBDataSet;

namespace ds {
class DataSet;
}

// Saved list filters: rows of FILTROSBUSQUEDAS, each a named filter of one
// list query (the list dataset's component name), private to its creator
// or public, possibly that user's default filter.

// What a saved filter holds, as the dialogs give it.
struct FiltroGuardado {
    QString Nombre;
    QString Observaciones;
    bool Privado = false;
    bool Defecto = false; // "Filtro Activo"
    QString NombreQuery;
    QStringList CamposSeleccionados; // the filter dialog's display entries
    QStringList ClausulaWhere;
    QStringList CamposOrdenacion;    // field names, main key first
    QStringList ColumnasGrid;        // grid column-list entries to show
};

// The multi-line columns: each line followed by CR LF, the last one too;
// read back split at line breaks.
QString TextoLineas(const QStringList &Lineas);
QStringList LineasTexto(const QString &Texto);

// The statement of the filters of one list that the user sees: private ones
// first, then default ones, then by name. Parameters ParNombreQuery and
// ParUsuarioAlta.
QStringList SqlFiltrosVisibles();

// The filter applied when a list is entered: the user's own first default
// filter in the order of SqlFiltrosVisibles, else the first public default
// one; 0 for none. Walks the open dataset and leaves it on that row.
int FiltroPorDefecto(ds::DataSet &Filtros, int Usuario);

// Writes a new saved filter through the shared editable dataset (which
// stamps creator and time, asks before the commit and commits). True when
// the row was stored; otherwise the user has had one message and the
// dataset holds nothing half-written.
bool InsercionFiltroBusqueda(TqvIBDataSet &Filtros, const FiltroGuardado &Filtro);
// Changes the dataset's current row the same way (only its creator can:
// the statement says so). Asked over another user's change of the row, the
// user may go on editing: nothing is stored, nothing told, and
// *SigueEditando (when given) says so, for the caller to show the typing
// again; without it that answer is told as a failed change. *Descartado
// (when given) says the user dropped the change: the dataset's row then
// holds the filter as stored now.
bool ModificacionFiltroBusqueda(TqvIBDataSet &Filtros, const FiltroGuardado &Filtro, bool *SigueEditando = nullptr,
                                bool *Descartado = nullptr);
