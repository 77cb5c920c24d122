/*
 * Builds and runs a maintenance window with two pages: a list page whose grid shows the query
 * behind DataSourceqvQuery, with sort, search, saved-filter and column buttons, and a record page
 * over DataSourceqvTable that here holds only its title panel. The navigator is rebound to the
 * current page's source on each page change, and handlers run inside the event guard. Leaving a
 * record (another page, a navigator move, closing) goes through DejarRegistro, which posts the
 * record and then the line datasets of the window's grids and data controls. IrALista puts the
 * list on the record's key, IrAFicha puts the record on the list's key, and EnlaceRegistro calls
 * SeguirRegistro so the list follows the record; the sort and filter statics are shared by every
 * window of the class.
 */
#include "app/qvForm.h"

#include "app/AnchosRejilla.h"
#include "app/DBNavegador.h"
#include "app/DialogoAviso.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/ErrorBaseDatos.h"
#include "app/ExportacionExcell.h"
#include "app/FiltradoLista.h"
#include "app/FiltrosGuardados.h"
#include "app/RechazoAlPulsar.h"
#include "app/SeleccionColumnas.h"
#include "app/Varios.h"
#include "components/qvFiltroTecleo.h"
#include "components/qvBoton.h"
#include "components/qvControlDatos.h"
#include "components/qvDBGrid.h"
#include "components/qvDBLookupCombo.h"
#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by every window of this class: FormCreate sets it back to 0 for each new window, and
// IrALista runs ProcedureAplicarFiltro instead of the default filter while it is not 0.
int TFormMantenimiento::FiltroEncontrado = 0;
// Shared as well; FormCreate and IrALista empty it, and nothing in this file fills it.
QStringList TFormMantenimiento::OrdenColumnasDefecto;
// The origin of the column to sort the list by, shared by all windows; ordenarPorColumnaActiva and
// the title click set it just before OrdenarqvDBGridLista hands it to OrdenarQuery.
QString TFormMantenimiento::StringColumnasDefecto;

namespace {

const QString kAyudaNavegador = QStringLiteral("DocToHelpManual-index.htm");
const QColor kColorTitulo(0xE2, 0xE6, 0xE9); // the program's title panels, $E9E6E2

// Exception messages are read as UTF-8 for the notices.
QString mensajeDe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// A handler without arguments inside the event guard, for signals whose
// arguments it does not need.
template <typename Handler>
auto guardado(Handler handler)
{
    // The signal's arguments are dropped, so one wrapper fits clicked(bool) and signals without
    // arguments alike; an exception the handler throws is dealt with by ui::guardEvent instead of
    // reaching Qt's event loop.
    return [handler = std::move(handler)]() { ui::guardEvent(handler); };
}

bool editando(const ds::DataSet *set)
{
    // A null dataset counts as not editing; only the Edit and Insert states count, so a browsing
    // or closed dataset is never posted through this test.
    return set && (set->state() == ds::DataSetState::Edit || set->state() == ds::DataSetState::Insert);
}

void enfocar(QWidget *control)
{
    // A null or disabled control is skipped, so callers pass ControlFocoLista or ControlFocoFicha
    // without checking them.
    if (control && control->isEnabled())
        control->setFocus();
}

// Whether Event, on the tab bar, makes the list page's tab (Lista) current:
// a press of the mouse on it or its accelerator.
bool aLaLista(const QTabBar &Barra, int Lista, const QEvent &Event)
{
    // PageControl->indexOf gives -1 when the list page is not in the tab bar; no event then leads
    // to it.
    if (Lista < 0)
        return false;
    if (Event.type() == QEvent::MouseButtonPress) {
        const auto &raton = static_cast<const QMouseEvent &>(Event);
        // Only a left press counts, and only on the list tab's own rectangle: a press on the
        // record tab or on the empty bar passes through.
        return raton.button() == Qt::LeftButton && Barra.tabAt(raton.position().toPoint()) == Lista;
    }
    if (Event.type() == QEvent::Shortcut)
        return static_cast<const QShortcutEvent &>(Event).key() == QKeySequence::mnemonic(Barra.tabText(Lista));
    return false;
}

// The field shown in a grid column.
ds::Field *campoDeColumna(TqvDBGrid *grid, int columna)
{
    // Each entry of Selected is a tab-separated text whose first section is the field name (the
    // title click reads the shown title from section 2); a missing dataset or a column outside the
    // list gives nullptr.
    ds::DataSet *set = grid->DataSet();
    const QStringList columnas = grid->Selected();
    if (!set || columna < 0 || columna >= columnas.size())
        return nullptr;
    return set->findField(columnas.at(columna).section(QLatin1Char('\t'), 0, 0));
}

TqvBoton *nuevoBoton(QWidget *parent, const QString &nombre, const QString &caption, const QString &hint,
                     QStyle::StandardPixmap imagen)
{
    auto *boton = new TqvBoton(parent);
    boton->setObjectName(nombre);
    boton->setCaption(caption);
    boton->setToolTip(hint);
    // SP_CustomBase stands for no icon: the button keeps its caption only.
    if (imagen != QStyle::SP_CustomBase)
        boton->setGlyph(parent->style()->standardIcon(imagen).pixmap(16, 16));
    boton->setFixedSize(86, 26);
    return boton;
}

// The accelerator of a painted button clicks it while it is shown.
void acelerador(TqvBoton *boton)
{
    // A caption such as "  &Asc." gives Alt+A; a caption without an ampersand gives an empty
    // sequence and no shortcut.
    const QKeySequence tecla = QKeySequence::mnemonic(boton->Caption());
    if (tecla.isEmpty())
        return;
    // The shortcut is a child of the button and goes with it; a disabled button is not clicked.
    auto *atajo = new QShortcut(tecla, boton);
    QObject::connect(atajo, &QShortcut::activated, boton, [boton]() {
        if (boton->isEnabled())
            boton->click();
    });
}

// Returns a title strip in the program's title colour with a stretching bold label 1.25 times the
// normal size and a flat 26-pixel help button; the label and the button come back through the
// reference parameters so the caller can name and wire them.
QWidget *panelTitulo(QWidget *parent, QLabel *&titulo, TqvBoton *&ayuda, const QString &nombreAyuda)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette paleta = panel->palette();
    paleta.setColor(QPalette::Window, kColorTitulo);
    panel->setPalette(paleta);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 2, 2, 2);
    titulo = new QLabel(panel);
    QFont letra = titulo->font();
    letra.setBold(true);
    letra.setPointSizeF(letra.pointSizeF() * 1.25);
    titulo->setFont(letra);
    layout->addWidget(titulo, 1);
    ayuda = new TqvBoton(panel);
    ayuda->setObjectName(nombreAyuda);
    ayuda->setToolTip(QStringLiteral("Ayuda"));
    ayuda->setGlyph(panel->style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(16, 16));
    ayuda->setFlat(true);
    ayuda->setFixedSize(26, 26);
    layout->addWidget(ayuda);
    return panel;
}

} // namespace

// Tells the window of every move of its record's dataset.
class TFormMantenimiento::EnlaceRegistro : public ds::DataLink {
public:
    // Holds a reference to its window, which owns the link and unhooks it in its destructor.
    explicit EnlaceRegistro(TFormMantenimiento &Ventana) : m_ventana(Ventana) {}

protected:
    // Opening or closing, a changed record and a scroll all lead to the same follow-up.
    void activeChanged() override { movido(); }
    void dataSetChanged() override { movido(); }
    void dataSetScrolled(int) override { movido(); }

private:
    // Only a linked, visible window follows now; a hidden one catches up when FormActivate calls
    // SeguirRegistro. The call runs inside the event guard, so a failure while locating is
    // reported instead of escaping into the dataset's notification.
    void movido()
    {
        // A window not shown follows when it shows again.
        if (dataSource() && m_ventana.isVisible())
            ui::guardEvent([this]() { m_ventana.SeguirRegistro(); });
    }
    TFormMantenimiento &m_ventana;
};

