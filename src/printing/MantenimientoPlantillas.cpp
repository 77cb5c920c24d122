/*
 * Runs the template maintenance window that forms and listings share, taking every name, query,
 * text and tab from a DescripcionPlantillas. Data flows from the chosen tab into qTipos (the types
 * in its range that have templates), from the current type into qPlantillas (that type's
 * templates), and from the picked template into the data module's editable table, which the record
 * controls edit through dsFicha; listaEnFicha runs the other way. Scroll and tab handlers first
 * leave the template being edited, or move back. Flags stop the window's own moves from
 * re-entering those handlers. Designer work goes through Accion.
 */
#include "printing/MantenimientoPlantillas.h"

#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloDatos.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBComboBox.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvDBMemo.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/RowChanged.h"
#include "platform/dataset/Tecleo.h"
#include "platform/report/ReportDesignerDialog.h"
#include "platform/ui/EventGuard.h"
#include "printing/ModuloDatosInformes.h"
#include "printing/NuevaPlantilla.h"
#include "printing/PanelExportacionGlobal.h"
#include "printing/SeleccionarDirectorio.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// True in the two states in which the row holds input that has not been posted.
bool editando(const ds::DataSet &set)
{
    return set.state() == ds::DataSetState::Edit || set.state() == ds::DataSetState::Insert;
}

// Every action button gets the same 130×28 minimum size, its object name, its caption and an
// optional tooltip.
TqvBoton *boton(QWidget *parent, const QString &nombre, const QString &texto, const QString &hint = {})
{
    auto *b = new TqvBoton(parent);
    b->setObjectName(nombre);
    b->setCaption(texto);
    b->setToolTip(hint);
    b->setMinimumSize(130, 28);
    return b;
}

// Bottom alignment keeps each caption next to the control in the grid row below it.
QLabel *rotulo(QWidget *parent, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}

} // namespace

