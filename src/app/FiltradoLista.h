#pragma once

#include <QString>
#include <QStringList>

class TqvDBGrid;

namespace ds {
class DataSet;
class SqlDataSet;
} // namespace ds

// Filtering and sorting a grid's list query by editing its lines (the
// filter lines between its base-condition line and its sort line). Each
// routine binds the list's master parameter again (CampoFiltradoInicial,
// empty for none) before the list reopens. A list is any dataset over a
// select, a query or an editable set that is also its window's record (the
// Modelo 349's returns); a list of another kind is neither filtered nor
// sorted.

// Runs the filter dialog for the grid and applies what it makes: true when
// a filter was applied. FiltroAplicado and SentenciaWhere start the dialog
// and receive its display lines and then its WHERE lines. Written condition
// text that does not pass the check is refused with its message; a filter
// the database refuses is reported once; either way the list stays as it was
// and the dialog stays open, as it does (saying so) over a list that cannot
// be filtered.
bool FiltrarInformacion(TqvDBGrid *qvDBGridFiltrar, const QString &CampoFiltradoInicial, int ValorFiltradoInicial,
                        QStringList &SentenciaWhere, QStringList &FiltroAplicado);

// Removes the filter lines of the grid's query and leaves it closed; false
// (with its message) when the query has no base-condition line.
bool LimpiarFiltro(TqvDBGrid *qvDBGridFiltrar, const QString &CampoFiltradoInicial, int ValorFiltradoInicial);

// Sorts a list query by CampoActivo (its fields' origins or names, joined
// by ", ") and reopens it; anything else is refused with its message.
void OrdenarQuery(bool Asc, const QString &CampoActivo, ds::DataSet *Query, int ValorFiltradoInicial,
                  const QString &CampoFiltradoInicial);

// Replaces a list query's filter lines by these (checked first) and
// reopens it. On a refusal, or when the database refuses the text, the
// query gets its former text back and the user one message; false then.
bool AplicarLineasFiltro(ds::SqlDataSet &Query, const QStringList &Lineas, const QString &CampoFiltradoInicial,
                         int ValorFiltradoInicial);

// The names a list's filter and sort text may use: its fields' origins.
QStringList OrigenesLista(const ds::DataSet &Query);