// The link exists before construir and FormCreate run, though it is hooked to DataSourceqvTable
// only in FormShow.
TFormMantenimiento::TFormMantenimiento(QWidget *parent)
    : QWidget(parent), m_enlaceRegistro(std::make_unique<EnlaceRegistro>(*this))
{
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Mantenimiento"));
    // The window keeps its own colours inside the main window's container,
    // whose pale text is meant for the container alone.
    QPalette propia = palette();
    const QPalette programa = QApplication::palette();
    // Only these four roles are copied from the application palette; every other role stays as the
    // widget inherited it.
    for (const QPalette::ColorRole papel : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
        propia.setColor(papel, programa.color(papel));
    setPalette(propia);
    // Widgets first, then FormCreate's reset of the shared state.
    construir();
    FormCreate();
}

TFormMantenimiento::~TFormMantenimiento()
{
    // Unhooked first, so that committing below cannot call SeguirRegistro on a window being
    // destroyed.
    m_enlaceRegistro->setDataSource(nullptr);
    // With HacerPost false nothing being typed is posted: the record's dataset is only committed,
    // and any error stays silent in confirmarDataSet.
    ConfirmarCambios(false);
}

// --- Building ---

void TFormMantenimiento::construir()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The navigator gets five extra buttons of this window, wired further down.
    wwDBNavegador = new TDBNavegador(this);
    wwDBNavegador->setObjectName(QStringLiteral("wwDBNavegador"));
    QStyle *estilo = style();
    wwDBNavegadorImprimir = wwDBNavegador->AnadirBoton(QStringLiteral("wwDBNavegadorImprimir"),
                                                       QStringLiteral("Imprimir Listados/Documentos"),
                                                       estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
    wwDBNavegadorAyuda = wwDBNavegador->AnadirBoton(QStringLiteral("wwDBNavegadorAyuda"), QStringLiteral("Ayuda"),
                                                    estilo->standardIcon(QStyle::SP_DialogHelpButton));
    wwDBNavegadorVentanas = wwDBNavegador->AnadirBoton(QStringLiteral("wwDBNavegadorVentanas"),
                                                       QStringLiteral("Men\u00FA de Ventanas"),
                                                       estilo->standardIcon(QStyle::SP_DesktopIcon));
    wwDBNavegadorExportacionExcell = wwDBNavegador->AnadirBoton(
        QStringLiteral("wwDBNavegadorExportacionExcell"), QStringLiteral("Exportar datos del modo lista a Excel"),
        estilo->standardIcon(QStyle::SP_DialogSaveButton));
    wwDBNavegadorCerrarFormulario = wwDBNavegador->AnadirBoton(QStringLiteral("wwDBNavegadorCerrarFormulario"),
                                                               QStringLiteral("Cerrar Formulario"),
                                                               estilo->standardIcon(QStyle::SP_DialogCloseButton));
    layout->addWidget(wwDBNavegador);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setIconSize(QSize(16, 16));
    PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 125px; height: 30px; }"));
    // The list page is added first and the record page second; aLaLista and the event filter find
    // the list's index through indexOf rather than assuming it.
    TabSheetLista = construirLista();
    TabSheetFicha = construirFicha();
    PageControl->addTab(TabSheetLista, estilo->standardIcon(QStyle::SP_FileDialogListView),
                        QStringLiteral("   &Lista"));
    PageControl->addTab(TabSheetFicha, estilo->standardIcon(QStyle::SP_FileDialogDetailedView),
                        QStringLiteral("   &Ficha"));
    layout->addWidget(PageControl, 1);

    auto *inferior = new QFrame(this);
    inferior->setObjectName(QStringLiteral("PanelInferior"));
    inferior->setFrameShape(QFrame::StyledPanel);
    auto *botones = new QHBoxLayout(inferior);
    botones->setContentsMargins(4, 2, 4, 2);
    // Five bottom buttons, T1 to T5, 130 by 26 pixels; they start disabled and no code here
    // enables them.
    TqvBoton **t[] = {&T1, &T2, &T3, &T4, &T5};
    for (int i = 0; i < 5; ++i) {
        *t[i] = new TqvBoton(inferior);
        (*t[i])->setObjectName(QStringLiteral("T%1").arg(i + 1));
        (*t[i])->setFixedSize(130, 26);
        (*t[i])->setEnabled(false);
        botones->addWidget(*t[i]);
    }
    botones->addStretch(1);
    layout->addWidget(inferior);

    MenuEdicion = new QMenu(this);
    MenuEdicion->setObjectName(QStringLiteral("MenuEdicion"));
    // A disabled header item bearing the window title; FormShow replaces its text once the
    // subclass has set its caption, reaching it as the menu's first action.
    QAction *cabecera = MenuEdicion->addAction(windowTitle());
    cabecera->setObjectName(QStringLiteral("Cabecera"));
    cabecera->setEnabled(false);
    MenuEdicion->setDefaultAction(cabecera);
    MenuEdicion->addSeparator();
    // Each action is also added to the window with a widget-with-children context, so its key
    // works anywhere inside this window with the menu closed, and not in other windows.
    auto accion = [this](const char *nombre, const QString &texto, const QKeySequence &atajo) {
        QAction *a = MenuEdicion->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setShortcut(atajo);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a); // the shortcuts work with the menu closed
        return a;
    };
    AnadirRegistro =
        accion("AnadirRegistro", QStringLiteral("A\u00F1adir registro"), QKeySequence(Qt::CTRL | Qt::Key_A));
    ModificarRegistro =
        accion("ModificarRegistro", QStringLiteral("Modificar registro"), QKeySequence(Qt::CTRL | Qt::Key_M));
    EliminarRegistro =
        accion("EliminarRegistro", QStringLiteral("Eliminar registro"), QKeySequence(Qt::CTRL | Qt::Key_E));
    ImprimirRegistro = accion("ImprimirRegistro", QStringLiteral("Imprimir"), QKeySequence(Qt::Key_F10));
    // An empty sequence: the export has no key of its own.
    ExportarlistaaExcell1 = accion("ExportarlistaaExcell1", QStringLiteral("Exportar lista a Excell"), QKeySequence());
    // Right clicks raise customContextMenuRequested, handled below by setting the menu's states
    // and popping it up.
    setContextMenuPolicy(Qt::CustomContextMenu);

    // Wiring: every handler runs inside the event guard.
    connect(PageControl, &QTabWidget::currentChanged, this, ui::guarded([this](int i) { PageControlChange(i); }));
    // Print goes to wwDBNavegadorImprimirClick, which here only passes on to the navigator's
    // refresh button.
    connect(wwDBNavegadorImprimir, &QToolButton::clicked, this, guardado([this]() { wwDBNavegadorImprimirClick(); }));
    connect(wwDBNavegadorAyuda, &QToolButton::clicked, this, guardado([]() { Ayuda(kAyudaNavegador); }));
    connect(wwDBNavegadorVentanas, &QToolButton::clicked, this, guardado([]() { MenuVentanas(); }));
    // The export always works on the list's source, whichever page is current; the button itself
    // is enabled only on the list page.
    connect(wwDBNavegadorExportacionExcell, &QToolButton::clicked, this,
            guardado([this]() { Exportar_a_Excell(DataSourceqvQuery); }));
    connect(wwDBNavegadorCerrarFormulario, &QToolButton::clicked, this,
            guardado([this]() { wwDBNavegadorCerrarFormularioClick(); }));
    // The navigator names the current record through NombreRegistro.
    wwDBNavegador->NombreRegistro = [this](ds::DataSet &Set) { return NombreRegistro(Set); };
    // Called before each navigator action; answering false cancels it. Moves and insert first
    // leave the current record through DejarRegistro, passing the pressed button on to
    // SalirDelControlActivo, and a refusal cancels the action.
    wwDBNavegador->BeforeAction = [this](TDBNavegador::Boton boton) {
        // A button that makes another record current first stores what is
        // being typed, or stays.
        switch (boton) {
        case TDBNavegador::nbFirst:
        case TDBNavegador::nbPrior:
        case TDBNavegador::nbNext:
        case TDBNavegador::nbLast:
        case TDBNavegador::nbInsert:
            if (!DejarRegistro(wwDBNavegador->boton(boton)))
                return false;
            break;
        // Refresh is done here entirely and always answers false, so the navigator's own refresh
        // never runs: once the record is left, RefrescarEnRegistro reads again and returns to the
        // same key.
        case TDBNavegador::nbRefresh:
            // Read again on the record shown, not on the row at its place.
            if (DejarRegistro(wwDBNavegador->boton(boton)))
                RefrescarEnRegistro(wwDBNavegador->DataSource() ? wwDBNavegador->DataSource()->dataSet() : nullptr);
            return false;
        default:
            break;
        }
        // An insert allowed on the shown record page puts the focus on ControlFocoFicha.
        if (boton == TDBNavegador::nbInsert && ControlFocoFicha && PageControl->currentWidget() == TabSheetFicha
            && m_visualizado)
            ControlFocoFicha->setFocus();
        return true;
    };
    // The list page is asked for before the tab changes, so that a refusal
    // keeps the record page with the box or cell as it was typed.
    PageControl->tabBar()->installEventFilter(this);
    // Consulted by eventFilter: a tab press whose focus change this object refused leaves the page
    // as it is.
    m_rechazoAlPulsar = std::make_unique<RechazoAlPulsar>(*this);
    // The states are set before the menu is placed at the click point, mapped from window to
    // screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ui::guardEvent([&]() {
            MenuEdicionPopup();
            MenuEdicion->popup(mapToGlobal(pos));
        });
    });
    // For any other showing of the menu as well, so its items never carry the other page's states.
    connect(MenuEdicion, &QMenu::aboutToShow, this, guardado([this]() { MenuEdicionPopup(); }));
    // Through the navigator's buttons: a record the navigator does not offer
    // (a source turned off, a set that cannot be changed) is not touched.
    connect(AnadirRegistro, &QAction::triggered, this,
            guardado([this]() { wwDBNavegador->boton(TDBNavegador::nbInsert)->click(); }));
    connect(ModificarRegistro, &QAction::triggered, this,
            guardado([this]() { wwDBNavegador->boton(TDBNavegador::nbEdit)->click(); }));
    connect(EliminarRegistro, &QAction::triggered, this,
            guardado([this]() { wwDBNavegador->boton(TDBNavegador::nbDelete)->click(); }));
    // The menu's print clicks the print button, so both take the same path.
    connect(ImprimirRegistro, &QAction::triggered, this, guardado([this]() { wwDBNavegadorImprimir->click(); }));
    connect(ExportarlistaaExcell1, &QAction::triggered, this,
            guardado([this]() { Exportar_a_Excell(DataSourceqvQuery); }));
}