TFormMantenimientoPlantillas::TFormMantenimientoPlantillas(const DescripcionPlantillas &Descripcion, TDatos &Datos,
                                                           TDatosInformes &Informes, QWidget *parent)
    : TFormMantenimiento(parent), m_d(Descripcion), m_datos(Datos), m_informes(Informes)
{
    setObjectName(m_d.Clase);
    setWindowTitle(m_d.Caption);
    LabelTituloLista->setText(m_d.Titulo);
    LabelTituloFicha->setText(m_d.Titulo);

    // All three queries use the editable table's database and transaction, so they read what that
    // transaction has posted. The cast requires the table to be a TqvIBDataSet.
    const ds::DataSet &editable = tabla();
    for (TqvIBQuery *q : {&qTipos, &qPlantillas, &qUltimo}) {
        q->setDatabase(static_cast<const TqvIBDataSet &>(editable).database());
        q->setTransaction(static_cast<const TqvIBDataSet &>(editable).transaction());
    }
    qTipos.setObjectName(m_d.EsFormulario ? QStringLiteral("qTiposFormularios") : QStringLiteral("qTiposListados"));
    qTipos.addField(m_d.CampoTipo, ds::FieldType::SmallInt).setDisplayLabel(QStringLiteral("Tipo"));
    qTipos.addField(m_d.NombreTipo, ds::FieldType::String, 50, ds::FieldKind::Calculated)
        .setDisplayLabel(m_d.TituloTipo);
    // Fills the calculated name from the type. For forms, 349 gives "Modelo 349" and 0 gives
    // "Libre".
    qTipos.onCalcFields = [this](ds::DataSet &set) {
        set.fieldByName(m_d.NombreTipo).setAsString(m_d.TextoTipo(set.fieldByName(m_d.CampoTipo).asInteger()));
    };
    qTipos.onAfterScroll = [this](ds::DataSet &) {
        // Set while the window moves qTipos itself (reopening it, or locating back), so those
        // moves neither reload templates nor ask again.
        if (m_actualizandoTipos)
            return;
        // Another type shows other templates: the one being typed is left
        // first, or the type it belongs to stays chosen.
        if (!dejarPlantilla()) {
            m_actualizandoTipos = true;
            // tipoActual gives 0 when the table's type is null, so such a row locates type 0.
            qTipos.locate(m_d.CampoTipo, tipoActual());
            m_actualizandoTipos = false;
            return;
        }
        // With no types, the templates are reopened with a null type, which in an SQL equality
        // matches no row.
        CambiarQuery(qTipos.isEmpty() ? QVariant() : qTipos.fieldByName(m_d.CampoTipo).value());
    };
    dsTipos.setDataSet(&qTipos);
    // With AutoEdit off, typing in the type grids cannot start an edit.
    dsTipos.setAutoEdit(false);

    qPlantillas.setObjectName(m_d.EsFormulario ? QStringLiteral("qFormularios") : QStringLiteral("qListados"));
    qPlantillas.setSql(m_d.SqlPlantillas);
    qPlantillas.onAfterScroll = [this](ds::DataSet &) {
        // Also skipped while the base reports that the list is following the record.
        if (m_volviendoALista || ListaSiguiendoRegistro())
            return;
        // Another template picked: the one being typed is left first, or
        // stays picked.
        if (!dejarPlantilla()) {
            m_volviendoALista = true;
            // Returns the list to the key of the row the table shows, which is the one being
            // edited.
            qPlantillas.locate(m_d.Clave, tabla().fieldByName(m_d.Clave).value());
            m_volviendoALista = false;
            return;
        }
        seguirLista();
    };
    dsPlantillas.setDataSet(&qPlantillas);
    dsPlantillas.setAutoEdit(false);
    // The record page uses the same dataset and AutoEdit setting as the data module's shared
    // source for this table.
    const ds::DataSource &compartida = m_d.EsFormulario ? m_datos.dsFormularios : m_datos.dsListados;
    dsFicha.setDataSet(compartida.dataSet());
    dsFicha.setAutoEdit(compartida.autoEdit());

    qUltimo.setObjectName(QStringLiteral("qUltimoFormulario"));
    // Counts the templates the list offers.
    qUltimo.setSql({QStringLiteral("SELECT COUNT(*) AS NumeroFormularios"), QStringLiteral("FROM Formularios"),
                    QStringLiteral("WHERE TipoFormulario = :ParTipoFormulario"),
                    QStringLiteral("AND ") + SinFilaReservada(QStringLiteral("IDFORMULARIOS")) + QLatin1Char(';')});

    // Must run before the wiring below, which points the base at grids built there.
    construir();

    qvDBGridLista->setSelected({QStringLiteral("NOMBRE\t50\t%1\tT").arg(m_d.TituloColumna)});
    // These fields hand the base its key field, the filter parameter name, qTipos with its type
    // field as the filter, and dsPlantillas and dsFicha as its query and table sources.
    IdPrincipal = m_d.Clave;
    FiltroPrincipal = m_d.ParametroTipo;
    DataSetFiltroPrincipal = &qTipos;
    IdFiltroPrincipal = m_d.CampoTipo;
    ControlFocoLista = qvDBGridLista;
    ControlFocoFicha = qvDBGridPlantillas;
    DataSourceqvQuery = &dsPlantillas;
    DataSourceqvTable = &dsFicha;
    // When the base reopens its query, the templates are reloaded for the current type, or with a
    // null type when there is none.
    ProcedureAbrirqvQuery = [this] {
        CambiarQuery(qTipos.active() && !qTipos.isEmpty() ? qTipos.fieldByName(m_d.CampoTipo).value() : QVariant());
    };
    FicheroAyuda = m_d.FicheroAyuda;
    AlineamientoFormulario = fcfaClient;
    ModoMantenimiento = 0;

    // The title help opens the window's own page; without one it does nothing.
    for (TqvBoton *ayuda : {qvBotonAyudaLista, qvBotonAyudaFicha}) {
        // Drops the base's own Click handlers before connecting this window's. With no help file,
        // the buttons are left with no handler.
        disconnect(ayuda, &TqvBoton::Click, this, nullptr);
        if (!m_d.FicheroAyuda.isEmpty())
            connect(ayuda, &TqvBoton::Click, this, [this] { ui::guardEvent([this] { Ayuda(FicheroAyuda); }); });
    }
    // The navigator's close settles pending changes as "&Cerrar" does.
    disconnect(wwDBNavegadorCerrarFormulario, &QToolButton::clicked, this, nullptr);
    connect(wwDBNavegadorCerrarFormulario, &QToolButton::clicked, this, [this] { ui::guardEvent([this] { Cerrar(); }); });

    // The printer names are read once, here; printers installed later do not appear until another
    // window is built.
    QStringList impresoras = QPrinterInfo::availablePrinterNames();
    setImpresoras(impresoras);

    // A new template is stored only with its document, whichever way the
    // window posts it ("&Cerrar", the list page, the navigator, its close).
    tabla().onBeforePost = [this](ds::DataSet &t) {
        // Only inserts are checked here; an edit with an empty document is caught by Aceptar
        // instead. The message joins SinDocumento and DetallesSinDocumento with ".\r\n".
        if (t.state() == ds::DataSetState::Insert && DocumentoVacio(documento()))
            throw ds::ValorNoAdmitido(m_d.SinDocumento + QStringLiteral(".\r\n") + m_d.DetallesSinDocumento);
    };
}

TFormMantenimientoPlantillas::~TFormMantenimientoPlantillas()
{
    // The table lives in the data module and outlives this window, so its hook must be cleared.
    // The queries' handlers are cleared with it.
    tabla().onBeforePost = nullptr;
    qTipos.onAfterScroll = nullptr;
    qPlantillas.onAfterScroll = nullptr;
}

