#pragma once

#include <QHash>

#include <QSet>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

class TqvDBEdit;
class TqvDBGridModel;
class TwwFormGridFilterTypes;

namespace ds {
class DataSet;
class DataSource;
}

// The data grid of every list: Enter and Tab move from column to column,
// "." and "," typed into a float column become the program's decimal
// separator (but a "." stays the thousands point of an amount read as it
// shows, ImporteConMiles), and each grid's column layout (which columns, in which order,
// their widths and titles) is kept in "Rejillas.ini" beside the executable
// or, when the program's folder takes no file, in the user's data folder.
//
// The column list (Selected) has one entry per column, its parts separated
// by a Tab: field name, width in characters, title, read-only flag ("T" or
// "F") and, optionally, a group name.
//
// The grid marks its dataset's current record, whatever moved it: its
// current cell and its selection are on that record's row after every
// move of the dataset and after every click or key on the grid (a move to
// another row that the dataset refused leaves the mark where it was).
class TqvDBGrid : public QTableView {
    Q_OBJECT
public:
    using KeyEvent = std::function<void(int &key, Qt::KeyboardModifiers shift)>;
    using DrawColumnCellEvent =
        std::function<void(QPainter *painter, const QRect &rect, int dataCol, const QString &column,
                           QStyle::State state)>;

    explicit TqvDBGrid(QWidget *parent = nullptr);
    ~TqvDBGrid() override;

    ds::DataSource *DataSource() const;
    void setDataSource(ds::DataSource *source);
    ds::DataSet *DataSet() const;

    QStringList Selected() const { return m_columnas; }
    void setSelected(const QStringList &columns);

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool on) { m_enterToTab = on; }
    bool MoveByRow() const { return m_moveByRow; }
    void setMoveByRow(bool on) { m_moveByRow = on; }
    bool GuardarColumnas() const { return m_guardarColumnas; }
    void setGuardarColumnas(bool on) { m_guardarColumnas = on; }
    bool FiltrarRejillas() const { return m_filtrarRejillas; }
    void setFiltrarRejillas(bool on) { m_filtrarRejillas = on; }

    // The column list as the first CargarListaInicial that found columns
    // saw it; nullptr until then.
    const QStringList *ListaInicialColumnas() const;
    int Visor() const { return m_visor; }
    void setVisor(int visor) { m_visor = visor; }

    // The form holding the grid names the grid's section of "Rejillas.ini"
    // with it; by default the nearest TForm... window above the grid.
    QString NombreFormulario() const;
    void setNombreFormulario(const QString &name) { m_nombreFormulario = name; }
    // The section of "Rejillas.ini": form name and grid name together.
    QString SeccionRejillas() const;

    void CargarListaInicial();
    // IniFileError with every folder's reason when neither the program's
    // folder nor the user's data folder takes the layout, the first time
    // only in a run; later refusals keep quiet.
    void GuardarListaColumnas();
    void CargarListaColumnas();
    void Comprobar_rejillas();
    void CambiarDisplayLabel(const QString &Columna, const QString &NuevoDisplayLabel);
    void CambioVisor(int NuevoVisor, const QSet<int> &Columnas);

    // The title popup (sorting, typed filters, grouping, hiding) opens from
    // a column title's context menu while this is on; off by default.
    // Boolean and small-integer fields as check boxes (ticked for 1); off by
    // default.
    bool CasillasLogicas() const;
    void setCasillasLogicas(bool on);
    bool MenuTitulos() const { return m_filtroTitulos != nullptr; }
    void setMenuTitulos(bool on);
    TwwFormGridFilterTypes *FiltroTitulos() const { return m_filtroTitulos; }

    // A drop-down list edits the field's cells: each entry a caption and the
    // value stored for it. An empty list removes it.
    struct EntradaLista {
        QString Titulo;
        QString Valor;
    };
    void setListaDesplegable(const QString &Campo, const QList<EntradaLista> &Entradas);
    const QList<EntradaLista> *ListaDesplegable(const QString &Campo) const;

    // Called with each in-cell editor of a column without a list, bound to
    // its field, before it takes typing: the window's rules for the field.
    using PreparaEditor = std::function<void(TqvDBEdit &)>;
    void setPreparaEditor(PreparaEditor Prepara) { m_preparaEditor = std::move(Prepara); }

    // The selected column (0-based), -1 with none.
    int SelectedIndex() const;
    // The column a search or a sort by "the selected column" takes: the
    // selected one, or, in a grid without rows, the one selected last
    // (the first at the start); -1 only in a grid without columns.
    int ColumnaActiva() const;
    void setSelectedIndex(int column);

    void DrawColumnCell(QPainter *painter, const QRect &rect, int dataCol, const QString &column,
                        QStyle::State state);
    void DefaultDrawColumnCell(QPainter *painter, const QRect &rect, int dataCol, const QString &column,
                               QStyle::State state);

    // A new row of Set that nobody typed into (the values its new-record
    // event gave are no typing) is dropped, as moving off it drops it: the
    // row a grid appends when the user moves past its last one is no line
    // until something is typed into it. True when a row was dropped.
    static bool DescartarFilaIntacta(ds::DataSet &Set);

    KeyEvent OnKeyDown;
    DrawColumnCellEvent OnDrawColumnCell;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class TqvDBGridDelegate;
    void applyColumns();
    void focusChanged(QWidget *now);
    void entrada();
    void salida();
    void followDataSet();
    // The current cell and the selection put back on the dataset's current
    // row: the selection may hold other rows (several picked at once) only
    // when that row is among them and no move was refused since.
    void marcarFilaActual();
    void columnResized(int logical, int newSize);
    void columnMoved(int oldVisual, int newVisual);
    int charWidth() const;
    bool floatColumn(int column) const;
    // Forwards a navigation key that reached the in-cell editor.
    void editorKey(QKeyEvent *event);

    std::unique_ptr<TqvDBGridModel> m_model;
    QStringList m_columnas;
    std::optional<QStringList> m_listaInicial;
    bool m_primeraVez = true;
    bool m_enterToTab = true;
    bool m_moveByRow = true;
    bool m_guardarColumnas = true;
    bool m_filtrarRejillas = true;
    bool m_iniActivo = false; // the ini support is enabled
    bool m_focoDentro = false;
    bool m_applying = false;
    bool m_movimientoRechazado = false; // a move to another row the dataset refused
    bool m_moviendoDesdeRejilla = false; // the dataset is being moved to the grid's current row
    bool m_columnasDadas = false; // a column list was given, even an empty one
    int m_visor = 0;
    int m_columna = 0; // the selected column, kept when the rows are read again
    QString m_nombreFormulario;
    TwwFormGridFilterTypes *m_filtroTitulos = nullptr;
    QHash<QString, QList<EntradaLista>> m_listas; // by upper-case field name
    PreparaEditor m_preparaEditor;
};