// Builds the list page and wires it: a header with the title panel, a row of six buttons, a row
// with the saved-filter chooser and the sort label, then the grid with its column corner button.
QWidget *TFormMantenimiento::construirLista()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheetLista"));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto *cabecera = new QFrame(pagina);
    cabecera->setObjectName(QStringLiteral("PanelCabeceraLista"));
    auto *cabeceraLayout = new QVBoxLayout(cabecera);
    cabeceraLayout->setContentsMargins(0, 0, 0, 0);
    cabeceraLayout->addWidget(panelTitulo(cabecera, LabelTituloLista, qvBotonAyudaLista,
                                          QStringLiteral("qvBotonAyudaLista")));
    LabelTituloLista->setObjectName(QStringLiteral("LabelTituloLista"));

    auto *fila = new QHBoxLayout;
    fila->setContentsMargins(4, 2, 4, 2);
    BitBtnOrdenAscendente = nuevoBoton(cabecera, QStringLiteral("BitBtnOrdenAscendente"), QStringLiteral("  &Asc."),
                                       QStringLiteral("Orden ASCENDENTE por la columna seleccionada"),
                                       QStyle::SP_ArrowUp);
    BitBtnOrdenDescendente = nuevoBoton(cabecera, QStringLiteral("BitBtnOrdenDescendente"), QStringLiteral("  &Desc."),
                                        QStringLiteral("Orden DESCENDENTE por la columna seleccionada"),
                                        QStyle::SP_ArrowDown);
    BitBtnBusqueda = nuevoBoton(cabecera, QStringLiteral("BitBtnBusqueda"), QStringLiteral("  &Buscar"),
                                QStringLiteral("Filtro de B\u00FAsqueda"), QStyle::SP_FileDialogContentsView);
    BitBtnDetalles = nuevoBoton(cabecera, QStringLiteral("BitBtnDetalles"), QStringLiteral("  &Ficha"),
                                QStringLiteral("Ir a modo FICHA para la fila seleccionada"),
                                QStyle::SP_FileDialogDetailedView);
    BitBtnSeleccionColumnas = nuevoBoton(cabecera, QStringLiteral("BitBtnSeleccionColumnas"),
                                         QStringLiteral("  &Colum."),
                                         QStringLiteral("Selecci\u00F3n de columnas a visualizar"),
                                         QStyle::SP_FileDialogListView);
    BitBtnIniciales = nuevoBoton(cabecera, QStringLiteral("BitBtnIniciales"), QStringLiteral("  &Inicial"),
                                 QStringLiteral("Valores iniciales de las columnas de la lista"),
                                 QStyle::SP_BrowserReload);
    for (TqvBoton *boton : {BitBtnOrdenAscendente, BitBtnOrdenDescendente, BitBtnBusqueda, BitBtnDetalles,
                            BitBtnSeleccionColumnas, BitBtnIniciales})
        fila->addWidget(boton);
    // Alt+F belongs to the record tab, which is where "Ficha" leads as well.
    for (TqvBoton *boton :
         {BitBtnOrdenAscendente, BitBtnOrdenDescendente, BitBtnBusqueda, BitBtnSeleccionColumnas, BitBtnIniciales})
        acelerador(boton);
    fila->addStretch(1);
    cabeceraLayout->addLayout(fila);

    // The saved-filter chooser and the sort on a line of their own.
    fila = new QHBoxLayout;
    fila->setContentsMargins(4, 0, 4, 2);
    auto *etiquetaFiltro = new QLabel(QStringLiteral("Fil&trado Por:"), cabecera);
    fila->addWidget(etiquetaFiltro);
    qvDBLookupComboFiltro = new TqvDBLookupCombo(cabecera);
    qvDBLookupComboFiltro->setObjectName(QStringLiteral("qvDBLookupComboFiltro"));
    qvDBLookupComboFiltro->setToolTip(QStringLiteral("Seleccione un Filtro"));
    // Wide enough for thirty characters, dropping down five rows at a time.
    qvDBLookupComboFiltro->setMinimumContentsLength(30);
    qvDBLookupComboFiltro->setMaxVisibleItems(5);
    // A filter's name may be typed; a double click drops the list down.
    qvDBLookupComboFiltro->setEditable(true);
    // A typed name is never added as a new item of the chooser.
    qvDBLookupComboFiltro->setInsertPolicy(QComboBox::NoInsert);
    // The line edit's mouse events go through eventFilter, which turns a double click into a
    // drop-down on release.
    qvDBLookupComboFiltro->lineEdit()->installEventFilter(this);
    // A typed name is looked up among the stored ones: what the database
    // cannot hold is refused where it is typed.
    TqvFiltroTecleo::InstalarTextoGuardable(qvDBLookupComboFiltro);
    // The chooser's lookup table, read-only, over SqlFiltrosVisibles: an item's data is
    // IDFILTROSBUSQUEDAS and its text NOMBREFILTRO; RefrescarQueryFiltros reads it again when the
    // initial values are restored.
    qFiltros = new TqvIBQuery(this);
    qFiltros->setObjectName(QStringLiteral("qFiltros"));
    qFiltros->setSql(SqlFiltrosVisibles());
    qFiltros->setReadOnly(true);
    qvDBLookupComboFiltro->setLookupTable(qFiltros);
    qvDBLookupComboFiltro->setLookupField(QStringLiteral("IDFILTROSBUSQUEDAS"));
    qvDBLookupComboFiltro->setDisplayField(QStringLiteral("NOMBREFILTRO"));
    // The dropped-down list: the colour of hints, and the title of its column as hint.
    QPalette paletaLista = qvDBLookupComboFiltro->view()->palette();
    paletaLista.setColor(QPalette::Base, paletaLista.color(QPalette::ToolTipBase));
    qvDBLookupComboFiltro->view()->setPalette(paletaLista);
    qvDBLookupComboFiltro->view()->setToolTip(QStringLiteral("Nombre del Filtro"));
    // Alt+T of "Fil&trado Por:" moves the focus to the chooser.
    etiquetaFiltro->setBuddy(qvDBLookupComboFiltro);
    fila->addWidget(qvDBLookupComboFiltro);
    fila->addSpacing(12);
    fila->addWidget(new QLabel(QStringLiteral("Ordenado Por:"), cabecera));
    // MostrarOrdenacion writes the current sort here, or a notice when it cannot tell.
    LabelCampodeOrdenacion = new QLabel(cabecera);
    LabelCampodeOrdenacion->setObjectName(QStringLiteral("LabelCampodeOrdenacion"));
    QFont negrita = LabelCampodeOrdenacion->font();
    negrita.setBold(true);
    LabelCampodeOrdenacion->setFont(negrita);
    fila->addWidget(LabelCampodeOrdenacion);
    fila->addStretch(1);
    cabeceraLayout->addLayout(fila);
    layout->addWidget(cabecera);

    qvDBGridLista = new TqvDBGrid(pagina);
    qvDBGridLista->setObjectName(QStringLiteral("qvDBGridLista"));
    qvDBGridLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    qvDBGridLista->setAlternatingRowColors(true);
    // A fixed row height of 1.3 lines of the grid's font plus 4 pixels: a 15-pixel font gives 19 +
    // 4 = 23; rows cannot be resized.
    qvDBGridLista->verticalHeader()->setDefaultSectionSize(int(qvDBGridLista->fontMetrics().height() * 1.3) + 4);
    qvDBGridLista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A 24-pixel indicator column; the corner button takes that width.
    qvDBGridLista->verticalHeader()->setFixedWidth(24);
    // Titles get room for two lines: twice the font height plus 6.
    qvDBGridLista->horizontalHeader()->setMinimumHeight(2 * qvDBGridLista->fontMetrics().height() + 6);
    qvDBGridLista->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Clicking a title sorts by it after a confirmation, in qvDBGridListaTitleButtonClick.
    qvDBGridLista->horizontalHeader()->setSectionsClickable(true);
    qvDBGridLista->setCornerButtonEnabled(false);
    qvDBGridLista->setEnterToTab(true);
    qvDBGridLista->setMoveByRow(true);
    qvDBGridLista->setGuardarColumnas(true);
    qvDBGridLista->setFiltrarRejillas(true);
    layout->addWidget(qvDBGridLista, 1);

    // The title corner: over the indicator column, where the titles begin.
    qvDBGridListaSeleccionColumnas = new QToolButton(qvDBGridLista);
    qvDBGridListaSeleccionColumnas->setObjectName(QStringLiteral("qvDBGridListaSeleccionColumnas"));
    qvDBGridListaSeleccionColumnas->setToolTip(QStringLiteral("Selecci\u00F3n de columnas a Ordenar"));
    qvDBGridListaSeleccionColumnas->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    qvDBGridListaSeleccionColumnas->setAutoRaise(true);
    // A click on the corner button leaves the focus where it was.
    qvDBGridListaSeleccionColumnas->setFocusPolicy(Qt::NoFocus);
    // Resizes, shows and layout requests of the grid place the corner button again in eventFilter.
    qvDBGridLista->installEventFilter(this);

    // Both sort buttons sort by the grid's active column, one up and one down.
    connect(BitBtnOrdenAscendente, &TqvBoton::Click, this, guardado([this]() { ordenarPorColumnaActiva(true); }));
    connect(BitBtnOrdenDescendente, &TqvBoton::Click, this, guardado([this]() { ordenarPorColumnaActiva(false); }));
    // Search needs an open list. FiltrarInformacion gets the same list for both of its outputs
    // and, when it answers true, the collected WHERE lines go to BuscarFiltroGuardado.
    connect(BitBtnBusqueda, &TqvBoton::Click, this, guardado([this]() {
                ds::DataSet *lista = dataSetLista();
                if (!lista || !lista->active())
                    return;
                qvDBGridLista->CargarListaInicial();
                // One list for both: it comes back with the WHERE lines.
                QStringList filtro;
                if (FiltrarInformacion(qvDBGridLista, FiltroPrincipal, valorFiltroPrincipal(), filtro, filtro))
                    BuscarFiltroGuardado(filtro);
            }));
    connect(BitBtnDetalles, &TqvBoton::Click, this, guardado([this]() { BitBtnDetallesClick(); }));
    connect(qvDBGridLista, &QAbstractItemView::doubleClicked, this, guardado([this]() { BitBtnDetallesClick(); }));
    connect(BitBtnSeleccionColumnas, &TqvBoton::Click, this, guardado([this]() { SeleccionColumnas(); }));
    connect(qvDBGridListaSeleccionColumnas, &QToolButton::clicked, this,
            guardado([this]() { qvDBGridListaSeleccionColumnasClick(); }));
    // Each drop-down clears the flag; only an activated item sets it again, just before
    // ElegirFiltro gets that item's filter id.
    connect(qvDBLookupComboFiltro, &TqvDBLookupCombo::DropDown, this, [this]() { m_filtroElegido = false; });
    connect(qvDBLookupComboFiltro, &QComboBox::activated, this, ui::guarded([this](int indice) {
                m_filtroElegido = true;
                ElegirFiltro(qvDBLookupComboFiltro->itemData(indice).toInt());
            }));
    // A typed name not among the stored filters is told to the user; nothing else changes.
    connect(qvDBLookupComboFiltro, &TqvDBLookupCombo::NotInList, this, ui::guarded([](const QString &nombre) {
                ui::showMessage(QStringLiteral("Filtro: ") + nombre + QStringLiteral("\r\n")
                                + QStringLiteral("     \u00A1No Existe!"));
            }));
    // After the choice, which comes with the closing.
    connect(qvDBLookupComboFiltro, &TqvDBLookupCombo::CloseUp, this,
            guardado([this]() { qvDBLookupComboFiltroCloseUp(); }), Qt::QueuedConnection);
    // Initial values, with the list's controls disabled throughout: the grid's initial columns
    // come back (saved when the grid saves its columns), the filter is cleared, the chooser
    // emptied, the filters query read again, and a closed list is opened by ProcedureAbrirqvQuery
    // or plainly.
    connect(BitBtnIniciales, &TqvBoton::Click, this, guardado([this]() {
                ds::DataSet *lista = dataSetLista();
                ds::withControlsDisabled(lista, [&]() {
                    qvDBGridLista->CargarListaInicial();
                    if (const QStringList *inicial = qvDBGridLista->ListaInicialColumnas())
                        qvDBGridLista->setSelected(*inicial);
                    if (qvDBGridLista->GuardarColumnas())
                        qvDBGridLista->GuardarListaColumnas();
                    LimpiarFiltro(qvDBGridLista, FiltroPrincipal, valorFiltroPrincipal());
                    qvDBLookupComboFiltro->setCurrentIndex(-1);
                    RefrescarQueryFiltros();
                    if (lista && !lista->active()) {
                        if (ProcedureAbrirqvQuery)
                            ProcedureAbrirqvQuery();
                        else
                            lista->open();
                    }
                });
            }));
    connect(qvBotonAyudaLista, &TqvBoton::Click, this, guardado([this]() { qvBotonAyudaClick(qvBotonAyudaLista); }));
    connect(qvDBGridLista->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guarded([this](int columna) { qvDBGridListaTitleButtonClick(qvDBGridLista, columna); }));
    // The active row is painted highlighted and the grid's column widths are kept; see
    // ResaltarFilaActiva.
    ResaltarFilaActiva(qvDBGridLista);
    return pagina;
}