void TFormMantenimientoPlantillas::construir()
{
    // Left side: one tab per description tab, each tab a type grid on the same dsTipos, above the
    // template grid. Right side: the record controls on dsFicha, the action buttons and the
    // closing buttons.
    auto *cuerpo = new QHBoxLayout;

    auto *izquierda = new QVBoxLayout;
    PageControlTipos = new QTabWidget(PanelDatos);
    PageControlTipos->setObjectName(QStringLiteral("PageControlTipos"));
    for (const PestanaPlantillas &p : m_d.Pestanas) {
        auto *rejilla = new TqvDBGrid;
        // Grids are numbered from 0 by their position, read before each one is added.
        rejilla->setObjectName(QStringLiteral("qvDBGridTipos%1").arg(RejillasTipos.size()));
        rejilla->setSelected({QStringLiteral("%1\t30\t%2\tT").arg(m_d.NombreTipo, m_d.TituloTipo),
                              QStringLiteral("%1\t8\tTipo\tT").arg(m_d.CampoTipo)});
        rejilla->setDataSource(&dsTipos);
        ResaltarFilaActiva(rejilla);
        RejillasTipos.push_back(rejilla);
        PageControlTipos->addTab(rejilla, p.Titulo);
    }
    PageControlTipos->setMaximumHeight(170);
    // Ignored while the window sets the tab itself and until Entrada has run. When the template
    // being edited cannot be left, the previous tab m_pestanaTipos comes back.
    connect(PageControlTipos, &QTabWidget::currentChanged, this, [this](int indice) {
        if (!m_cambiandoPestana && m_entrado)
            ui::guardEvent([this, indice] {
                if (dejarPlantilla()) {
                    ActualizarQueryTipos(indice);
                    return;
                }
                m_cambiandoPestana = true;
                PageControlTipos->setCurrentIndex(m_pestanaTipos);
                m_cambiandoPestana = false;
            });
    });
    izquierda->addWidget(PageControlTipos);
    qvDBGridPlantillas = new TqvDBGrid(PanelDatos);
    qvDBGridPlantillas->setObjectName(m_d.EsFormulario ? QStringLiteral("qvDBGridFormularios")
                                                       : QStringLiteral("qvDBGridListados"));
    qvDBGridPlantillas->setSelected({QStringLiteral("NOMBRE\t50\t%1\tT").arg(m_d.TituloColumna)});
    qvDBGridPlantillas->setDataSource(&dsPlantillas);
    ResaltarFilaActiva(qvDBGridPlantillas);
    izquierda->addWidget(qvDBGridPlantillas, 1);
    cuerpo->addLayout(izquierda, 1);

    ds::DataSource *fuente = &dsFicha;
    auto *derecha = new QGridLayout;
    qvDBEditNombre = new TqvDBEdit(PanelDatos);
    qvDBEditNombre->setObjectName(QStringLiteral("qvDBEditNombre"));
    qvDBEditNombre->setDataSource(fuente);
    qvDBEditNombre->setDataField(QStringLiteral("NOMBRE"));
    qvDBEditNombre->setToolTip(QStringLiteral("Este campo no puede ser nulo,\r\nTeclee un nombre y pulse INTRO"));
    LabelObservaciones = rotulo(PanelDatos, QStringLiteral("Observaciones"));
    qvDBMemoObservaciones = new TqvDBMemo(PanelDatos);
    qvDBMemoObservaciones->setObjectName(QStringLiteral("qvDBMemoObservaciones"));
    qvDBMemoObservaciones->setDataSource(fuente);
    qvDBMemoObservaciones->setDataField(QStringLiteral("OBSERVACIONES"));
    qvDBMemoObservaciones->setEtiqueta1(LabelObservaciones);
    qvDBMemoObservaciones->setEtiqueta(true);
    ComboBoxImpresora = new TqvDBComboBox(PanelDatos);
    ComboBoxImpresora->setObjectName(QStringLiteral("ComboBoxImpresora"));
    ComboBoxImpresora->setDataSource(fuente);
    ComboBoxImpresora->setDataField(QStringLiteral("IMPRESORADEFECTO"));
    ComboBoxImpresora->setToolTip(
        QStringLiteral("Asigna a un formulario, una impresora concreta, en vez de la predeterminada.\r\n"
                       "Si no se pone nada, se tomará la impresora de cada usuario."));
    derecha->addWidget(rotulo(PanelDatos, QStringLiteral("Nombre")), 0, 0, 1, 2);
    derecha->addWidget(qvDBEditNombre, 1, 0, 1, 2);
    derecha->addWidget(LabelObservaciones, 2, 0, 1, 2);
    derecha->addWidget(qvDBMemoObservaciones, 3, 0, 1, 2);
    derecha->addWidget(rotulo(PanelDatos, QStringLiteral("Impresora")), 4, 0, 1, 2);
    derecha->addWidget(ComboBoxImpresora, 5, 0, 1, 2);

    qvBotonVerPlantilla = boton(PanelDatos, QStringLiteral("qvBotonVerPlantilla"), QStringLiteral("Ver Plantilla"));
    qvBotonEditarPlantilla =
        boton(PanelDatos, QStringLiteral("qvBotonEditarPlantilla"), QStringLiteral("Editar plantilla"));
    qvBotonExportar = boton(PanelDatos, QStringLiteral("qvBotonExportar"), QStringLiteral("Exportar"));
    qvBotonImportar = boton(PanelDatos, QStringLiteral("qvBotonImportar"), QStringLiteral("Importar"));
    qvBotonImportar->setVisible(false);
    qvBotonNuevo = boton(PanelDatos, QStringLiteral("qvBotonNuevo"), QStringLiteral("Nuevo"), m_d.HintNuevo);
    qvBotonBorrar = boton(PanelDatos, QStringLiteral("qvBotonBorrar"), QStringLiteral("Borrar"), m_d.HintBorrar);
    qvBotonExportacionGlobal =
        boton(PanelDatos, QStringLiteral("qvBotonExportacionGlobal"), m_d.CaptionExportacion);
    qvBotonAceptar = boton(PanelDatos, QStringLiteral("qvBotonAceptar"), QStringLiteral("&Aceptar"));
    qvBotonCancelar = boton(PanelDatos, QStringLiteral("qvBotonCancelar"), QStringLiteral("&Cancelar"));
    qvBotonCerrar = boton(PanelDatos, QStringLiteral("qvBotonCerrar"), QStringLiteral("&Cerrar"));
    const TqvBoton *acciones[] = {qvBotonVerPlantilla, qvBotonEditarPlantilla, qvBotonExportar, qvBotonImportar,
                                  qvBotonNuevo,        qvBotonBorrar,          qvBotonExportacionGlobal};
    // Action button i goes to row 6 + i/2, column i % 2, so the seven buttons fill rows 6 to 9,
    // the last of those rows holding one button.
    int fila = 6;
    for (int i = 0; i < int(std::size(acciones)); ++i)
        derecha->addWidget(const_cast<TqvBoton *>(acciones[i]), fila + i / 2, i % 2);
    // fila becomes 6 + (7 + 1)/2 = 10. Stretch row 10 pushes the closing buttons, on row 11, to
    // the bottom.
    fila += int(std::size(acciones) + 1) / 2;
    derecha->setRowStretch(fila++, 1);
    auto *cierre = new QHBoxLayout;
    for (TqvBoton *b : {qvBotonAceptar, qvBotonCancelar, qvBotonCerrar})
        cierre->addWidget(b);
    derecha->addLayout(cierre, fila, 0, 1, 2);
    cuerpo->addLayout(derecha, 1);
    // Requires the base to have given PanelDatos a box layout.
    static_cast<QBoxLayout *>(PanelDatos->layout())->addLayout(cuerpo, 1);

    const std::pair<TqvBoton *, void (TFormMantenimientoPlantillas::*)()> manejadores[] = {
        {qvBotonVerPlantilla, &TFormMantenimientoPlantillas::VerPlantilla},
        {qvBotonEditarPlantilla, &TFormMantenimientoPlantillas::EditarPlantilla},
        {qvBotonExportar, &TFormMantenimientoPlantillas::Exportar},
        {qvBotonImportar, &TFormMantenimientoPlantillas::Importar},
        {qvBotonNuevo, &TFormMantenimientoPlantillas::Nuevo},
        {qvBotonBorrar, &TFormMantenimientoPlantillas::Borrar},
        {qvBotonExportacionGlobal, &TFormMantenimientoPlantillas::ExportacionGlobal},
        {qvBotonAceptar, &TFormMantenimientoPlantillas::Aceptar},
        {qvBotonCancelar, &TFormMantenimientoPlantillas::Cancelar},
        {qvBotonCerrar, &TFormMantenimientoPlantillas::Cerrar},
    };
    for (const auto &[b, metodo] : manejadores)
        connect(b, &TqvBoton::Click, this, [this, metodo = metodo] { ui::guardEvent([this, metodo] { (this->*metodo)(); }); });

    // A child of the window; resizeEvent keeps it covering the whole window.
    PanelExportacion = new TPanelExportacionGlobal(m_d.EsFormulario, this);
}

