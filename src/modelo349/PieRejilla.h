#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class QTableView;

// The footer row of a grid: one cell under each column it is given a text
// for, as wide as the column and following it when the columns are resized,
// moved or scrolled.
class PieRejilla : public QWidget {
    Q_OBJECT
public:
    PieRejilla(QTableView &Rejilla, QWidget *parent = nullptr);

    // The text under a column (by its position in the grid's model).
    void setTexto(int Columna, const QString &Texto);
    QString texto(int Columna) const;
    // No text under any column.
    void vaciar();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void colocar();

    QTableView &m_rejilla;
    QHash<int, QLabel *> m_celdas;
};