// The record page holds only PanelDatos with its title panel and help button; nothing else is
// placed on it here.
QWidget *TFormMantenimiento::construirFicha()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheetFicha"));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    PanelDatos = new QFrame(pagina);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto *datos = new QVBoxLayout(PanelDatos);
    datos->setContentsMargins(0, 0, 0, 0);
    datos->addWidget(panelTitulo(PanelDatos, LabelTituloFicha, qvBotonAyudaFicha, QStringLiteral("qvBotonAyudaFicha")));
    LabelTituloFicha->setObjectName(QStringLiteral("LabelTituloFicha"));
    layout->addWidget(PanelDatos, 1);
    connect(qvBotonAyudaFicha, &TqvBoton::Click, this, guardado([this]() { qvBotonAyudaClick(qvBotonAyudaFicha); }));
    return pagina;
}

// --- Life cycle ---

void TFormMantenimiento::FormCreate()
{
    // The shared statics are reset for each new window, so a found filter or default order of an
    // earlier window does not carry over.
    try {
        OrdenColumnasDefecto.clear();
        FiltroEncontrado = 0;
        // Until FormShow, an insert does not move the focus to ControlFocoFicha.
        m_visualizado = false;
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Error en Create"), mensajeDe(e));
    }
}

// Runs at each show the program causes, just before FormActivate.
void TFormMantenimiento::FormShow()
{
    try {
        // The subclass has set its caption by now.
        MenuEdicion->actions().constFirst()->setText(windowTitle());
        // ModoMantenimiento 1 opens on the list, any other value on the record page; activarPagina
        // does not trigger PageControlChange.
        activarPagina(ModoMantenimiento == 1 ? TabSheetLista : TabSheetFicha);
        // The source first: a grid whose columns come from its dataset has
        // none before, and the initial list would be empty.
        qvDBGridLista->setDataSource(DataSourceqvQuery);
        qvDBGridLista->CargarListaInicial();
        // From here on, moves of the record's dataset make the list follow it.
        m_enlaceRegistro->setDataSource(DataSourceqvTable);
        m_visualizado = true;
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Error en Show"), mensajeDe(e));
    }
}

