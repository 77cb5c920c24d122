/*
 * A table view that shows a dataset's records through a TqvDBGridModel and keeps the view's
 * current cell and the dataset's cursor in step. Columns are tab-separated entries (field, width
 * in characters, title, read-only flag, group) kept in m_columnas; applyColumns hands them to the
 * model and sizes the sections, and followDataSet either builds default columns from the visible
 * fields or moves the view to the model's current row. Clicks and keys move the dataset in
 * currentChanged, and a move the dataset refuses puts the view and its selection back. With layout
 * storage on, the focus arriving from outside reads the layout from Rejillas.ini and leaving
 * stores it, in a section named after the form and the grid. A delegate edits each cell with a
 * TqvDBEdit bound to the field, or with a combo for a field that has a dropdown list.
 */
#include "components/qvDBGrid.h"

#include "components/qvCampo.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGridModel_p.h"
#include "components/wwgridfilter.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/system/DecimalSeparator.h"
#include "platform/system/IniBesideProgram.h"
#include "platform/system/IniFile.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Separates width, title, read-only flag and group inside one stored value; loading turns each
// into a tab, so "8;;Nombre;;F" under key NOMBRE becomes "NOMBRE\t8\tNombre\tF".
const QString kDelimitador = QStringLiteral(";;");
const QString kFichero = QStringLiteral("Rejillas.ini");

// An entry with no tab is all field name.
QString campoDe(const QString &entry)
{
    return entry.section(QLatin1Char('\t'), 0, 0);
}

// Keys that close the in-cell editor and are then replayed on the grid.
bool teclaNavegacion(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Keeps an editor from hearing that it lost the focus. Outside the private
// namespace: the delegate's scope guard captures it, which a unity build
// would warn of.
class SinSalida : public QObject {
protected:
    // Swallows every FocusOut of the object it watches; every other event goes through.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusOut; }
};

// The in-cell editor is a TqvDBEdit on the column's field; Enter and Tab
// typed into it leave the cell and go on to the grid's own navigation.
class TqvDBGridDelegate : public QStyledItemDelegate {
public:
    explicit TqvDBGridDelegate(TqvDBGrid *grid)
        : QStyledItemDelegate(grid), m_grid(grid)
    {
    }

    // No dataset or no field for the column gives no editor. A field with a dropdown list (found
    // case-insensitively) gets a combo whose item data are the stored values; any other gets a
    // frameless TqvDBEdit bound to the grid's source, with Enter-to-tab off so Enter reaches this
    // delegate's filter. m_preparaEditor, when set, adjusts it last.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        ds::DataSet *set = m_grid->DataSet();
        ds::Field *field = m_grid->m_model->field(index.column());
        if (!set || !field)
            return nullptr;
        if (const auto *lista = m_grid->ListaDesplegable(field->fieldName())) {
            auto *combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("ListaDesplegable"));
            for (const TqvDBGrid::EntradaLista &e : *lista)
                combo->addItem(e.Titulo, e.Valor);
            // A value missing from the list gives index -1: no item shows, and setModelData then
            // writes nothing.
            combo->setCurrentIndex(combo->findData(field->asString()));
            return combo;
        }
        auto *editor = new TqvDBEdit(parent);
        editor->setFrame(false);
        editor->setEnterToTab(false);
        editor->setDataSource(m_grid->DataSource());
        editor->setDataField(field->fieldName());
        if (m_grid->m_preparaEditor)
            m_grid->m_preparaEditor(*editor);
        return editor;
    }

    // The editor shows its field itself.
    void setEditorData(QWidget *, const QModelIndex &) const override {}

    // Both editors write straight into the dataset's field; the model's data is never set here. A
    // refused value is rethrown with the column title, the third tab part of the column entry, as
    // its label.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<TqvDBEdit *>(editor)) {
            // The notice of a refusal takes the focus from the cell: that is
            // no leaving of the cell, and writes nothing again (the editor
            // has taken back the value before).
            SinSalida sinSalida;
            // The scope guard removes the filter on any way out of this block, a rethrown error
            // included.
            edit->installEventFilter(&sinSalida);
            const auto fin = qScopeGuard([&]() { edit->removeEventFilter(&sinSalida); });
            ui::guardEvent([&]() {
                try {
                    edit->UpdateRecord();
                } catch (ds::DataSetError &e) {
                    // A refused value is told by the column's title.
                    const QString titulo = m_grid->Selected().value(index.column()).section(QLatin1Char('\t'), 2, 2);
                    if (!titulo.isEmpty())
                        e.setEtiquetaCampo(titulo);
                    throw;
                }
            });
        }
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            ds::DataSet *set = m_grid->DataSet();
            ds::Field *field = m_grid->m_model->field(index.column());
            const QString valor = combo->currentData().toString();
            // A combo still showing the field's value writes nothing, so an untouched cell never
            // puts the record into edit.
            if (!set || !field || combo->currentIndex() < 0 || field->asString() == valor)
                return;
            ui::guardEvent([set, field, valor]() {
                // Only a browsing record is put into edit; one already in edit or insert is
                // written as it stands.
                if (set->state() == ds::DataSetState::Browse)
                    set->edit();
                field->setAsString(valor);
            });
        }
    }

