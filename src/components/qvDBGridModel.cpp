/*
 * Shows the grid's dataset as a table whose columns come from the grid's column list, each entry
 * parsed into a TqvColumnaRejilla. Cells are read by row straight from the dataset. While a record
 * is being inserted, the row at recNo - 1 comes from the record being edited and the stored rows
 * below it shift down by one. The DataLink callbacks each choose between a full model reset, a
 * repaint of rows and just calling onChanged. They decide by comparing rowCount with m_rows, the
 * count last given to the view.
 */
#include "components/qvDBGridModel_p.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

// Missing parts read as empty, or as width 0. An entry with a fifth part, even an empty one after
// a trailing Tab, has tieneGrupo true with an empty grupo.
TqvColumnaRejilla TqvColumnaRejilla::parse(const QString &entry)
{
    const QStringList parts = entry.split(QLatin1Char('\t'));
    TqvColumnaRejilla column;
    column.campo = parts.value(0);
    column.ancho = parts.value(1).toInt();
    column.titulo = parts.value(2);
    column.soloLectura = parts.value(3);
    column.tieneGrupo = parts.size() > 4;
    column.grupo = parts.value(4);
    return column;
}

TqvDBGridModel::TqvDBGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TqvDBGridModel::setColumns(const QStringList &columns)
{
    beginResetModel();
    m_columns.clear();
    for (const QString &entry : columns)
        m_columns.append(TqvColumnaRejilla::parse(entry));
    // Taken inside the reset so that later callbacks compare against the count the view was given.
    m_rows = rowCount();
    endResetModel();
}

ds::Field *TqvDBGridModel::field(int column) const
{
    ds::DataSet *set = dataSet();
    if (!active() || !set || column < 0 || column >= m_columns.size())
        return nullptr;
    return set->findField(m_columns.at(column).campo);
}

int TqvDBGridModel::rowCount(const QModelIndex &parent) const
{
    ds::DataSet *set = dataSet();
    if (parent.isValid() || !active() || !set)
        return 0;
    // Example: 10 stored records while inserting gives 11 rows, the extra one being the new
    // record.
    return set->recordCount() + (set->state() == ds::DataSetState::Insert ? 1 : 0);
}

int TqvDBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TqvDBGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != Qt::CheckStateRole)
        return {};
    ds::Field *column = field(index.column());
    if (!column)
        return {};
    // A cell is a check box only with casillas on and a Boolean or SmallInt field.
    const bool casilla = m_casillas
                         && (column->dataType() == ds::FieldType::Boolean || column->dataType() == ds::FieldType::SmallInt);
    if (role == Qt::TextAlignmentRole) {
        if (casilla)
            return QVariant(Qt::AlignCenter);
        return ds::isNumericType(column->dataType()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Check-box cells answer only CheckStateRole, and text cells only DisplayRole; the other role
    // gets an empty value.
    if ((role == Qt::CheckStateRole) != casilla)
        return {};
    ds::DataSet *set = dataSet();
    int row = index.row();
    // Example: inserting with recNo 4 makes view row 3 the new record, read from the field itself,
    // and view row 5 reads stored row 4.
    if (set->state() == ds::DataSetState::Insert) {
        const int inserted = set->recNo() - 1;
        if (row == inserted)
            return casilla ? QVariant(column->asInteger() == 1 ? Qt::Checked : Qt::Unchecked) : column->displayText();
        if (row > inserted)
            --row;
    }
    if (row >= set->recordCount())
        return {};
    if (casilla)
        return set->valueAt(row, *column).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    return set->displayTextAt(row, *column);
}

QVariant TqvDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).titulo;
}

Qt::ItemFlags TqvDBGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    ds::Field *column = field(index.column());
    // An empty read-only part counts as editable; only "T" blocks editing, along with a read-only
    // or calculated field or a dataset that cannot be modified.
    if (column && m_columns.at(index.column()).soloLectura != QLatin1String("T") && !column->readOnly()
        && column->fieldKind() != ds::FieldKind::Calculated && column->dataSet()->canModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TqvDBGridModel::setCasillas(bool on)
{
    if (m_casillas == on)
        return;
    m_casillas = on;
    reset();
}

int TqvDBGridModel::currentRow() const
{
    ds::DataSet *set = dataSet();
    // recNo is 1-based, so recNo 1 is row 0.
    return active() && set ? set->recNo() - 1 : -1;
}

void TqvDBGridModel::reset()
{
    beginResetModel();
    m_rows = rowCount();
    endResetModel();
    if (onChanged)
        onChanged();
}

void TqvDBGridModel::activeChanged()
{
    reset();
}

void TqvDBGridModel::editingChanged()
{
    // Entering or leaving edit keeps the rows, and a reset would close the
    // in-cell editor that started the edit; an insert or a cancelled insert
    // changes them.
    if (rowCount() != m_rows)
        reset();
    else
        recordChanged(nullptr);
}

void TqvDBGridModel::dataSetChanged()
{
    // While the grid itself moves the cursor and the row count is unchanged, every cell is
    // repainted instead of reset, so the user's multi-row selection survives. Example: 3 rows by 4
    // columns repaints (0,0) to (2,3).
    if (m_moviendoCursor && m_rows > 0 && rowCount() == m_rows && !m_columns.isEmpty()) {
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
        if (onChanged)
            onChanged();
        return;
    }
    reset();
}

void TqvDBGridModel::recordChanged(ds::Field *)
{
    // Only the current record's row is repainted.
    const int row = currentRow();
    if (row >= 0 && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

// A scroll changes no cell; the grid is only told so it can follow.
void TqvDBGridModel::dataSetScrolled(int)
{
    if (onChanged)
        onChanged();
}
