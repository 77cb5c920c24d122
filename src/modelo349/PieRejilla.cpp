/*
 * Keeps a row of right-aligned labels lined up under the columns of a table view, each label as
 * wide as its column. The header's resize, move and geometry signals and the horizontal scroll bar
 * all trigger colocar, which places every label again. setTexto creates a column's label on first
 * use and then places all labels. Labels are children of this widget and are kept in m_celdas by
 * model column.
 */
#include "modelo349/PieRejilla.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

PieRejilla::PieRejilla(QTableView &Rejilla, QWidget *parent) : QWidget(parent), m_rejilla(Rejilla)
{
    setAutoFillBackground(true);
    // One line of the font plus 10 pixels; each label takes this full height.
    setFixedHeight(fontMetrics().height() + 10);
    QHeaderView *cabecera = Rejilla.horizontalHeader();
    connect(cabecera, &QHeaderView::sectionResized, this, &PieRejilla::colocar);
    connect(cabecera, &QHeaderView::sectionMoved, this, &PieRejilla::colocar);
    connect(cabecera, &QHeaderView::geometriesChanged, this, &PieRejilla::colocar);
    connect(Rejilla.horizontalScrollBar(), &QScrollBar::valueChanged, this, &PieRejilla::colocar);
}

void PieRejilla::setTexto(int Columna, const QString &Texto)
{
    // Indexing the hash inserts a null entry for a new column, so the label created below is
    // stored through this reference.
    QLabel *&celda = m_celdas[Columna];
    if (!celda) {
        celda = new QLabel(this);
        celda->setObjectName(QStringLiteral("PieColumna%1").arg(Columna));
        celda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        celda->setContentsMargins(2, 0, 4, 0);
    }
    celda->setText(Texto);
    colocar();
}

QString PieRejilla::texto(int Columna) const
{
    const QLabel *celda = m_celdas.value(Columna);
    return celda ? celda->text() : QString();
}

void PieRejilla::vaciar()
{
    qDeleteAll(m_celdas);
    m_celdas.clear();
}

void PieRejilla::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
}

void PieRejilla::colocar()
{
    // The grid's cells start after its frame and its row header; the footer
    // stands in the same layout column as the grid.
    const QHeaderView *cabecera = m_rejilla.horizontalHeader();
    // Both x values are relative to their parents, so their difference is the grid's offset when
    // the two share one. For example, grid at 10, footer at 0, frame 1 and row header 30 give 41.
    const int origen = m_rejilla.geometry().x() - geometry().x() + m_rejilla.frameWidth() +
                       (m_rejilla.verticalHeader()->isVisible() ? m_rejilla.verticalHeader()->width() : 0);
    for (auto it = m_celdas.cbegin(); it != m_celdas.cend(); ++it) {
        QLabel *celda = it.value();
        const int columna = it.key();
        // A column the header hides, or no longer has, keeps its label but hides it.
        const bool visible = !cabecera->isSectionHidden(columna) && columna < cabecera->count();
        celda->setVisible(visible);
        if (visible)
            celda->setGeometry(origen + cabecera->sectionViewportPosition(columna), 0, cabecera->sectionSize(columna),
                               height());
    }
}