// For example, printers {"A", "B"} give the items {"", "A", "B"}.
void TFormMantenimientoPlantillas::setImpresoras(const QStringList &Impresoras)
{
    // An empty choice leaves the template to each user's printer.
    ComboBoxImpresora->setItems(QStringList{QString()} + Impresoras);
}

// --- Life cycle ---

void TFormMantenimientoPlantillas::showEvent(QShowEvent *event)
{
    TFormMantenimiento::showEvent(event);
    // Both buttons are shown again on every show, including Importar, which construir hides.
    qvBotonExportar->setVisible(true);
    qvBotonImportar->setVisible(true);
    // Entrada runs only on the first show the program itself asks for; shows from the window
    // system are skipped. m_entrado also unlocks the tab handler.
    if (m_entrado || event->spontaneous())
        return;
    m_entrado = true;
    ui::guardEvent([this] { Entrada(); });
}

void TFormMantenimientoPlantillas::closeEvent(QCloseEvent *event)
{
    // Only the lists are closed; the data module's table stays open.
    TFormMantenimiento::closeEvent(event);
    qTipos.close();
    qPlantillas.close();
}

void TFormMantenimientoPlantillas::resizeEvent(QResizeEvent *event)
{
    TFormMantenimiento::resizeEvent(event);
    PanelExportacion->setGeometry(rect());
}

// A nonzero ClaveAbrir asks for one template. Its type's tab is loaded, the type and the template
// are located, the table follows, and the designer opens only if the table reached that key. For
// listings, TipoAbrir 470 and ClaveAbrir 12 select the "Apuntes" tab and then template 12.
void TFormMantenimientoPlantillas::Entrada()
{
    const bool abrir = ClaveAbrir != 0;
    if (m_d.EsFormulario)
        m_datos.AbrirDsFormularios();
    else
        m_datos.AbrirDsListados();
    ActualizarQueryTipos(abrir ? pestanaDeTipo(TipoAbrir) : m_d.PestanaInicial);
    if (!abrir) {
        seguirLista();
        return;
    }
    if (qTipos.active() && !qTipos.isEmpty())
        qTipos.locate(m_d.CampoTipo, TipoAbrir);
    if (qPlantillas.active())
        qPlantillas.locate(m_d.Clave, ClaveAbrir);
    seguirLista();
    if (tabla().active() && !tabla().isEmpty() && tabla().fieldByName(m_d.Clave).asInteger() == ClaveAbrir)
        EditarPlantilla();
}

// --- Lists ---

int TFormMantenimientoPlantillas::pestanaActiva() const
{
    // currentIndex is -1 when no tab is selected; this returns 0 instead.
    return qMax(0, PageControlTipos->currentIndex());
}

// Takes the first tab whose half-open range [Desde, Hasta) holds the type, and the initial tab
// when none does.
int TFormMantenimientoPlantillas::pestanaDeTipo(int Tipo) const
{
    for (int i = 0; i < int(m_d.Pestanas.size()); ++i)
        if (Tipo >= m_d.Pestanas[i].Desde && Tipo < m_d.Pestanas[i].Hasta)
            return i;
    return m_d.PestanaInicial;
}