// Brings the page named by ModoMantenimiento in order (the list reread or the record relocated),
// focuses its control and, on the record page, reads the record again; values other than 0 and 1
// only reach SeguirRegistro.
void TFormMantenimiento::FormActivate()
{
    try {
        if (ModoMantenimiento == 1) {
            if (PageControl->currentWidget() != TabSheetLista)
                IrALista();
            // A failure while focusing is ignored so that the list still follows the record below.
            try {
                enfocar(ControlFocoLista);
            } catch (const std::exception &) {
            }
        } else if (ModoMantenimiento == 0) {
            if (PageControl->currentWidget() != TabSheetFicha)
                IrAFicha();
            try {
                enfocar(ControlFocoFicha);
                QToolButton *refrescar = wwDBNavegador->boton(TDBNavegador::nbRefresh);
                ds::DataSource *source = wwDBNavegador->DataSource();
                // As the button does: a record being typed is left first,
                // never read again over what was typed.
                if (refrescar->isEnabled() && source && source->dataSet() && DejarRegistro())
                    RefrescarEnRegistro(source->dataSet());
            } catch (const std::exception &) {
            }
        }
        // Whatever moved the record while the window was not shown.
        SeguirRegistro();
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Error en Activate"), mensajeDe(e));
    }
}

// Runs at a hide the program caused; switching to the record page moves the record onto the list's
// current row through IrAFicha, so the window shows again on that record.
void TFormMantenimiento::FormDeactivate()
{
    // The window always comes back on its record page.
    if (PageControl->currentWidget() != TabSheetFicha) {
        activarPagina(TabSheetFicha);
        IrAFicha();
    }
}

// Closing closes the filters query and the list; the record's dataset is left open.
void TFormMantenimiento::FormClose()
{
    m_visualizado = false;
    qFiltros->close();
    if (ds::DataSet *lista = dataSetLista(); lista && lista->active())
        lista->close();
}

void TFormMantenimiento::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows the window system sends on its own, such as after a minimise, are skipped: FormShow
    // and FormActivate run only when the program shows the window.
    if (event->spontaneous())
        return;
    FormShow();
    FormActivate();
}

void TFormMantenimiento::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Likewise, only a hide the program causes sends the window back to its record page.
    if (!event->spontaneous())
        ui::guardEvent([this]() { FormDeactivate(); });
}

void TFormMantenimiento::closeEvent(QCloseEvent *event)
{
    // The close is always accepted here; changes are confirmed on the close button's path, in
    // ConfirmarCambiosAlCerrar.
    ui::guardEvent([this]() { FormClose(); });
    event->accept();
}

bool TFormMantenimiento::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the corner button over the indicator column and the title row, inside the grid's frame
    // and above the grid's own children.
    if (watched == qvDBGridLista && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                                     || event->type() == QEvent::LayoutRequest)) {
        const int marco = qvDBGridLista->frameWidth();
        qvDBGridListaSeleccionColumnas->setGeometry(marco, marco, qvDBGridLista->verticalHeader()->width(),
                                                    qvDBGridLista->horizontalHeader()->height());
        qvDBGridListaSeleccionColumnas->raise();
    }
    // Leaving the record page for the list by the tab bar is decided before the tab changes: a
    // refused DejarRegistro eats the event, so the tab, the page and the typed value stay.
    if (watched == PageControl->tabBar() && PageControl->currentWidget() == TabSheetFicha
        && aLaLista(*PageControl->tabBar(), PageControl->indexOf(TabSheetLista), *event)) {
        // A click whose focus change was refused on its way here is that
        // refusal's: the page stays, as with the keys.
        if (event->type() == QEvent::MouseButtonPress && m_rechazoAlPulsar->rechazado())
            return true;
        bool dejado = false;
        ui::guardEvent([&]() { dejado = DejarRegistro(PageControl->tabBar()); });
        if (!dejado)
            return true;
    }
    // Only the chooser's line edit: a double click is eaten and remembered, and the next release
    // drops the list down.
    if (watched == qvDBLookupComboFiltro->lineEdit()) {
        // Dropped down at the double click itself, the list would take the
        // button's release as a click outside it and close again.
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_desplegarAlSoltar = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_desplegarAlSoltar) {
            m_desplegarAlSoltar = false;
            qvDBLookupComboFiltro->showPopup();
            return true;
        }
        // Any new press forgets a pending drop-down.
        if (event->type() == QEvent::MouseButtonPress)
            m_desplegarAlSoltar = false;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Pages ---

ds::DataSet *TFormMantenimiento::dataSetLista() const
{
    return DataSourceqvQuery ? DataSourceqvQuery->dataSet() : nullptr;
}

ds::DataSet *TFormMantenimiento::dataSetFicha() const
{
    return DataSourceqvTable ? DataSourceqvTable->dataSet() : nullptr;
}

// m_cambioInterno makes PageControlChange return at once, so a page set by the program skips
// DejarRegistro, IrALista and IrAFicha; the navigator is rebound here instead.
void TFormMantenimiento::activarPagina(QWidget *pagina)
{
    m_cambioInterno = true;
    PageControl->setCurrentWidget(pagina);
    m_cambioInterno = false;
    mostrarPaginaEnNavegador();
}

void TFormMantenimiento::mostrarPaginaEnNavegador()
{
    // The navigator follows the current page: the list's source on the list, the record's
    // otherwise; the export button is usable only on the list.
    const bool lista = PageControl->currentWidget() == TabSheetLista;
    wwDBNavegador->setEnabled(true);
    wwDBNavegador->setDataSource(lista ? DataSourceqvQuery : DataSourceqvTable);
    wwDBNavegadorExportacionExcell->setEnabled(lista);
}