protected:
    // Escape discards what was typed, then goes on to the base filter. Tab, Enter and Return
    // commit and close the editor, then a copy of the key goes to the grid so it moves as it would
    // without an editor; returning true keeps the editor from handling the key too.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Escape closes the cell without writing what was typed.
            if (auto *edit = qobject_cast<TqvDBEdit *>(editor); edit && key->key() == Qt::Key_Escape)
                ui::guardEvent([edit]() { edit->Descartar(); });
            if (teclaNavegacion(key->key())) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                m_grid->editorKey(&copy);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TqvDBGrid *m_grid;
};

TqvDBGrid::TqvDBGrid(QWidget *parent)
    : QTableView(parent),
      m_model(std::make_unique<TqvDBGridModel>())
{
    setModel(m_model.get());
    setItemDelegate(new TqvDBGridDelegate(this));
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing, a double click or the platform's edit key opens the cell editor; a single click only
    // moves.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    horizontalHeader()->setSectionsMovable(true);
    // A title is a button over the column, not a way to select it: the
    // view's own selection of a pressed column would make its first visible
    // row the current record before the title's click is even handled.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    // Row height follows the font: text height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { columnResized(logical, newSize); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) { columnMoved(oldVisual, newVisual); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    // Every change of the model brings the view to the dataset's columns and cursor.
    m_model->onChanged = [this]() { followDataSet(); };
}

TqvDBGrid::~TqvDBGrid()
{
    // A grid destroyed with the focus hears no more of it: the focus leaves
    // it once its members are gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The model goes before the view that points at it.
    setModel(nullptr);
}

ds::DataSource *TqvDBGrid::DataSource() const
{
    return m_model->dataSource();
}

void TqvDBGrid::setDataSource(ds::DataSource *source)
{
    m_model->setDataSource(source);
    // A source that is already open gets its default columns and current row at once.
    followDataSet();
}

// Setting the value it already has does nothing, so the menu is never connected twice. Turning it
// off deletes the filter window and gives the header its default menu back.
void TqvDBGrid::setMenuTitulos(bool on)
{
    if (on == MenuTitulos())
        return;
    QHeaderView *titulos = horizontalHeader();
    if (!on) {
        delete m_filtroTitulos;
        m_filtroTitulos = nullptr;
        titulos->setContextMenuPolicy(Qt::DefaultContextMenu);
        disconnect(titulos, &QHeaderView::customContextMenuRequested, this, nullptr);
        return;
    }
    m_filtroTitulos = new TwwFormGridFilterTypes(this);
    titulos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titulos, &QHeaderView::customContextMenuRequested, this, [this, titulos](const QPoint &pos) {
        // The menu is for the logical column under the pointer, shown at the pointer's screen
        // position.
        m_filtroTitulos->Mostrar(titulos->logicalIndexAt(pos), titulos->mapToGlobal(pos));
    });
}

ds::DataSet *TqvDBGrid::DataSet() const
{
    return m_model->dataSet();
}

// Marks the columns as given, which stops followDataSet from replacing them with the dataset's
// fields. The selected column keeps its index, clamped to the new last one: 5 with three new
// columns becomes 2; an empty list gives -1, which setSelectedIndex ignores.
void TqvDBGrid::setSelected(const QStringList &columns)
{
    const int selected = SelectedIndex();
    m_columnasDadas = true;
    m_columnas = columns;
    applyColumns();
    if (selected >= 0)
        setSelectedIndex(std::min(selected, int(m_columnas.size()) - 1));
}

const QStringList *TqvDBGrid::ListaInicialColumnas() const
{
    // Null until CargarListaInicial has stored a list.
    return m_listaInicial ? &*m_listaInicial : nullptr;
}