// Reloads the types for a tab and selects that tab. The type shown before is located again when
// the new tab offers it. terminar re-enables the controls and reloads the templates once for the
// resulting type, on success and before an exception is rethrown. at() throws for an index outside
// the tabs.
void TFormMantenimientoPlantillas::ActualizarQueryTipos(int Pestana)
{
    const QVariant recordado =
        qTipos.active() && !qTipos.isEmpty() ? qTipos.fieldByName(m_d.CampoTipo).value() : QVariant();
    m_actualizandoTipos = true;
    auto terminar = [this] {
        m_actualizandoTipos = false;
        qTipos.enableControls();
        CambiarQuery(qTipos.active() && !qTipos.isEmpty() ? qTipos.fieldByName(m_d.CampoTipo).value() : QVariant());
    };
    qTipos.disableControls();
    try {
        qTipos.close();
        // A type is one the list can offer a template of.
        qTipos.setSql(m_d.SqlTipos + QStringList{m_d.Pestanas.at(size_t(Pestana)).Condicion,
                                                 QStringLiteral("AND ") + SinFilaReservada(m_d.Clave)});
        // The flag keeps the tab-change handler from running for this programmatic change.
        m_cambiandoPestana = true;
        PageControlTipos->setCurrentIndex(Pestana);
        m_pestanaTipos = Pestana;
        m_cambiandoPestana = false;
        qTipos.open();
        if (recordado.isValid())
            qTipos.locate(m_d.CampoTipo, recordado);
    } catch (...) {
        m_cambiandoPestana = false;
        terminar();
        throw;
    }
    terminar();
}

void TFormMantenimientoPlantillas::CambiarQuery(const QVariant &Tipo)
{
    // Only listings return to the template shown before, and only when the new type's list holds
    // its key; forms stay on the first row. Disabling controls keeps the grids from following
    // every intermediate step.
    const QVariant anterior =
        qPlantillas.active() && !qPlantillas.isEmpty() ? qPlantillas.fieldByName(m_d.Clave).value() : QVariant();
    ds::withControlsDisabled(&qPlantillas, [&] {
        qPlantillas.close();
        qPlantillas.params().paramByName(m_d.ParametroTipo).setValue(Tipo);
        qPlantillas.open();
        if (!m_d.EsFormulario && anterior.isValid())
            qPlantillas.locate(m_d.Clave, anterior);
    });
    mostrarFicha();
}

void TFormMantenimientoPlantillas::mostrarFicha()
{
    // A new template is being typed while the table inserts, even with an empty list, so the
    // record controls stay enabled then.
    const bool conPlantilla =
        (qPlantillas.active() && !qPlantillas.isEmpty()) || tabla().state() == ds::DataSetState::Insert;
    dsFicha.setEnabled(conPlantilla);
    for (QWidget *control : std::initializer_list<QWidget *>{
             qvDBEditNombre, qvDBMemoObservaciones, ComboBoxImpresora, qvBotonVerPlantilla, qvBotonEditarPlantilla,
             qvBotonExportar, qvBotonImportar, qvBotonBorrar})
        control->setEnabled(conPlantilla);
}

// True at once when nothing is being edited; otherwise the base's DejarRegistro decides.
bool TFormMantenimientoPlantillas::dejarPlantilla()
{
    const ds::DataSetState estado = tabla().state();
    return (estado != ds::DataSetState::Edit && estado != ds::DataSetState::Insert) || DejarRegistro();
}

// Moves the table to the template picked in the list. It returns early when the list is empty or
// the table is already on that key.
void TFormMantenimientoPlantillas::seguirLista()
{
    ds::DataSet &t = tabla();
    if (!t.active())
        t.open();
    mostrarFicha();
    if (!qPlantillas.active() || qPlantillas.isEmpty())
        return;
    const QVariant clave = qPlantillas.fieldByName(m_d.Clave).value();
    if (!t.isEmpty() && t.fieldByName(m_d.Clave).value() == clave)
        return;
    // The template shown until now, to stay on when the one picked is gone.
    const QVariant mostrada = !t.isEmpty() ? t.fieldByName(m_d.Clave).value() : QVariant();
    // Calculated fields are switched off during the locate and switched back on even when it
    // throws.
    t.setAutoCalcFields(false);
    bool hallada = false;
    try {
        hallada = t.locate(m_d.Clave, clave);
    } catch (...) {
        t.setAutoCalcFields(true);
        throw;
    }
    t.setAutoCalcFields(true);
    // The template moved to is shown as stored now: one another user
    // deleted since the table was read is not shown at all.
    if (hallada && !m_releyendo && !editando(t)) {
        try {
            t.refreshRecord();
        } catch (const ds::DataSetError &) {
            hallada = false;
        }
    }
    // Once rereading has started, or while a row is being edited, the table is not reread again.
    if (hallada || m_releyendo || editando(t))
        return;
    // The list offered a template that is no longer stored: the table and
    // the lists are read again, and the list marks the template shown.
    m_releyendo = true;
    // The guard clears the flag on every exit, so the nested listaEnFicha → seguirLista call
    // cannot start another reread.
    const auto releida = qScopeGuard([this] { m_releyendo = false; });
    t.refresh();
    if (!mostrada.isNull() && !t.isEmpty())
        t.locate(m_d.Clave, mostrada);
    listaEnFicha();
}

