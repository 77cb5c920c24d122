#pragma once

#include <QString>
#include <QStringList>

// The delete triggers of the two line tables of the Modelo 349. Deleting a
// line unlinks from its return only the VAT-book invoices behind that line:
// the invoices of its operator (same country, EU id and name) that the
// loading's query for the line's key
// takes (side, class, with or without VAT, goods or services; for an
// operator line dated from the start of the return's range, for a
// rectification a negative base dated before it), and that no other line of
// the return also stands for.
//
// Which operator and key a line stands for is read from the columns named
// by Columnas: those the user sees (the first form of the triggers, kept
// for the upgrade lists that created it) or the ones the line was stored
// with, which a corrected name, EU id, country or key does not change.
enum class ColumnasDesenlace349 { Actuales, Origen };
QString TriggerDesenlaceOperadores349(ColumnasDesenlace349 Columnas);
QString TriggerDesenlaceRectificaciones349(ColumnasDesenlace349 Columnas);

// The columns of both line tables that keep the operator and key a line was
// stored with.
QStringList ColumnasOrigen349();
// Those columns filled for the lines already stored, and the triggers that
// set them on insert and keep them on every update.
QStringList IdentidadOrigen349();