// An explicit name wins, then the nearest ancestor whose class starts with "TForm", then the
// window's object name; a grid that is its own window gets an empty name.
QString TqvDBGrid::NombreFormulario() const
{
    if (!m_nombreFormulario.isEmpty())
        return m_nombreFormulario;
    // A window of the program is named as the variable that holds it: its
    // class without the leading "T" (TFormMantenimientoFormularios is the
    // form FormMantenimientoFormularios), whatever its object name says.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        const QString className = QString::fromLatin1(w->metaObject()->className());
        if (className.startsWith(QLatin1String("TForm")))
            return className.mid(1);
    }
    return window() == this ? QString() : window()->objectName();
}

QString TqvDBGrid::SeccionRejillas() const
{
    // Form "FormClientes" and grid "Rejilla1" store under "FormClientesRejilla1".
    return NombreFormulario() + objectName();
}

void TqvDBGrid::applyColumns()
{
    // m_applying makes columnResized, columnMoved and currentChanged ignore the section sizes and
    // index moves this causes.
    m_applying = true;
    const int row = currentIndex().row();
    m_model->setColumns(m_columnas);
    const int unit = charWidth();
    const QList<TqvColumnaRejilla> &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        horizontalHeader()->resizeSection(i, columns.at(i).ancho * unit + 4);
    m_applying = false;
    if (row >= 0 && !columns.isEmpty())
        setCurrentIndex(m_model->index(row, 0));
    // Puts the current cell back on the remembered column, since the row was restored at column 0.
    followDataSet();
}

int TqvDBGrid::charWidth() const
{
    // At least 1, so the widths computed in columnResized never divide by zero.
    return std::max(1, fontMetrics().averageCharWidth());
}

void TqvDBGrid::followDataSet()
{
    ds::DataSet *set = DataSet();
    // Default columns are built only while none were given and not from inside applyColumns;
    // setSelected then marks them given, so this runs once and its own call of followDataSet goes
    // on to the cursor part.
    if (set && set->active() && !m_columnasDadas && !m_applying) {
        // No columns chosen: every visible field, as the dataset describes it.
        QStringList columns;
        for (ds::Field *field : set->fields()) {
            if (field->visible())
                columns << QStringLiteral("%1\t%2\t%3\tF")
                               .arg(field->fieldName())
                               .arg(field->displayWidth())
                               .arg(field->displayLabel());
        }
        if (!columns.isEmpty()) {
            setSelected(columns);
            return;
        }
    }
    // Nothing to show without a current record or with no columns.
    const int row = m_model->currentRow();
    if (row < 0 || m_model->columnCount() == 0)
        return;
    const int column = std::clamp(m_columna, 0, m_model->columnCount() - 1);
    if (currentIndex().row() != row || currentIndex().column() != column) {
        // m_applying keeps currentChanged from sending this move back to the dataset.
        m_applying = true;
        setCurrentIndex(m_model->index(row, column));
        m_applying = false;
    }
    // A move the grid's own click or key makes is marked once the view has
    // applied its selection (a refused one right after it).
    if (!m_moviendoDesdeRejilla)
        marcarFilaActual();
}

// Makes the selection show the dataset's current row. The current index moves without touching the
// selection; the selection stays when it already holds a cell of that row, the last move was not
// refused, and either several cells may be selected or none lies elsewhere. Otherwise it is
// cleared to the current cell, its row or its column as the selection behavior says.
void TqvDBGrid::marcarFilaActual()
{
    QItemSelectionModel *seleccion = selectionModel();
    const int row = m_model->currentRow();
    if (!seleccion || row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    if (currentIndex().row() != row) {
        const int column = std::clamp(m_columna, 0, m_model->columnCount() - 1);
        m_applying = true;
        seleccion->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
        m_applying = false;
    }
    bool propia = false;
    bool ajena = false;
    for (const QModelIndex &indice : seleccion->selectedIndexes())
        (indice.row() == row ? propia : ajena) = true;
    const bool varias = selectionMode() == QAbstractItemView::ExtendedSelection
                        || selectionMode() == QAbstractItemView::MultiSelection;
    if (propia && !m_movimientoRechazado && (varias || !ajena))
        return;
    QItemSelectionModel::SelectionFlags como = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        como |= QItemSelectionModel::Rows;
    else if (selectionBehavior() == QAbstractItemView::SelectColumns)
        como |= QItemSelectionModel::Columns;
    seleccion->select(currentIndex(), como);
}

// Every mouse action clears the refused flag, lets the view act, then marks the row; a move marks
// only while a button is held.
void TqvDBGrid::mousePressEvent(QMouseEvent *event)
{
    m_movimientoRechazado = false;
    QTableView::mousePressEvent(event);
    marcarFilaActual();
}

void TqvDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    m_movimientoRechazado = false;
    QTableView::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        marcarFilaActual();
}

void TqvDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    m_movimientoRechazado = false;
    QTableView::mouseReleaseEvent(event);
    marcarFilaActual();
}

// Only moves the user makes set the remembered column. Rows are 0-based and records 1-based: row 0
// is record 1. m_moviendoDesdeRejilla keeps followDataSet from marking while the dataset moves.
void TqvDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && !m_applying)
        m_columna = current.column();
    ds::DataSet *set = DataSet();
    if (m_applying || !set || !set->active() || !current.isValid() || current.row() == m_model->currentRow())
        return;
    m_model->setMoviendoCursor(true);
    m_moviendoDesdeRejilla = true;
    ui::guardEvent([&]() { set->setRecNo(current.row() + 1); });
    m_moviendoDesdeRejilla = false;
    m_model->setMoviendoCursor(false);
    // A record that could not be left keeps the cursor, and the mark.
    if (m_model->currentRow() != current.row()) {
        m_movimientoRechazado = true;
        followDataSet();
    }
}

// Returns true only for an inserted record with nothing typed into it, which it cancels; a
// browsing, edited or modified record is left alone.
bool TqvDBGrid::DescartarFilaIntacta(ds::DataSet &Set)
{
    // The box or cell being typed in writes its text on leaving it: the
    // caller leaves it first.
    if (Set.state() != ds::DataSetState::Insert || Set.modified())
        return false;
    Set.cancel();
    return true;
}

int TqvDBGrid::SelectedIndex() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int TqvDBGrid::ColumnaActiva() const
{
    // With no current cell, the remembered column clamped to the columns there are; -1 when there
    // are none.
    if (const int selected = SelectedIndex(); selected >= 0)
        return selected;
    const int columnas = m_model->columnCount();
    return columnas > 0 ? std::clamp(m_columna, 0, columnas - 1) : -1;
}

// An out-of-range column or an empty model does nothing; the current row stays, or row 0 when
// there is none.
void TqvDBGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    const int row = std::max(0, currentIndex().row());
    if (m_model->rowCount() == 0)
        return;
    setCurrentIndex(m_model->index(row, column));
}

// Only these columns get a typed "." or "," turned into the decimal separator.
bool TqvDBGrid::floatColumn(int column) const
{
    ds::Field *field = m_model->field(column);
    return field && field->dataType() == ds::FieldType::Float;
}

// Stores a user's resize as a width in characters, rounded: 78 pixels at 7 per character give (74
// + 3) / 7 = 11, and never less than 1. Sizes set by applyColumns are ignored.
void TqvDBGrid::columnResized(int logical, int newSize)
{
    if (m_applying || logical < 0 || logical >= m_columnas.size())
        return;
    QStringList parts = m_columnas.at(logical).split(QLatin1Char('\t'));
    while (parts.size() < 2)
        parts << QString();
    parts[1] = QString::number(std::max(1, (newSize - 4 + charWidth() / 2) / charWidth()));
    m_columnas[logical] = parts.join(QLatin1Char('\t'));
}

void TqvDBGrid::columnMoved(int oldVisual, int newVisual)
{
    // The header move is undone and the list reordered instead, so the model is rebuilt with
    // logical and visual order equal; m_applying keeps the undo from coming back here.
    if (m_applying)
        return;
    // The column list is the order; the header goes back to one logical
    // section per entry.
    m_columnas.move(oldVisual, newVisual);
    m_applying = true;
    horizontalHeader()->moveSection(newVisual, oldVisual);
    m_applying = false;
    setSelected(m_columnas);
}

void TqvDBGrid::CargarListaInicial()
{
    // A grid whose columns come from its dataset has none until the dataset
    // gives them: the initial list waits for them instead of being empty.
    if (!m_primeraVez || (!m_columnasDadas && m_columnas.isEmpty()))
        return;
    m_listaInicial = m_columnas;
    m_primeraVez = false;
}