// The reverse of seguirLista: the tab of the table row's type is chosen (the current tab when the
// table is empty or the type is null), then that type and that key. For listings, a row of type
// 1100 selects "Libro de Iva".
void TFormMantenimientoPlantillas::listaEnFicha()
{
    ds::DataSet &t = tabla();
    const bool conFila = t.active() && !t.isEmpty();
    const QVariant clave = conFila ? t.fieldByName(m_d.Clave).value() : QVariant();
    const QVariant tipo = conFila ? t.fieldByName(m_d.CampoTipo).value() : QVariant();
    ActualizarQueryTipos(tipo.isValid() && !tipo.isNull() ? pestanaDeTipo(tipo.toInt()) : pestanaActiva());
    // Locating the type fires the after-scroll handler, which reloads that type's templates; it is
    // skipped when the type is already current.
    if (tipo.isValid() && qTipos.active() && !qTipos.isEmpty()
        && qTipos.fieldByName(m_d.CampoTipo).value() != tipo)
        qTipos.locate(m_d.CampoTipo, tipo);
    if (clave.isValid() && qPlantillas.active())
        qPlantillas.locate(m_d.Clave, clave);
    seguirLista();
}

// Returns whether the list could be put on the key. It first tries the current list. Otherwise it
// reloads the types of the table's type's tab and moves to that type with the handler held off,
// reloading the templates only when the type was found, then tries again.
bool TFormMantenimientoPlantillas::ListaEnRegistro(const QVariant &Clave)
{
    if (qPlantillas.active() && qPlantillas.locate(m_d.Clave, Clave))
        return true;
    const int tipo = tipoActual();
    ActualizarQueryTipos(pestanaDeTipo(tipo));
    if (qTipos.active() && !qTipos.isEmpty() && qTipos.fieldByName(m_d.CampoTipo).asInteger() != tipo) {
        m_actualizandoTipos = true;
        const bool hay = qTipos.locate(m_d.CampoTipo, tipo);
        m_actualizandoTipos = false;
        if (hay)
            CambiarQuery(tipo);
    }
    return qPlantillas.active() && qPlantillas.locate(m_d.Clave, Clave);
}

void TFormMantenimientoPlantillas::RefrescarEnRegistro(ds::DataSet *Set)
{
    // After the base's reread, the template list is reread and put back on the table's key.
    TFormMantenimiento::RefrescarEnRegistro(Set);
    // The type's list beside the record is read again with it: a template
    // another user added or deleted is shown as stored, and the list marks
    // the template shown.
    if (!qPlantillas.active())
        return;
    ds::DataSet &t = tabla();
    const QVariant clave = t.active() && !t.isEmpty() ? t.fieldByName(m_d.Clave).value() : QVariant();
    qPlantillas.refresh();
    if (!clave.isNull())
        qPlantillas.locate(m_d.Clave, clave);
}

// Counts the templates of the type. Fewer than 2 counts as last, so with a count of 1 Borrar
// refuses to delete. The query is closed after each call so the next call opens with its own type.
bool TFormMantenimientoPlantillas::EsUltimo(int Tipo)
{
    qUltimo.close();
    qUltimo.params().paramByName(QStringLiteral("ParTipoFormulario")).setValue(Tipo);
    qUltimo.open();
    const int numero = qUltimo.fields().constFirst()->asInteger();
    qUltimo.close();
    return numero < 2;
}

// --- Operations ---

ds::DataSet &TFormMantenimientoPlantillas::tabla() const
{
    // All record work, the document field and the type go through this one table of the data
    // module.
    return m_d.EsFormulario ? static_cast<ds::DataSet &>(m_datos.tFormularios) : m_datos.tListados;
}

ds::Field &TFormMantenimientoPlantillas::documento() const
{
    return tabla().fieldByName(m_d.Documento);
}

int TFormMantenimientoPlantillas::tipoActual() const
{
    const ds::DataSet &t = tabla();
    // Returns 0 when the table is closed, has no type field, or holds a null type.
    const ds::Field *tipo = t.active() ? t.findField(m_d.CampoTipo) : nullptr;
    return tipo && !tipo->isNull() ? tipo->asInteger() : 0;
}

void TFormMantenimientoPlantillas::prepararDisenador(int Tipo)
{
    // Writes NombreUsuario into the single selection row, editing the existing row or opening the
    // dataset and appending a first row.
    auto usuario = [this] {
        TqvRxMemoryData &rx = m_informes.RxDatosSeleccion;
        if (rx.active() && !rx.isEmpty()) {
            rx.edit();
        } else {
            rx.open();
            rx.append();
        }
        rx.fieldByName(QStringLiteral("Usuario")).setAsString(NombreUsuario);
        rx.post();
    };
    // Listings set the user only while the selection is closed, and prepare only type 0; any other
    // type gets the AvisoTipo notice.
    if (!m_d.EsFormulario) {
        if (!m_informes.RxDatosSeleccion.active())
            usuario();
        if (Tipo == 0)
            m_informes.PrepararTipoListado(0);
        else
            Aviso(m_d.AvisoTipo);
        return;
    }
    if (Tipo == 0) {
        m_informes.PrepararTipoFormulario(0);
    } else if (Tipo == 349) {
        // Binding the reference requires TDatos to derive from TDatosModelo349.
        TDatosModelo349 &modelo = m_datos;
        // qModelo349 is reopened on the Modelo 349 table's current row, or on a null id when that
        // table is closed or empty.
        const QVariant id = modelo.tModelo349.active() && !modelo.tModelo349.isEmpty()
                                ? modelo.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value()
                                : QVariant();
        modelo.qModelo349.close();
        modelo.qModelo349.params().paramByName(QStringLiteral("IDMODELO349")).setValue(id);
        modelo.qModelo349.open();
        usuario();
        m_informes.PrepararTipoFormulario(349);
    } else {
        Aviso(m_d.AvisoTipo);
    }
}