void TFormMantenimiento::Habilitar_botones_navegador_Modo_Consulta()
{
    // Each page entry enables these eight standard buttons again.
    for (TDBNavegador::Boton b : {TDBNavegador::nbFirst, TDBNavegador::nbPrior, TDBNavegador::nbNext,
                                  TDBNavegador::nbLast, TDBNavegador::nbInsert, TDBNavegador::nbDelete,
                                  TDBNavegador::nbEdit, TDBNavegador::nbRefresh})
        wwDBNavegador->boton(b)->setEnabled(true);
}

void TFormMantenimiento::PageControlChange(int)
{
    if (m_cambioInterno)
        return;
    // A change the tab bar did not hear of first (a key of the page
    // control, the program's own) is refused here, once the page showed.
    if (PageControl->currentWidget() == TabSheetLista && !DejarRegistro()) {
        // activarPagina goes back to the record page without a second PageControlChange.
        activarPagina(TabSheetFicha);
        return;
    }
    mostrarPaginaEnNavegador();
    if (PageControl->currentWidget() == TabSheetLista) {
        try {
            IrALista();
            enfocar(ControlFocoLista);
            CambioControl(PageControl);
        } catch (const std::exception &) {
            // The rest of the three is skipped.
        }
        // Set whether or not the list steps above failed.
        wwDBNavegadorExportacionExcell->setEnabled(true);
    } else {
        IrAFicha();
        try {
            enfocar(ControlFocoFicha);
        } catch (const std::exception &) {
        }
        wwDBNavegadorExportacionExcell->setEnabled(false);
    }
}

// Before the list shows: the record is posted and committed, the list is filtered or reopened,
// then placed on the record's key with its sort shown. An exception is told and leaves
// ModoMantenimiento as it was.
void TFormMantenimiento::IrALista()
{
    try {
        Habilitar_botones_navegador_Modo_Consulta();
        OrdenColumnasDefecto.clear();
        ConfirmarCambios(true);
        // A filter found earlier is applied again; otherwise the default filter, and when that
        // applies none, ProcedureAbrirqvQuery reopens the list with its controls disabled.
        if (FiltroEncontrado != 0)
            ProcedureAplicarFiltro();
        else if (!AplicarFiltroPorDefecto() && ProcedureAbrirqvQuery)
            ds::withControlsDisabled(dataSetLista(), ProcedureAbrirqvQuery);
        ds::DataSet *lista = dataSetLista();
        if (lista && lista->active()) {
            ds::DataSet *ficha = dataSetFicha();
            // The list follows only a record that exists: an empty or closed record dataset leaves
            // the list where it opened.
            if (ficha && ficha->active() && !ficha->isEmpty())
                lista->locate(IdPrincipal, ficha->fieldByName(IdPrincipal).value());
            MostrarOrdenacion(lista);
        }
        ModoMantenimiento = 1;
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Error en Ir a Lista"), mensajeDe(e));
    }
}

// Before the record shows: when the list's current key differs from the record's, the record being
// typed is left first and the record's dataset is located on the list's key.
void TFormMantenimiento::IrAFicha()
{
    try {
        Habilitar_botones_navegador_Modo_Consulta();
        ds::DataSet *lista = dataSetLista();
        ds::DataSet *ficha = dataSetFicha();
        if (lista && lista->active() && !lista->isEmpty()) {
            const QVariant clave = lista->fieldByName(IdPrincipal).value();
            // Example: list on key 12, record on key 7: the record leaves 7 and moves to 12; with
            // both on 12 nothing happens.
            if (ficha && ficha->active() && ficha->fieldByName(IdPrincipal).value() != clave) {
                // The record picked in the list replaces the one being typed
                // only once that one is stored.
                if (!DejarRegistro()) {
                    // A refusal puts the list back on the record's key and leaves
                    // ModoMantenimiento as it was.
                    lista->locate(IdPrincipal, ficha->fieldByName(IdPrincipal).value());
                    return;
                }
                // Calculated fields stay off on the record's dataset after this locate; this
                // method does not turn them back on.
                ficha->setAutoCalcFields(false);
                ds::withControlsDisabled(ficha, [&]() { ficha->locate(IdPrincipal, clave); });
            }
        }
        ModoMantenimiento = 0;
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Error en Ir a Ficha"), mensajeDe(e));
    }
}

// Posts the record only when HacerPost is true; the result of confirmarDataSet is not used.
void TFormMantenimiento::ConfirmarCambios(bool HacerPost)
{
    confirmarDataSet(dataSetFicha(), HacerPost, false);
}

// Answers true only when the connection was lost; false for a null or closed dataset and for
// success. A post failure is held until the commit has run, then thrown into the handler below,
// which also catches a failing commit.
bool TFormMantenimiento::confirmarDataSet(ds::DataSet *Set, bool HacerPost, bool AlCerrar)
{
    if (!Set || !Set->active())
        return false;
    try {
        std::exception_ptr fallo;
        if (editando(Set) && HacerPost) {
            try {
                Set->post();
            } catch (...) {
                fallo = std::current_exception();
            }
        }
        // Committed whether or not the post went through.
        if (auto *tabla = qobject_cast<TqvIBDataSet *>(Set))
            tabla->Commit(false);
        if (fallo)
            std::rethrow_exception(fallo);
    } catch (const std::exception &e) {
        const auto *database = dynamic_cast<const fb::Error *>(&e);
        const bool perdida = database && database->isConnectionLost();
        // Without HacerPost any failure is silent.
        if (!HacerPost)
            return perdida;
        if (perdida && AlCerrar) {
            // Nothing typed can reach the database any more: the window
            // closes without it, and says so.
            AvisoConexionPerdida(e, ExplicacionCierreSinConexion());
            return true;
        }
        try {
            // Reported for any other failure, and for a lost connection outside closing; an
            // exception from the reporting itself is swallowed.
            ErrorNoBaseDatos(e);
        } catch (const std::exception &) {
            // The notice has been shown; the caller goes on.
        }
        return perdida;
    }
    return false;
}

// Every distinct dataset behind a grid or data control among the window's descendants, except the
// record's own: the record's lines, in findChildren order.
QList<ds::DataSet *> TFormMantenimiento::dataSetsDeLineas() const
{
    QList<ds::DataSet *> lineas;
    ds::DataSet *ficha = dataSetFicha();
    const auto anadir = [&](const ds::DataSource *fuente) {
        ds::DataSet *set = fuente ? fuente->dataSet() : nullptr;
        if (set && set != ficha && !lineas.contains(set))
            lineas << set;
    };
    for (const QWidget *w : findChildren<QWidget *>()) {
        if (const auto *rejilla = qobject_cast<const TqvDBGrid *>(w))
            anadir(rejilla->DataSource());
        else if (const auto *control = dynamic_cast<const TqvControlDatos *>(w))
            anadir(control->DataSource());
    }
    return lineas;
}

// Answers whether the window may close. The focused control of this window must let go first; then
// the record page is made current and confirmarRegistroYLineas runs in its closing form, where a
// lost connection drops what was typed.
bool TFormMantenimiento::ConfirmarCambiosAlCerrar(QWidget *Boton)
{
    // What is being typed counts, as for any button; a value refused keeps
    // the window, its refusal told by the box.
    QWidget *foco = QApplication::focusWidget();
    // A focus outside this window does not count.
    if (foco && isAncestorOf(foco) && !TqvControlDatos::SalirDelControlActivo(Boton))
        return false;
    activarPagina(TabSheetFicha);
    if (confirmarRegistroYLineas(true))
        return true;
    Aviso(QStringLiteral("Aviso"), QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ..."));
    return false;
}

// Answers whether the record may be left: the focused control inside the window lets go towards
// Boton, then the record and its lines are posted; nothing is dropped, so a failure keeps the
// record as typed.
bool TFormMantenimiento::DejarRegistro(QWidget *Boton)
{
    QWidget *foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco) && !TqvControlDatos::SalirDelControlActivo(Boton))
        return false;
    return confirmarRegistroYLineas(false);
}

// For callers outside the guard: an exception reads as a refusal.
bool TFormMantenimiento::DejarFormulario()
{
    bool dejado = false;
    ui::guardEvent([&]() { dejado = DejarRegistro(); });
    return dejado;
}

