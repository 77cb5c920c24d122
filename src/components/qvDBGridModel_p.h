#pragma once

#include "platform/dataset/DataLink.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

namespace ds {
class Field;
}

// One entry of a grid's column list, split into its parts.
struct TqvColumnaRejilla {
    QString campo;
    int ancho = 0;
    QString titulo;
    QString soloLectura; // "T" or "F"; empty when the entry has none
    QString grupo;
    bool tieneGrupo = false;

    static TqvColumnaRejilla parse(const QString &entry);
};

// The records of the grid's dataset as a table of the grid's columns. The
// rows are the stored records, plus the one being inserted.
class TqvDBGridModel : public QAbstractTableModel, public ds::DataLink {
public:
    explicit TqvDBGridModel(QObject *parent = nullptr);

    void setColumns(const QStringList &columns);
    const QList<TqvColumnaRejilla> &columns() const { return m_columns; }
    ds::Field *field(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // While the view moves the dataset's cursor to the row the user went to,
    // the rows stay as they are and are only repainted (the view keeps the
    // rows the user has selected).
    void setMoviendoCursor(bool on) { m_moviendoCursor = on; }

    // Boolean and small-integer fields shown as check boxes (ticked for 1)
    // instead of their text.
    bool casillas() const { return m_casillas; }
    void setCasillas(bool on);

    // The row of the dataset's current record; -1 when there is none.
    int currentRow() const;

    // The dataset changed as a whole or moved: the grid follows.
    std::function<void()> onChanged;

protected:
    void activeChanged() override;
    void editingChanged() override;
    void dataSetChanged() override;
    void recordChanged(ds::Field *field) override;
    void dataSetScrolled(int distance) override;

private:
    void reset();

    QList<TqvColumnaRejilla> m_columns;
    int m_rows = 0; // rows as last told to the view
    bool m_casillas = false;
    bool m_moviendoCursor = false;
};
