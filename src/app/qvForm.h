#pragma once

#include "components/qvFormContainer.h"
#include "components/qvFormularioSaliente.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QTabWidget;
class QToolButton;
class RechazoAlPulsar;
class TDBNavegador;
class TqvBoton;
class TqvDBGrid;
class TqvDBLookupCombo;
class TqvIBQuery;

namespace ds {
class DataSet;
class DataSource;
}

// The base of the program's list/record windows: one table shown as a list
// page (a grid over a read-only list query) and a record page (the editable
// record dataset, with the controls a subclass places on PanelDatos),
// with a navigator bar, sorting, help, a context menu and the rules for
// switching pages and closing. It owns no data: a subclass sets the fields
// below in its constructor. It lives embedded in the main window's form
// container and leaves it through IrAtras.
class TFormMantenimiento : public QWidget, public TqvFormularioSaliente {
    Q_OBJECT
    // Read by IrAtras when it shows the window again.
    Q_PROPERTY(int AlineamientoFormulario READ alineamiento)
public:
    explicit TFormMantenimiento(QWidget *parent = nullptr);
    ~TFormMantenimiento() override;

    // --- What a subclass sets ---
    QPointer<ds::DataSource> DataSourceqvQuery; // the list
    QPointer<ds::DataSource> DataSourceqvTable; // the record; may be the list's source
    QString IdPrincipal;                        // integer key field of both
    QString FiltroPrincipal;                    // master parameter of the list; empty for none
    QPointer<ds::DataSet> DataSetFiltroPrincipal;
    QString IdFiltroPrincipal;
    QPointer<QWidget> ControlFocoLista;
    QPointer<QWidget> ControlFocoFicha;
    std::function<void()> ProcedureAbrirqvQuery; // reopens the list the subclass's way
    QString FicheroAyuda;
    TFormContainerAlign AlineamientoFormulario = fcfaDefault;
    int ModoMantenimiento = 0; // 1 list page, 0 record page

    bool Visualizado() const { return m_visualizado; }

    // --- Operations ---
    void IrALista();
    void IrAFicha();
    // Posts (with HacerPost) and commits pending work of the record dataset.
    void ConfirmarCambios(bool HacerPost);
    void MostrarOrdenacion(ds::DataSet *Query);
    void OrdenarqvDBGridLista(bool Orden, TqvDBGrid *Grid);
    // The column chooser for the list grid, over its initial columns.
    void SeleccionColumnas();
    // The saved filters of the list that the user sees (qFiltros), and the
    // chooser over them.
    void RefrescarQueryFiltros();
    // Applies the saved filter FiltroEncontrado to the list: its condition
    // (checked first), its sort and its columns.
    void ProcedureAplicarFiltro();
    // The title corner: chooses the sort columns and sorts by them.
    void qvDBGridListaSeleccionColumnasClick();
    // Hook run when the list page becomes active; nothing here.
    virtual void CambioControl(QObject *Sender);

    // --- Handlers a subclass may bind to its own controls ---
    virtual void wwDBNavegadorImprimirClick();
    // "Cerrar Formulario": the window leaves the container once nothing of
    // it is left being edited (ConfirmarCambiosAlCerrar). True when it left.
    bool wwDBNavegadorCerrarFormularioClick();
    // What closing the window (its button, the main window's close box, a
    // logout) does with what is being typed: the box or cell with the focus
    // is left as Tab would leave it, then every dataset of the window still
    // being edited is posted and committed as its own record is (with its
    // own question), the record first, then its lines; each failure told.
    // False, the window to stay with what was typed, when a value is refused
    // or something is left being edited. A lost connection stores nothing:
    // told once, everything typed is given up and the window may go.
    // Boton: the button that closes, which takes the focus meanwhile.
    bool ConfirmarCambiosAlCerrar(QWidget *Boton = nullptr);
    // What every change of the window's current record (the navigator's
    // moves, insert and refresh, the list page, a record picked in the
    // list, a subclass's own ways such as a new record made by a button)
    // does first with what is being typed: as closing does (the focused box
    // or cell left as Tab would, the record stored, then each line being
    // edited, each with its own question; a new line nobody typed into is
    // dropped). False, the record to stay current with what was typed on
    // screen, when a value is refused, something is left being edited or
    // the connection is lost (told once).
    bool DejarRegistro(QWidget *Boton = nullptr);
    // Switching to another window of the container leaves the record as
    // DejarRegistro does; a refusal keeps this window shown.
    bool DejarFormulario() override;
    // The dataset read again (the navigator's "Refrescar Datos", the window
    // shown again), staying on the record it showed when that is still
    // there; nothing being typed in it (DejarRegistro first).
    virtual void RefrescarEnRegistro(ds::DataSet *Set);
    // The list marks the record's current row, whatever moved the record
    // (the navigator on the record page, a refresh, a reopen, a delete): the
    // record's key is located in the list. Run by itself on every move of
    // the record while the window shows, and when it is shown again; a
    // record being typed (or a new one) is left where it is. On the list
    // page the list leads, and the record follows it to the record page.
    void SeguirRegistro();
    // How a delete question names the current record of Set: by default the
    // text of the list grid's first text column, else its key.
    virtual QString NombreRegistro(ds::DataSet &Set) const;
    void qvBotonAyudaClick(QObject *Sender);
    void qvDBGridListaTitleButtonClick(TqvDBGrid *Grid, int Columna);
    // The active row of the grid shows highlighted while the grid has the
    // focus, and the grid's columns are kept wide enough for any of its
    // values in that bold row.
    void ResaltarFilaActiva(TqvDBGrid *Grid);
    // The width a column of the grid needs to show Texto whole in the
    // highlighted active row: bold, between the row's margins.
    static int AnchoEnFilaActiva(const QTableView &Grid, const QString &Texto);
    void BitBtnDetallesClick();