// The key is read before the refresh because the refresh may leave the cursor on another row: a
// record with key 40 at row 3 is found again even when row 3 now holds key 41. An empty dataset,
// one without the key field, or a null key skips the locate.
void TFormMantenimiento::RefrescarEnRegistro(ds::DataSet *Set)
{
    if (!Set || !Set->active())
        return;
    const QVariant clave =
        !Set->isEmpty() && Set->findField(IdPrincipal) ? Set->fieldByName(IdPrincipal).value() : QVariant();
    Set->refresh();
    if (!clave.isNull() && !Set->isEmpty())
        Set->locate(IdPrincipal, clave);
}

// Moves the list onto the record's key only while the record page shows, both sets are open and
// different, neither is being edited, and both hold IdPrincipal.
void TFormMantenimiento::SeguirRegistro()
{
    ds::DataSet *lista = dataSetLista();
    ds::DataSet *ficha = dataSetFicha();
    // On the list page the list leads: the record follows it there (IrAFicha).
    if (m_listaSiguiendo || RegistroPorLaVentana > 0 || PageControl->currentWidget() != TabSheetFicha || !lista || !ficha || lista == ficha || !lista->active() || !ficha->active()
        || ficha->isEmpty() || editando(ficha) || editando(lista) || !ficha->findField(IdPrincipal)
        || !lista->findField(IdPrincipal))
        return;
    if (DataSourceqvTable && !DataSourceqvTable->enabled())
        return; // the record pane shows no record
    const QVariant clave = ficha->fieldByName(IdPrincipal).value();
    // Nothing to do for a null key or a list already on it.
    if (clave.isNull() || (!lista->isEmpty() && lista->fieldByName(IdPrincipal).value() == clave))
        return;
    // A record the list does not hold yet (one just stored) is found there
    // when the list is read again.
    m_listaSiguiendo = true;
    // m_listaSiguiendo blocks a nested call while the list moves, and is cleared on both the
    // normal and the throwing path.
    try {
        ListaEnRegistro(clave);
    } catch (...) {
        m_listaSiguiendo = false;
        throw;
    }
    m_listaSiguiendo = false;
}

// Answers whether the list found the key; no list answers false.
bool TFormMantenimiento::ListaEnRegistro(const QVariant &Clave)
{
    ds::DataSet *lista = dataSetLista();
    return lista && lista->locate(IdPrincipal, Clave);
}

// The record's name for the navigator: the display text of the first string column the grid shows
// that is not blank, else the key's text. E.g. columns ID 7 and NOMBRE "Taller Norte" give "Taller
// Norte"; with NOMBRE blank, "7".
QString TFormMantenimiento::NombreRegistro(ds::DataSet &Set) const
{
    if (!Set.active() || Set.isEmpty())
        return {};
    for (const QString &columna : qvDBGridLista->Selected()) {
        const ds::Field *campo = Set.findField(columna.section(QLatin1Char('\t'), 0, 0));
        if (campo && campo->dataType() == ds::FieldType::String && !campo->displayText().trimmed().isEmpty())
            return campo->displayText().trimmed();
    }
    const ds::Field *clave = Set.findField(IdPrincipal);
    return clave ? clave->displayText() : QString();
}

// Posts the record, then its lines, and answers whether the window may leave the record. AlCerrar
// selects the closing form: there a lost connection cancels what cannot be stored, elsewhere it
// keeps everything and answers false.
bool TFormMantenimiento::confirmarRegistroYLineas(bool AlCerrar)
{
    ds::DataSet *ficha = dataSetFicha();
    // While not closing, a record not being edited is not touched (no post, no commit); closing
    // always goes through confirmarDataSet.
    bool perdida = (AlCerrar || editando(ficha)) && confirmarDataSet(ficha, true, AlCerrar);
    const auto abandonar = [](ds::DataSet *Set) {
        try {
            Set->cancel();
        } catch (const std::exception &) {
            // Nothing of it was stored; the window goes all the same.
        }
    };
    // The lines follow the record they belong to: not while it stays edited.
    if (!editando(ficha) || perdida) {
        for (ds::DataSet *lineas : dataSetsDeLineas()) {
            if (!editando(lineas))
                continue;
            // A row DescartarFilaIntacta answers true for is not posted; a post that leaves the
            // lines still editing ends the loop, so later lines wait.
            if (!perdida && !TqvDBGrid::DescartarFilaIntacta(*lineas)) {
                perdida = confirmarDataSet(lineas, true, AlCerrar);
                if (!perdida && editando(lineas))
                    break;
            }
            // Staying, the window keeps what was typed for another try.
            if (perdida && AlCerrar)
                abandonar(lineas);
        }
    }
    // Not closing and no connection: the typed values stay for another try.
    if (perdida && !AlCerrar)
        return false;
    // Closing without a connection: the record's typed values are cancelled.
    if (perdida && editando(ficha))
        abandonar(ficha);
    const QList<ds::DataSet *> lineas = dataSetsDeLineas();
    // Any dataset still editing, record or line, keeps the window on this record.
    if (editando(ficha) || std::any_of(lineas.begin(), lineas.end(), editando))
        return false;
    // What the window queued to follow its posts (a header's recount after
    // a new line) runs while its datasets are still open and on this record.
    if (!perdida)
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return true;
}

// An empty hook; PageControlChange calls it with the page control once the list is entered.
void TFormMantenimiento::CambioControl(QObject *) {}

// Offers the grid's initial column list when it has one, else its current selection.
void TFormMantenimiento::SeleccionColumnas()
{
    qvDBGridLista->CargarListaInicial();
    const QStringList *inicial = qvDBGridLista->ListaInicialColumnas();
    ::SeleccionColumnas(inicial ? *inicial : qvDBGridLista->Selected(), qvDBGridLista);
}

// The grid, then ControlFocoLista, gets the focus; the page switch is queued, so it and
// PageControlChange's checks run after this click's handler returns.
void TFormMantenimiento::BitBtnDetallesClick()
{
    qvDBGridLista->setFocus();
    enfocar(ControlFocoLista);
    // As the record tab's accelerator would, once this click is over.
    QMetaObject::invokeMethod(
        this, [this]() { ui::guardEvent([this]() { PageControl->setCurrentWidget(TabSheetFicha); }); },
        Qt::QueuedConnection);
}

// --- Sorting ---

void TFormMantenimiento::MostrarOrdenacion(ds::DataSet *Query)
{
    // Only an SQL dataset has a text to read; the sort is taken from its last line, in the form
    // "ORDER BY <origin> [ASC|DESC]".
    auto *query = qobject_cast<ds::SqlDataSet *>(Query);
    if (!query)
        return;
    const QString linea = query->sql().isEmpty() ? QString() : query->sql().constLast();
    if (!linea.contains(QStringLiteral("ORDER BY "))) {
        LabelCampodeOrdenacion->setText(QStringLiteral("Informaci\u00F3n no Disponible"));
        return;
    }
    // Split on single blanks: "ORDER BY C.NOMBRE DESC;" gives origin "C.NOMBRE" and direction
    // "DESC" once the semicolon goes, and the label becomes the field's display label followed by
    // " Descendente".
    const QStringList palabras = linea.split(QLatin1Char(' '));
    auto limpia = [](QString palabra) { return palabra.remove(QLatin1Char(';')).remove(QLatin1Char(' ')); };
    const QString origen = palabras.size() > 2 ? limpia(palabras.at(2)) : QString();
    const QString direccion = palabras.size() > 3 ? limpia(palabras.at(3)) : QString();
    QString etiqueta;
    bool encontrado = false;
    // Compared without case with each field's origin; with several matches the last one's label is
    // kept.
    for (ds::Field *campo : query->fields())
        if (campo->origin().compare(origen, Qt::CaseInsensitive) == 0) {
            etiqueta = campo->displayLabel();
            encontrado = true;
        }
    // An origin no field has leaves the label empty.
    if (!encontrado) {
        LabelCampodeOrdenacion->clear();
        return;
    }
    // Any other direction word, or none, adds nothing to the label.
    if (direccion == QLatin1String("ASC"))
        etiqueta += QStringLiteral(" Ascendente");
    else if (direccion == QLatin1String("DESC"))
        etiqueta += QStringLiteral(" Descendente");
    LabelCampodeOrdenacion->setText(etiqueta);
}

