/*
 * Widens each shown column of a table view to the largest of its current width, its header's size
 * hint and the view's widest value.
 */
#include "modelo349/AnchosRejilla.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

void AjustarAnchosRejilla(QTableView &Rejilla)
{
    QHeaderView *cabecera = Rejilla.horizontalHeader();
    // The view's widest value, through the base class where it is public.
    const QAbstractItemView &vista = Rejilla;
    for (int columna = 0; columna < cabecera->count(); ++columna) {
        if (cabecera->isSectionHidden(columna))
            continue;
        // Because the current width is one of the candidates, a column that is already wide enough
        // keeps its width.
        const int ancho = std::max({cabecera->sectionSize(columna), cabecera->sectionSizeHint(columna),
                                    vista.sizeHintForColumn(columna)});
        if (ancho != cabecera->sectionSize(columna))
            cabecera->resizeSection(columna, ancho);
    }
}