void TFormMantenimientoPlantillas::operacion(int Operacion, int Tipo)
{
    TDatosInformes &i = m_informes;
    ds::Field &doc = documento();
    const bool f = m_d.EsFormulario;
    // Codes 1 to 7 are create, edit, preview, print, load, save and copy, in their form or listing
    // version; any other code does nothing. Copy is the only one that takes no document field.
    switch (Operacion) {
    case 1:
        f ? i.CrearFormulario(doc, Tipo) : i.CrearListado(doc, Tipo);
        break;
    case 2:
        f ? i.EditarFormulario(doc, false, false) : i.EditarListado(doc, false, false);
        break;
    case 3:
        f ? i.PrevisualizarFormulario(doc) : i.PrevisualizarListado(doc);
        break;
    case 4:
        f ? i.ImprimirFormulario(doc) : i.ImprimirListado(doc);
        break;
    case 5:
        f ? i.CargarFormulario(doc, Tipo) : i.CargarListado(doc, Tipo);
        break;
    case 6:
        f ? i.SalvarFormulario(doc, Tipo) : i.SalvarListado(doc, Tipo);
        break;
    case 7:
        f ? i.CopiarFormulario(Tipo) : i.CopiarListado(Tipo);
        break;
    default:
        break;
    }
}

void TFormMantenimientoPlantillas::Accion(int Operacion, int Tipo)
{
    prepararDisenador(Tipo);
    // A designer left without storing leaves the template as it was: the
    // edit it was opened in goes, unless the template's name, notes or
    // printer were changed before, so nothing is asked of a template that
    // holds no change (the program ending asks of every template being
    // edited, next, while the designer is still on the stack).
    report::ReportDesignerDialog &disenador =
        m_d.EsFormulario ? m_informes.GeneradorFormularios : m_informes.GeneradorListados;
    disenador.LeftUnstored = [this] {
        ds::DataSet &t = tabla();
        // modified() false means no field changed since the edit began.
        if (t.active() && t.state() == ds::DataSetState::Edit && !t.modified())
            t.cancel();
    };
    // The destructor clears the hook on every exit from Accion, exceptions included, so it never
    // fires on a later use of the designer.
    struct SinAbandono {
        report::ReportDesignerDialog &d;
        ~SinAbandono() { d.LeftUnstored = nullptr; }
    } sinAbandono{disenador};
    operacion(Operacion, Tipo);
}

// --- Buttons ---

void TFormMantenimientoPlantillas::VerPlantilla()
{
    Accion(3, tipoActual());
}

void TFormMantenimientoPlantillas::EditarPlantilla()
{
    // "Guardar" stores the template with the designer still open: a refusal
    // (another user's change of it among them) keeps the designer and the
    // document for the user's next step.
    report::ReportDesignerDialog &disenador =
        m_d.EsFormulario ? m_informes.GeneradorFormularios : m_informes.GeneradorListados;
    // The save hook is set for this edit only and cleared by SinGuardado. After the designer
    // returns, Aceptar posts what is pending and brings the lists back to the template.
    disenador.StoreDocument = [this](const QByteArray &Documento) { return guardarDocumento(Documento); };
    struct SinGuardado {
        report::ReportDesignerDialog &d;
        ~SinGuardado() { d.StoreDocument = nullptr; }
    } sinGuardado{disenador};
    Accion(2, tipoActual());
    Aceptar();
}

// Puts the document into the field and posts. A failure is reported by ErrorNoBaseDatos, and the
// exception that call raises is swallowed. The result is true once the row has left Edit or
// Insert; a refused post leaves it editing and returns false.
bool TFormMantenimientoPlantillas::guardarDocumento(const QByteArray &Documento)
{
    ds::DataSet &t = tabla();
    documento().setValue(Documento);
    try {
        t.post();
    } catch (const std::exception &e) {
        try {
            ErrorNoBaseDatos(e);
        } catch (const std::exception &) {
            // Told; the row's state says whether the designer may close.
        }
    }
    return !editando(t);
}

void TFormMantenimientoPlantillas::Exportar()
{
    // Code 6 saves the document. Listings then run Aceptar, which posts the row if it is being
    // edited.
    Accion(6, tipoActual());
    if (!m_d.EsFormulario)
        Aceptar();
}

void TFormMantenimientoPlantillas::Importar()
{
    // Code 5 loads a document into the field. For listings, Aceptar posts it at once; forms stay
    // in edit until accepted.
    Accion(5, tipoActual());
    if (!m_d.EsFormulario)
        Aceptar();
}

void TFormMantenimientoPlantillas::Nuevo()
{
    // The template shown is left first, as any other way of leaving it:
    // stored (its question asked) or, refused, kept on screen as typed.
    if (!DejarRegistro(qvBotonNuevo))
        return;
    // The type of the list; an empty list gives the first type of its tab.
    const int tipo = qTipos.active() && !qTipos.isEmpty() ? qTipos.fieldByName(m_d.CampoTipo).asInteger()
                                                          : m_d.Pestanas.at(size_t(pestanaActiva())).Desde;
    // The new template, stored or dropped, is put in the list and the
    // record by "&Aceptar" or "&Cancelar" themselves.
    ++RegistroPorLaVentana;
    // The guard lowers the counter on every exit, exceptions included.
    const auto propio = qScopeGuard([this] { --RegistroPorLaVentana; });
    // The dialog receives Accion, so the designer operations it starts get this window's
    // preparation and hooks. For listings on "Cartera" with no types, the new template's type
    // starts as 950.
    TFormNuevo dialogo(m_d.EsFormulario, m_datos, &dsTipos, m_d.NombreTipo,
                       [this](int Operacion, int Tipo) { Accion(Operacion, Tipo); }, this);
    dialogo.Tipo = tipo;
    if (MostrarNuevo(dialogo))
        Aceptar();
    else
        Cancelar();
}