// Each column is a key, its field, with value width;;title;;flag[;;group], an empty flag written
// as "F": "8;;Código;;F". The section is erased first so removed columns go too, but only when
// there are columns, so an empty grid leaves the stored layout.
void TqvDBGrid::GuardarListaColumnas()
{
    m_iniActivo = true;
    IniFile ini = places::readIniBesideProgram(kFichero);
    const QString section = SeccionRejillas();
    if (!m_columnas.isEmpty())
        ini.eraseSection(section);
    for (const QString &entry : m_columnas) {
        const TqvColumnaRejilla column = TqvColumnaRejilla::parse(entry);
        QString value = QString::number(column.ancho) + kDelimitador + column.titulo + kDelimitador
                        + (column.soloLectura.isEmpty() ? QStringLiteral("F") : column.soloLectura);
        if (!column.grupo.isEmpty())
            value += kDelimitador + column.grupo;
        ini.writeString(section, column.campo, value);
    }
    places::saveIniBesideProgram(ini, kFichero, places::Refusal::OncePerRun);
}

// Needs an open dataset; otherwise m_iniActivo is cleared. A stored value without the delimiter
// shows a message and drops the whole load.
void TqvDBGrid::CargarListaColumnas()
{
    ds::DataSet *set = DataSet();
    if (!set || !set->active()) {
        m_iniActivo = false;
        return;
    }
    m_iniActivo = true;
    const IniFile ini = places::readIniBesideProgram(kFichero);
    const auto stored = ini.sectionValues(SeccionRejillas());
    if (stored.isEmpty())
        return;
    QStringList loaded;
    QStringList names;
    for (const auto &[key, value] : stored) {
        if (!value.contains(kDelimitador)) {
            ui::showMessage(QStringLiteral("No se encuentra el delimitador de la clave"));
            return;
        }
        loaded << key + QLatin1Char('\t') + QString(value).replace(kDelimitador, QStringLiteral("\t"));
        names << key;
    }
    // After the first time, current columns whose field is not stored (compared
    // case-insensitively) are kept at the end.
    if (!m_primeraVez) {
        // Columns added to the grid since the layout was stored.
        for (const QString &entry : m_columnas) {
            if (!names.contains(campoDe(entry), Qt::CaseInsensitive))
                loaded << entry;
        }
    }
    setSelected(loaded);
}

void TqvDBGrid::Comprobar_rejillas()
{
    ds::DataSet *set = DataSet();
    if (!set || !set->active())
        return;
    const IniFile ini = places::readIniBesideProgram(kFichero);
    // Only the counts are compared; any difference writes the current layout over the stored one
    // before entrada reads it.
    if (ini.sectionValues(SeccionRejillas()).size() != m_columnas.size())
        GuardarListaColumnas();
}

void TqvDBGrid::CambiarDisplayLabel(const QString &Columna, const QString &NuevoDisplayLabel)
{
    // Only the first entry whose field matches exactly, case included, changes; no match changes
    // nothing.
    for (QString &entry : m_columnas) {
        if (campoDe(entry) != Columna)
            continue;
        // Only the title changes: the read-only flag and the group stay.
        QStringList parts = entry.split(QLatin1Char('\t'));
        while (parts.size() < 3)
            parts << QString();
        parts[2] = NuevoDisplayLabel;
        entry = parts.join(QLatin1Char('\t'));
        applyColumns();
        if (m_guardarColumnas) {
            try {
                CargarListaInicial();
                GuardarListaColumnas();
            } catch (...) {
                // The new title shows even when the layout cannot be stored.
            }
        }
        return;
    }
}

void TqvDBGrid::CambioVisor(int NuevoVisor, const QSet<int> &Columnas)
{
    CargarListaInicial();
    // Columns are picked from the initial list, or the current one when none was stored, by index
    // in that list's order, up to index 255: A,B,C,D with {0,2} gives A,C.
    const QStringList inicial = m_listaInicial.value_or(m_columnas);
    QStringList columns;
    for (int i = 0; i < inicial.size() && i <= 255; ++i) {
        if (Columnas.contains(i))
            columns << inicial.at(i);
    }
    ds::withControlsDisabled(DataSet(), [&]() { setSelected(columns); });
    m_visor = NuevoVisor;
}

void TqvDBGrid::DrawColumnCell(QPainter *painter, const QRect &rect, int dataCol, const QString &column,
                               QStyle::State state)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(painter, rect, dataCol, column, state);
}

void TqvDBGrid::DefaultDrawColumnCell(QPainter *, const QRect &, int, const QString &, QStyle::State) {}

