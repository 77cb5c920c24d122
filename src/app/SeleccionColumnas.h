#pragma once

#include <QStringList>

#include <optional>

class TqvDBGrid;

// The column chooser of the lists. The column lists are the grid's entries
// (field name, Tab, width, Tab, title, Tab, ...); the dialog shows titles.

// Chooses which columns Grid shows, in which order, among ColumnasDefecto,
// and stores the layout. Cancel changes nothing.
void SeleccionColumnas(const QStringList &ColumnasDefecto, TqvDBGrid *Grid);

// Chooses the fields a list is sorted by, main key first, among the columns
// of ColumnasDefecto; OrdenColumnasDefecto receives their field names. OK
// with none chosen keeps the previous ones; "Valores Por Defecto" puts the
// grid's initial columns back and stores them.
void SeleccionOrdenColumnas(const QStringList &ColumnasDefecto, QStringList &OrdenColumnasDefecto, TqvDBGrid *Grid);

// The rules of the two routines, apart from the dialog. Resultado is how the
// dialog closed (ListasEmparejadas::Resultado), Elegidas the chosen values.
// The grid's column list after the column chooser; nullopt leaves it as it
// was.
std::optional<QStringList> ColumnasResultantes(int Resultado, const QStringList &Elegidas,
                                               const QStringList &ColumnasDefecto, const QStringList &ListaInicial);
// The sort fields after the sort chooser.
QStringList OrdenResultante(int Resultado, const QStringList &Elegidas, const QStringList &OrdenAnterior);
