#pragma once

class QString;
class QWidget;
class TDatos;
class TDatosInformes;
class TDatosModelo349;

// The draft print of a Modelo 349 return: a summary page, then pages of
// operator lines and pages of rectification lines, 13 lines to a page,
// printed with a form template of type 349 through the print dialog.

// Lines printed on one page of the draft.
inline constexpr int LineasPaginaBorrador349 = 13;

// Pages of the draft: the summary page and the pages of each kind of line.
int PaginasBorrador349(int Operadores, int Rectificaciones);

// Prepares what the templates read: the current return in qModelo349, the
// selection record (user and page total, edited when it exists) and the
// main dataset (qModelo349). The return's datasets are offered by name
// from the start (Informes works on the same data module).
void PrepararBorrador349(TDatosModelo349 &Datos, TDatosInformes &Informes);

// The name of the draft's e-mail attachment, without folder and extension:
// "Modelo349_" and the return's tax id, year and period, each reduced to
// its letters and digits.
QString NombreAdjuntoBorrador349(const QString &Nif, const QString &Ejercicio, const QString &Periodo);

// Prepares the draft and opens the print dialog on the templates of type
// 349, its e-mail attachment named after the return.
void ImprimirBorrador349(TDatos &Datos, TDatosInformes &Informes, QWidget *parent);