void TqvDBGrid::focusChanged(QWidget *now)
{
    // The in-cell editor is part of the grid: the layout is read when the
    // focus comes from outside and stored when it leaves for outside.
    const bool inside = now && (now == this || isAncestorOf(now));
    // A move between the grid and its own editor crosses no border and does nothing; focus going
    // nowhere counts as leaving.
    if (inside == m_focoDentro)
        return;
    m_focoDentro = inside;
    if (inside)
        entrada();
    else
        salida();
}

void TqvDBGrid::entrada()
{
    if (!m_guardarColumnas)
        return;
    ui::guardEvent([this]() {
        // The check runs first, so a layout whose count differs is rewritten from the grid's
        // columns before being read back.
        if (m_filtrarRejillas)
            Comprobar_rejillas();
        CargarListaColumnas();
    });
}

void TqvDBGrid::salida()
{
    if (m_guardarColumnas)
        ui::guardEvent([this]() { GuardarListaColumnas(); });
}

// Tab would otherwise move the focus to the next widget before reaching keyPressEvent.
bool TqvDBGrid::event(QEvent *event)
{
    // Tab is the grid's own key, not the widget's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTableView::event(event);
}

void TqvDBGrid::editorKey(QKeyEvent *event)
{
    // The grid takes the focus first so the replayed key moves the grid and not the closing
    // editor.
    setFocus();
    keyPressEvent(event);
}

void TqvDBGrid::keyPressEvent(QKeyEvent *event)
{
    m_movimientoRechazado = false;
    int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int columns = m_model->columnCount();
    const int selected = SelectedIndex();
    bool moved = false;
    bool passOn = true;
    // With Enter-to-tab, Tab and Enter move to the next column and Shift+Tab or Backtab to the
    // previous one; at the last or first column the key goes on only when moving by row is on.
    // Without moving by row, up, down and page keys are stopped.
    if (m_enterToTab) {
        if ((key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) && !shift) {
            if (selected == columns - 1) {
                passOn = m_moveByRow;
            } else {
                setSelectedIndex(selected + 1);
                moved = true;
            }
        } else if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift)) {
            if (selected <= 0) {
                passOn = m_moveByRow;
            } else {
                setSelectedIndex(selected - 1);
                moved = true;
            }
        }
        if (!m_moveByRow
            && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down))
            passOn = false;
    }
    if (moved) {
        event->accept();
        return;
    }
    // OnKeyDown hears every key not already spent on a column move, stopped ones too.
    if (OnKeyDown)
        ui::guardEvent([&]() { OnKeyDown(key, event->modifiers()); });
    if (!passOn) {
        event->accept();
        return;
    }
    // Replayed as Tab, which the view's tab navigation carries from the last column to the next
    // row.
    if (m_enterToTab && (key == Qt::Key_Return || key == Qt::Key_Enter) && !shift) {
        // Enter in the last column goes on as Tab does: to the next row.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QTableView::keyPressEvent(&tab);
        marcarFilaActual();
        return;
    }
    const QString typed = event->text();
    const QChar separator = decimals::separator();
    // An amount column read as it shows keeps a "." typed as the thousands
    // point; the keypad's decimal key still gives the separator.
    const bool miles = typed == QLatin1String(".") && !(event->modifiers() & Qt::KeypadModifier)
                       && ImporteConMiles(m_model->field(selected));
    if (typed.size() == 1 && (typed == QLatin1String(".") || typed == QLatin1String(",")) && !miles
        && floatColumn(selected) && typed.at(0) != separator) {
        QKeyEvent replaced(event->type(), key, event->modifiers(), QString(separator));
        QTableView::keyPressEvent(&replaced);
        marcarFilaActual();
        return;
    }
    QTableView::keyPressEvent(event);
    marcarFilaActual();
}

// Keys are stored in upper case so lookups ignore case; an empty list removes the field's list.
void TqvDBGrid::setListaDesplegable(const QString &Campo, const QList<EntradaLista> &Entradas)
{
    if (Entradas.isEmpty())
        m_listas.remove(Campo.toUpper());
    else
        m_listas.insert(Campo.toUpper(), Entradas);
}

const QList<TqvDBGrid::EntradaLista> *TqvDBGrid::ListaDesplegable(const QString &Campo) const
{
    const auto it = m_listas.constFind(Campo.toUpper());
    // Points into the stored lists; a later setListaDesplegable can invalidate it.
    return it == m_listas.cend() ? nullptr : &*it;
}

bool TqvDBGrid::CasillasLogicas() const
{
    return m_model->casillas();
}

void TqvDBGrid::setCasillasLogicas(bool on)
{
    m_model->setCasillas(on);
}