void TFormMantenimientoPlantillas::Borrar()
{
    // The template deleted is the one shown, which the list marks; the
    // question names it.
    ds::DataSet &t = tabla();
    // The name is trimmed before it is shown in the question. Declining the question changes
    // nothing.
    const QString nombre = t.active() && !t.isEmpty() ? t.fieldByName(QStringLiteral("NOMBRE")).asString().trimmed()
                                                      : QString();
    if (!ConfirmarProceso(QStringLiteral("Eliminar formulario"),
                          QStringLiteral("¿Desea eliminar el formulario \"%1\"?").arg(nombre)))
        return;
    // The type is read from the type list, not from the table row.
    const int tipo = qTipos.active() && !qTipos.isEmpty() ? qTipos.fieldByName(m_d.CampoTipo).asInteger() : 0;
    // The last-of-type check applies to forms only. A row being edited is never removed.
    if (m_d.EsFormulario && EsUltimo(tipo)) {
        Aviso(QStringLiteral("Aviso"),
              QStringLiteral("No se puede eliminar el formulario,\r\nporque es el último formulario de su tipo."));
    } else if (editando(t)) {
        if (m_d.EsFormulario)
            Aviso(QStringLiteral("Confirme los cambios antes de eliminar el Formulario."));
    } else if (t.active() && !t.isEmpty()) {
        t.remove();
        t.refresh();
    }
    // Runs in every confirmed case, so a type left with no template drops out of the type list.
    ActualizarQueryTipos(pestanaActiva());
}

void TFormMantenimientoPlantillas::Aceptar()
{
    ds::DataSet &t = tabla();
    // When nothing is being edited, only the lists are brought back to the table.
    if (t.active() && editando(t)) {
        t.updateRecord();
        if (DocumentoVacio(documento())) {
            // The row stays being edited, and shown, for a document or a cancel.
            mostrarFicha();
            AvisoError(QStringLiteral("Aviso"), m_d.SinDocumento, m_d.DetallesSinDocumento, false);
            return;
        }
        // The window places the record itself: a refresh keeps a position,
        // not a row, and a row just stored takes its place in the order, so
        // the template stored is found again by its key before the list
        // follows it.
        ++RegistroPorLaVentana;
        const auto propio = qScopeGuard([this] { --RegistroPorLaVentana; });
        t.setAutoCalcFields(false);
        try {
            // Posting with controls disabled keeps the record controls from following the post
            // step by step.
            ds::withControlsDisabled(&t, [&] { t.post(); });
        } catch (const ds::RowChanged &) {
            // Another user changed or deleted the template, and what was
            // typed is dropped: the table and the lists show what is stored.
            t.setAutoCalcFields(true);
            // When the row is still being edited after the refusal, nothing is reread. The
            // exception is rethrown in either case.
            if (!editando(t)) {
                const QVariant mostrada = !t.isEmpty() ? t.fieldByName(m_d.Clave).value() : QVariant();
                t.refresh();
                if (!mostrada.isNull() && !t.isEmpty())
                    t.locate(m_d.Clave, mostrada);
                listaEnFicha();
            }
            throw;
        } catch (...) {
            t.setAutoCalcFields(true);
            throw;
        }
        t.setAutoCalcFields(true);
        // The key is read after the post and before the refresh; a null key skips the relocation.
        const QVariant guardada = t.fieldByName(m_d.Clave).value();
        t.refresh();
        if (!guardada.isNull() && !t.isEmpty())
            t.locate(m_d.Clave, guardada);
    }
    // The template just settled stays the selected one, on its type's tab.
    listaEnFicha();
}

void TFormMantenimientoPlantillas::Cancelar()
{
    ds::DataSet &t = tabla();
    if (t.active() && editando(t)) {
        // Listings ask before dropping the input; forms cancel at once. Declining leaves
        // everything as it is.
        if (!m_d.EsFormulario
            && !ConfirmarProceso(QStringLiteral("Cancelar cambios"), QStringLiteral("¿Desea cancelar los cambios?")))
            return;
        t.cancel();
        // The refresh follows the cancel; seguirLista then puts the table back on the template the
        // list shows.
        t.refresh();
    }
    seguirLista();
}

void TFormMantenimientoPlantillas::Cerrar()
{
    ds::DataSet &t = tabla();
    if (t.active() && editando(t)) {
        // When the post throws, IrAtras is not reached and the window stays open.
        if (ConfirmarProceso(QStringLiteral("Confirmar cambios"), QStringLiteral("¿Desea confirmar los cambios?")))
            t.post();
        else
            t.cancel();
    }
    IrAtras(this);
}

void TFormMantenimientoPlantillas::ExportacionGlobal()
{
    // The chosen folder is kept in Directorio.
    Directorio = ElegirDirectorio();
    QList<PlantillaExportable> plantillas;
    // An empty folder, when none was chosen, gives the panel an empty list. Otherwise the
    // templates are read through the table's database and transaction.
    if (!Directorio.isEmpty()) {
        auto &editable = static_cast<TqvIBDataSet &>(tabla());
        plantillas = PlantillasParaExportar(*editable.database(), *editable.transaction(), m_d.EsFormulario);
    }
    // The panel opens in both cases, with whatever list and folder resulted.
    PanelExportacion->Abrir(plantillas, Directorio);
}
