#pragma once

#include "modelo390/engine/Casilla.h"

#include <QHash>
#include <QString>

class CatalogoCasillas;
struct ClaveCasilla;
class QTabWidget;
struct AspectoCasillas;
class QWidget;
class TqvDBEdit;
struct RotuloFila;

namespace ds {
class DataSource;
}

// Lays out one page of amount boxes from a layout's catalogue: every shown
// box of the page, in the catalogue's order, as a data-aware edit bound to
// its column through the page's data source, with its number beside it and
// its rate in its tag. A row opens at each box that the captions name and
// takes the boxes after it; sections get their title above. A read-only box
// is grey and takes no input, and so is one that Fichero, the year's filing
// file, has no place for: the window never offers it.
// Gives the edits by column name.
QHash<QString, TqvDBEdit *> ConstruirPaginaCasillas(QWidget *Contenedor, const CatalogoCasillas &Catalogo,
                                                    int Pagina, const std::vector<RotuloFila> &Rotulos,
                                                    ds::DataSource *Fuente, FicheroCasilla Fichero);

// Shows the boxes as an editing event answered: open or closed, red or in
// their own colour; Edits gives the box's edit by column name. A box that
// Fichero has no place for stays closed whatever the event says.
void MostrarAspectoCasillas(const AspectoCasillas &Aspecto, const CatalogoCasillas &Catalogo,
                            const QHash<QString, TqvDBEdit *> &Edits, FicheroCasilla Fichero);

// Whether the user can type into the box in the window: its edit (Edits, by
// column name) is open and on a page the tabs reach (Paginas).
bool CasillaAbiertaEnVentana(const ClaveCasilla &Clave, const CatalogoCasillas &Catalogo,
                             const QHash<QString, TqvDBEdit *> &Edits, const QTabWidget *Paginas);