    // --- The window's parts ---
    TDBNavegador *wwDBNavegador;
    QToolButton *wwDBNavegadorImprimir;
    QToolButton *wwDBNavegadorAyuda;
    QToolButton *wwDBNavegadorVentanas;
    QToolButton *wwDBNavegadorExportacionExcell;
    QToolButton *wwDBNavegadorCerrarFormulario;
    QTabWidget *PageControl;
    QWidget *TabSheetLista;
    QWidget *TabSheetFicha;
    QLabel *LabelTituloLista;
    TqvBoton *qvBotonAyudaLista;
    TqvBoton *BitBtnOrdenAscendente;
    TqvBoton *BitBtnOrdenDescendente;
    TqvBoton *BitBtnBusqueda;
    TqvBoton *BitBtnDetalles;
    TqvBoton *BitBtnSeleccionColumnas;
    TqvBoton *BitBtnIniciales;
    TqvDBLookupCombo *qvDBLookupComboFiltro;
    TqvIBQuery *qFiltros;
    QLabel *LabelCampodeOrdenacion;
    TqvDBGrid *qvDBGridLista;
    QToolButton *qvDBGridListaSeleccionColumnas;
    QWidget *PanelDatos; // the subclass adds its controls to its layout
    QLabel *LabelTituloFicha;
    TqvBoton *qvBotonAyudaFicha;
    TqvBoton *T1, *T2, *T3, *T4, *T5;
    QMenu *MenuEdicion;
    QAction *AnadirRegistro;
    QAction *ModificarRegistro;
    QAction *EliminarRegistro;
    QAction *ImprimirRegistro;
    QAction *ExportarlistaaExcell1;

    // State shared by the windows of the class (one is open at a time).
    static int FiltroEncontrado;
    static QStringList OrdenColumnasDefecto;
    static QString StringColumnasDefecto;

protected:
    // Puts the list on the record of that key; true when the list holds it.
    // A subclass whose list shows a part of the records (one type of them)
    // first shows the part the record belongs to.
    virtual bool ListaEnRegistro(const QVariant &Clave);
    // While the list is being put on the record's row: a subclass's own
    // follow-up of the list (the record moved to the list's row) waits.
    bool ListaSiguiendoRegistro() const { return m_listaSiguiendo; }
    // While above 0 the record is moved by the window's own work (a new
    // record made and settled), which puts list and record together itself.
    int RegistroPorLaVentana = 0;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int alineamiento() const { return int(AlineamientoFormulario); }
    void construir();
    QWidget *construirLista();
    QWidget *construirFicha();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void PageControlChange(int indice);
    // Makes a page the active one without the page-change handling.
    void activarPagina(QWidget *pagina);
    void mostrarPaginaEnNavegador();
    void Habilitar_botones_navegador_Modo_Consulta();
    void ordenarPorColumnaActiva(bool Orden);
    // The list's master value: IdFiltroPrincipal of DataSetFiltroPrincipal.
    int valorFiltroPrincipal() const;
    void MenuEdicionPopup();
    ds::DataSet *dataSetLista() const;
    ds::DataSet *dataSetFicha() const;
    // The datasets of the window's data-aware controls and grids other than
    // the record's (its lines), in the order the window holds them.
    QList<ds::DataSet *> dataSetsDeLineas() const;
    // ConfirmarCambios on one dataset; AlCerrar, a lost connection is told
    // as the window closing without what was typed. True when the
    // connection was found lost.
    bool confirmarDataSet(ds::DataSet *Set, bool HacerPost, bool AlCerrar);
    // The record, then its lines, stored as DejarRegistro says, the focus
    // already left. AlCerrar: the record is committed even when it is not
    // being edited, and a lost connection gives up what was typed (told
    // once) for the window to go. True when nothing is left being edited.
    bool confirmarRegistroYLineas(bool AlCerrar);
    // Saved filters: the default one when the list is entered (false for
    // none), applying the chooser's choice or the one "Buscar" matched, and
    // the chooser closing without a choice.
    bool AplicarFiltroPorDefecto();
    void ElegirFiltro(int Id);
    void qvDBLookupComboFiltroCloseUp();
    void BuscarFiltroGuardado(const QStringList &ClausulaWhere);
    void mostrarFiltroEnSelector();
    // The origins of the list's fields named in OrdenColumnasDefecto.
    QString origenesOrden() const;

    // Whether the press on the tab bar met a refusal on its way.
    std::unique_ptr<RechazoAlPulsar> m_rechazoAlPulsar;
    // Hears every move of the record, for the list to follow it.
    class EnlaceRegistro;
    std::unique_ptr<EnlaceRegistro> m_enlaceRegistro;
    bool m_listaSiguiendo = false;
    bool m_visualizado = false;
    bool m_cambioInterno = false; // the active page is being set by the program
    bool m_filtroElegido = false; // a row was chosen since the chooser dropped down
    bool m_desplegarAlSoltar = false; // the chooser was double-clicked: its list drops down on the release
};
