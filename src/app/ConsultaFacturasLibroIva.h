#pragma once

#include <QString>
#include <QStringList>

class TqvIBQuery;

// The VAT-book invoices of the intra-community class that a Modelo 349
// return holds (included) or could hold (excluded: within its dates and held
// by no return), one side at a time. The select list and joins are fixed;
// the conditions and the order are rebuilt on every load. Every value is a
// parameter: ParTipoIva ("R" issued, "S" received), ParIdModelo for the
// included list, ParFechaDesde and ParFechaHasta (exclusive) for the
// excluded one.

// Declares the query's fields (labels, widths, masks, hidden ones).
void PrepararConsultaFacturasLibroIva(TqvIBQuery &Consulta);

// The statement's lines; Orden is the ORDER BY list (the default order when
// empty).
QStringList LineasFacturasLibroIva(bool Excluidas, const QString &Orden = QString());

// What a column of the list sorts by ("LIBROIVA.SERIE_LIVA"); empty for a
// field the list cannot sort by.
QString OrigenFacturaLibroIva(const QString &Campo);

// The column list of the invoices grid (field, width, title).
QStringList ColumnasRejillaFacturasLibroIva();