// Sorts by the grid's active column, or with an empty origin when that column maps to no field.
void TFormMantenimiento::ordenarPorColumnaActiva(bool Orden)
{
    ds::DataSet *lista = dataSetLista();
    if (!lista || !lista->active())
        return;
    ds::Field *campo = campoDeColumna(qvDBGridLista, qvDBGridLista->ColumnaActiva());
    StringColumnasDefecto = campo ? campo->origin() : QString();
    OrdenarqvDBGridLista(Orden, qvDBGridLista);
    MostrarOrdenacion(lista);
}

void TFormMantenimiento::OrdenarqvDBGridLista(bool Orden, TqvDBGrid *Grid)
{
    ds::DataSet *set = Grid->DataSet();
    // The current key, read before the query is reordered so the same record stays current
    // afterwards.
    const QVariant clave = set && set->active() && !set->isEmpty() ? set->fieldByName(IdPrincipal).value() : QVariant();
    OrdenarQuery(Orden, StringColumnasDefecto, set, valorFiltroPrincipal(), FiltroPrincipal);
    // An empty or closed set gave an invalid key, and no locate follows.
    if (clave.isValid() && set->active())
        set->locate(IdPrincipal, clave);
    Grid->setFocus();
}

// The id in IdFiltroPrincipal of DataSetFiltroPrincipal's current row, or 0 when that set is
// missing, closed or empty.
int TFormMantenimiento::valorFiltroPrincipal() const
{
    // Read before every reopen, even without a master parameter.
    if (!DataSetFiltroPrincipal || !DataSetFiltroPrincipal->active() || DataSetFiltroPrincipal->isEmpty())
        return 0;
    return DataSetFiltroPrincipal->fieldByName(IdFiltroPrincipal).asInteger();
}

// A title click selects the column, asks for confirmation naming its shown title, and sorts by it
// ascending; a column without a field stops after the selection.
void TFormMantenimiento::qvDBGridListaTitleButtonClick(TqvDBGrid *Grid, int Columna)
{
    Grid->setSelectedIndex(Columna);
    ds::Field *campo = campoDeColumna(Grid, Columna);
    if (!campo)
        return;
    // The column by the title the grid shows.
    QString titulo = Grid->Selected().value(Columna).section(QLatin1Char('\t'), 2, 2).trimmed();
    // A blank shown title falls back to the field's display label.
    if (titulo.isEmpty())
        titulo = campo->displayLabel();
    if (!ConfirmarProceso(QStringLiteral("Confirmar Ordenaci\u00F3n"),
                          QStringLiteral("\n\r\u00BF Desea Ordenar por el campo: ") + titulo
                              + QStringLiteral(" Ascendentemente ?")))
        return;
    StringColumnasDefecto = campo->origin();
    OrdenarqvDBGridLista(true, Grid);
    MostrarOrdenacion(Grid->DataSet());
}

// --- Buttons, help, menu, highlight ---

void TFormMantenimiento::wwDBNavegadorImprimirClick()
{
    // Printing passes to the navigator's refresh button here.
    wwDBNavegador->BtnClick(TDBNavegador::nbRefresh);
}

// Answers whether the window closed; IrAtras then destroys it in the container and shows the
// previous one.
bool TFormMantenimiento::wwDBNavegadorCerrarFormularioClick()
{
    if (!ConfirmarCambiosAlCerrar(wwDBNavegadorCerrarFormulario))
        return false;
    IrAtras(this);
    return true;
}

// The argument is ignored: both help buttons open the FicheroAyuda page.
void TFormMantenimiento::qvBotonAyudaClick(QObject *)
{
    Ayuda(FicheroAyuda);
}

// Record actions only on the record page, the export only on the list page.
void TFormMantenimiento::MenuEdicionPopup()
{
    const bool ficha = PageControl->currentWidget() == TabSheetFicha;
    AnadirRegistro->setEnabled(ficha);
    ModificarRegistro->setEnabled(ficha);
    EliminarRegistro->setEnabled(ficha);
    ImprimirRegistro->setEnabled(ficha);
    ExportarlistaaExcell1->setEnabled(!ficha);
}

namespace {

// The active row's text: the grid's font in bold, this far from the sides
// of its cell.
constexpr int kMargenFilaActiva = 3;

// Shared by the painter and AnchoEnFilaActiva, so a width measured for a column matches the
// painted text.
QFont letraFilaActiva(const QWidget &Grid)
{
    QFont letra = Grid.font();
    letra.setBold(true);
    return letra;
}

// Paints the grid's active row navy with white bold text over what the grid
// painted, while the grid has the focus.
class ResaltadoFilaActiva : public QObject {
public:
    // Parented to the grid and destroyed with it; a new current index repaints the viewport.
    explicit ResaltadoFilaActiva(TqvDBGrid *grid) : QObject(grid), m_grid(grid)
    {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid->viewport(),
                qOverload<>(&QWidget::update));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Focus changes of the grid repaint too, so the highlight comes and goes with the focus.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            m_grid->viewport()->update();
        if (watched != m_grid->viewport() || event->type() != QEvent::Paint || m_pintando)
            return false;
        // The paint event is sent again to the viewport with m_pintando set, so this filter lets
        // that copy through and the grid paints itself; the overlay follows, and the original
        // event is eaten so the grid does not paint twice.
        m_pintando = true;
        QCoreApplication::sendEvent(m_grid->viewport(), event);
        m_pintando = false;
        if (m_grid->hasFocus())
            pintarFila();
        return true;
    }

private:
    void pintarFila()
    {
        // No current row or no model: nothing is drawn.
        const int fila = m_grid->currentIndex().row();
        QAbstractItemModel *modelo = m_grid->model();
        if (fila < 0 || !modelo)
            return;
        QPainter painter(m_grid->viewport());
        painter.setFont(letraFilaActiva(*m_grid));
        for (int columna = 0; columna < modelo->columnCount(); ++columna) {
            const QModelIndex indice = modelo->index(fila, columna);
            const QRect celda = m_grid->visualRect(indice);
            // Columns with no valid rectangle are skipped.
            if (!celda.isValid())
                continue;
            painter.fillRect(celda, QColor(0x00, 0x00, 0x80));
            painter.setPen(Qt::white);
            const QVariant alineacion = modelo->data(indice, Qt::TextAlignmentRole);
            // The model's alignment, else left and vertically centred.
            const int flags = alineacion.isValid() ? alineacion.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            painter.drawText(celda.adjusted(kMargenFilaActiva, 0, -kMargenFilaActiva, 0), flags,
                             modelo->data(indice, Qt::DisplayRole).toString());
        }
    }

    TqvDBGrid *m_grid;
    bool m_pintando = false;
};

} // namespace

// The width a text needs in the active row: its bold width plus both margins plus one for a grid
// line. E.g. text 50 pixels wide in bold on a grid with lines: 50 + 6 + 1 = 57.
int TFormMantenimiento::AnchoEnFilaActiva(const QTableView &Grid, const QString &Texto)
{
    // The cell is its column less the grid's line.
    const int linea = Grid.showGrid() ? 1 : 0;
    return QFontMetrics(letraFilaActiva(Grid)).size(Qt::TextSingleLine, Texto).width() + 2 * kMargenFilaActiva + linea;
}

void TFormMantenimiento::ResaltarFilaActiva(TqvDBGrid *Grid)
{
    auto *resaltado = new ResaltadoFilaActiva(Grid);
    // Installed on the viewport for painting and on the grid for its focus events.
    Grid->viewport()->installEventFilter(resaltado);
    Grid->installEventFilter(resaltado);
    // The grid's column widths are then kept by MantenerAnchosRejilla.
    MantenerAnchosRejilla(*Grid, true);
}
