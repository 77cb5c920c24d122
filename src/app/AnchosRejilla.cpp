/*
 * Widens a table view's visible columns to the largest of their current width, the header's hint
 * and the view's content hint, and, when asked, the width each value takes when painted as the
 * active row. MantenerAnchosRejilla adjusts once. It then lets the model's reset, row-insert and
 * data-change signals restart a zero-interval single-shot timer, so a burst of signals from one
 * change yields one adjustment once the event loop reaches it.
 */
#include "app/AnchosRejilla.h"

#include "app/qvForm.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <algorithm>

void AjustarAnchosRejilla(QTableView &Rejilla, bool FilaActivaResaltada)
{
    QHeaderView *cabecera = Rejilla.horizontalHeader();
    const QAbstractItemModel *modelo = Rejilla.model();
    // The view's widest value, through the base class where it is public.
    const QAbstractItemView &vista = Rejilla;
    for (int columna = 0; columna < cabecera->count(); ++columna) {
        if (cabecera->isSectionHidden(columna))
            continue;
        // Taking the current size into the max is what keeps a column from ever narrowing.
        int ancho = std::max({cabecera->sectionSize(columna), cabecera->sectionSizeHint(columna),
                              vista.sizeHintForColumn(columna)});
        // Any row may become the active one.
        if (FilaActivaResaltada && modelo)
            for (int fila = 0; fila < modelo->rowCount(); ++fila)
                ancho = std::max(ancho, TFormMantenimiento::AnchoEnFilaActiva(
                                            Rejilla, modelo->index(fila, columna).data(Qt::DisplayRole).toString()));
        if (ancho != cabecera->sectionSize(columna))
            cabecera->resizeSection(columna, ancho);
    }
}

void MantenerAnchosRejilla(QTableView &Rejilla, bool FilaActivaResaltada)
{
    AjustarAnchosRejilla(Rejilla, FilaActivaResaltada);
    // One adjustment for the many signals of one change.
    auto *pendiente = new QTimer(&Rejilla);
    pendiente->setSingleShot(true);
    pendiente->setInterval(0);
    QObject::connect(pendiente, &QTimer::timeout, &Rejilla,
                     [&Rejilla, FilaActivaResaltada] { AjustarAnchosRejilla(Rejilla, FilaActivaResaltada); });
    const auto ajustar = [pendiente] { pendiente->start(); };
    QAbstractItemModel *modelo = Rejilla.model();
    if (!modelo)
        return;
    QObject::connect(modelo, &QAbstractItemModel::modelReset, pendiente, ajustar);
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, pendiente, ajustar);
    QObject::connect(modelo, &QAbstractItemModel::dataChanged, pendiente, ajustar);
}
