/*
 * Maintenance window for Modelo 349 returns. It shows the current return of the TDatosModelo349
 * module on a form-like sheet, and its operator and rectification lines in two grids, each on its
 * own tab. Two kinds of data link watch the datasets: one reloads the sheet and the lines whenever
 * the current return changes, and the other recounts the header totals after a line the window
 * inserted is stored. Every button and key handler runs through ui::guardEvent. Storing comes
 * first: the return is posted before a line is inserted, and it is stored and read again before it
 * is exported, printed or confirmed. State shared between the handlers includes m_idMostrado,
 * m_lineaNueva and the two sort orders.
 */
#include "modelo349/Modelo349.h"

#include "app/DBNavegador.h"
#include "app/DialogoAviso.h"
#include "app/DialogoAvisoNew.h"
#include "app/EntradaDatos.h"
#include "app/ExportacionExcell.h"
#include "app/ModuloDatos.h"
#include "printing/ModuloDatosInformes.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvBotonRapido.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvFiltroTecleo.h"
#include "components/qvNombreCaja.h"
#include "app/ColumnasModelo349.h"
#include "platform/dataset/Tecleo.h"
#include "app/AnchosRejilla.h"
#include "modelo349/BorradorModelo349.h"
#include "modelo349/CargaModelo349.h"
#include "modelo349/ConflictosModelo349.h"
#include "modelo349/ConfirmarModelo349.h"
#include "modelo349/ElegirFecha.h"
#include "modelo349/ExportacionModelo349.h"
#include "modelo349/FacturasLibroIva.h"
#include "modelo349/PeriodosModelo349.h"
#include "modelo349/TablasModelo349.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/CodigoBarrasEan13.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <span>

TFormMantenimientoModelo349 *FormMantenimientoModelo349 = nullptr;

namespace {

// Grid columns: field, width in characters, title (the field's label when
// empty).
struct Columna {
    const char *campo;
    int ancho;
    // Read with QString::fromUtf8 in columnasRejilla, so an accented title such as "Período" comes
    // through whole.
    const char *titulo;
};

// Grid columns of the list of returns. Each width here is only a floor, because columnasRejilla
// widens a column to fit its title.
const Columna columnasLista[] = {
    {"EJERCICIO_349", 10, "Ejercicio"},
    {"PERIODO_349", 2, "Período"},
    {"NIF_349", 15, "Nif"},
    {"NOMBRE_RAZONSOCIAL_349", 50, ""},
    {"NUM_TOTAL_OPER_INTRA_349", 10, ""},
    {"IMPORTE_OPER_INTRA_349", 10, ""},
    {"NUM_TOTAL_OPER_INTRA_RECT_349", 10, ""},
    {"IMPORTE_RECTIFICACIONES_349", 10, ""},
    {"NIF_REPRESENTANTE_349", 20, ""},
    {"TELEFONO_CONTACTO_349", 15, ""},
    {"PERSONA_CONTACTO_349", 50, ""},
    {"FECHAPRESENTACION_349", 18, ""},
    {"TIPO_SOPORTE_349", 1, ""},
    {"CAMBIO_PERIODICIDAD_349", 1, ""},
    {"NUMERO_IDENTIFICATIVO_349", 10, ""},
    {"DECLARACION_COMPLEMENTARIA_349", 1, ""},
    {"DECLARACION_SUSTITUTIVA_349", 1, ""},
    {"DECL_ANT_NUMIDENTIFICATIVO_349", 10, ""},
    {"SELLO_ELECTRONICO_349", 15, ""},
    {"FECHAALTA_349", 18, ""},
    {"FECHAMODIFICACION_349", 18, ""},
    {"USUARIOALTA_349", 10, ""},
    {"USUARIOMODIFICACION_349", 10, ""},
    {"ESTADO_349", 1, ""},
    {"FECHADESDESOPOR_349", 18, ""},
    {"FECHAHASTASOPOR_349", 18, ""},
    {"FECHADESDEREPER_349", 18, ""},
    {"FECHAHASTAREPER_349", 18, ""},
};

// Order matters: InsertarLinea selects column 1 (the country) of a new line, and OrdenarLineas
// maps a clicked header back to its field by its index in this list.
const Columna columnasOperadores[] = {
    {"EJERCICIO_349", 4, "Ejercicio"},
    {"CODIGO_PAIS_349", 15, ""},
    {"NIF_OPE_INTRACOMUNITARTIO_349", 15, ""},
    {"NOMBRE_RAZONSOC_OPE_INTRA_349", 40, ""},
    {"CLAVE_OPERACION_349", 25, ""},
    {"BASE_IMPONIBLE_349", 10, ""},
    {"NOMBRECUENTA", 50, "Nombre Cuenta"},
};

// Same layout as the operator columns, with the rectified year, period and the two bases in place
// of the single base; column 1 is again the country.
const Columna columnasRectificaciones[] = {
    {"EJERCICIO_349", 4, "Ejercicio"},
    {"CODIGO_PAIS_349", 15, ""},
    {"NIF_OPE_INTRACOMUNITARTIO_349", 15, ""},
    {"NOMBRE_RAZONSOC_OPE_INTRA_349", 40, ""},
    {"CLAVE_OPERACION_349", 25, ""},
    {"RECT_EJERCICIO_349", 4, ""},
    {"RECT_PERIODO_349", 2, ""},
    {"RECT_BASEIMPONIBLE_RECTIFIC_349", 10, ""},
    {"RECT_BASEIMPONIBLE_ANTERIOR_349", 10, ""},
    {"NOMBRECUENTA", 50, "Nombre Cuenta"},
};

// Builds the tab-separated "field, width, title, F" entries that TqvDBGrid::setSelected takes, one
// for each column and in the table's order.
QStringList columnasRejilla(std::span<const Columna> columnas, const ds::DataSet &dataSet)
{
    QStringList lista;
    for (const Columna &c : columnas) {
        const QString campo = QString::fromLatin1(c.campo);
        QString titulo = QString::fromUtf8(c.titulo);
        // An empty title falls back to the dataset field's display label, so the field must exist
        // in the dataset passed in.
        if (titulo.isEmpty())
            titulo = dataSet.fieldByName(campo).displayLabel();
        // Wide enough for the whole title.
        lista << QStringLiteral("%1\t%2\t%3\tF").arg(campo).arg(std::max<int>(c.ancho, titulo.size() + 2)).arg(titulo);
    }
    return lista;
}

// Turns each title and code pair into a grid drop-down entry, keeping the order of the table.
QList<TqvDBGrid::EntradaLista> entradas(const QList<EntradaTabla349> &tabla)
{
    QList<TqvDBGrid::EntradaLista> lista;
    for (const EntradaTabla349 &e : tabla)
        lista.append({e.Titulo, e.Codigo});
    return lista;
}

// Creates a word-wrapped label owned by parent, made bold when negrita is true.
QLabel *rotulo(QWidget *parent, const QString &texto, bool negrita = false)
{
    auto *l = new QLabel(texto, parent);
    l->setWordWrap(true);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The focus colour of the sheet's edits; leaving an edit gives it back the
// white it had (the edit's own focus look keeps it).
const QColor colorFoco(254, 223, 7);

void pintarFoco(QWidget &control)
{
    // Changes only the Base role on a copy of the widget's palette and sets the copy back, so no
    // other widget's colours change.
    QPalette paleta = control.palette();
    paleta.setColor(QPalette::Base, colorFoco);
    control.setPalette(paleta);
}

// A line being edited is stored; a new one nobody typed into is dropped.
void dejarLinea(ds::DataSet &Lineas)
{
    // Only a dataset in Edit or Insert has a pending line. post can throw when the line is
    // refused; PageControlModelo349Change catches that with guardEvent, and the other callers let
    // it reach the guardEvent of the click.
    if ((Lineas.state() == ds::DataSetState::Edit || Lineas.state() == ds::DataSetState::Insert)
        && !TqvDBGrid::DescartarFilaIntacta(Lineas))
        Lineas.post();
}

// Creates a boxed section under a shaded bold title. Its empty grid layout goes back to the caller
// through rejilla, so construirDeclaracion reuses one variable and refills it for each section.
QWidget *seccion(QWidget *parent, const QString &titulo, QGridLayout *&rejilla)
{
    auto *marco = new QFrame(parent);
    marco->setFrameShape(QFrame::Box);
    auto *v = new QVBoxLayout(marco);
    v->setContentsMargins(6, 4, 6, 6);
    auto *t = rotulo(marco, titulo, true);
    t->setStyleSheet(QStringLiteral("background: #c8dcc8; padding: 2px;"));
    v->addWidget(t);
    rejilla = new QGridLayout;
    v->addLayout(rejilla);
    return marco;
}

} // namespace

// Follows the current return of the record dataset, as the base's hidden
// key edit does.
class TFormMantenimientoModelo349::Enlace : public ds::DataLink {
public:
    // The window owns this link and detaches it in its destructor, so the reference stays valid
    // while notices can arrive.
    explicit Enlace(TFormMantenimientoModelo349 &Ventana) : m_ventana(Ventana) {}

protected:
    // Opening, closing, a change of dataset and a change of record all take the same path.
    void activeChanged() override { avisar(); }
    void dataSetChanged() override { avisar(); }
    void recordChanged(ds::Field *) override { avisar(); }

private:
    void avisar()
    {
        ds::DataSet *d = dataSet();
        // Unhooked as the window goes: there is no record to follow, and the
        // lines, whatever they hold, are not read again.
        if (!d)
            return;
        // The key is null when the dataset is closed or holds no return, so "no return" can also
        // be compared with the return shown.
        const QVariant id = d->active() && !d->isEmpty()
                                ? d->fieldByName(QStringLiteral("IDMODELO_349")).value()
                                : QVariant();
        // m_idMostrado is the key that qvDBEditIDFichaChange last showed. A different key means
        // the lines, labels and support boxes must all be reloaded.
        if (id != m_ventana.m_idMostrado)
            ui::guardEvent([this] { m_ventana.qvDBEditIDFichaChange(); });
        else if (d && d->state() == ds::DataSetState::Browse
                 && m_ventana.ImageConfirmada->isHidden() == m_ventana.m_datos.Modelo349Confirmado())
            m_ventana.MostrarConfirmada(); // read again as another user stored it
    }

    TFormMantenimientoModelo349 &m_ventana;
};

// Follows a line dataset: an insert that the window started and that ends
// with the line stored recounts the header, once the post (its commit and
// its checks) is over.
class TFormMantenimientoModelo349::EnlaceLineas : public ds::DataLink {
public:
    // Rectificaciones tells the deferred recount which of the two totals to recount.
    EnlaceLineas(TFormMantenimientoModelo349 &Ventana, bool Rectificaciones)
        : m_ventana(Ventana), m_rectificaciones(Rectificaciones)
    {
    }

protected:
    // Runs when the dataset's editing state flips. At the start of an edit it records what is
    // needed; at the end it decides whether a recount is due.
    void editingChanged() override
    {
        ds::DataSet *d = dataSet();
        if (!d)
            return;
        if (editing()) {
            // append and insert start the edit inside InsertarLinea, while m_lineaNueva still
            // points at this dataset, so only inserts the window began are followed.
            m_siguiendo = d->state() == ds::DataSetState::Insert && m_ventana.m_lineaNueva == d;
            m_lineas = d->recordCount();
            return;
        }
        // std::exchange clears the flag, so one insert recounts at most once. A cancelled insert,
        // which leaves the record count unchanged, recounts nothing.
        if (!std::exchange(m_siguiendo, false) || d->recordCount() == m_lineas)
            return;
        // Queued so that the recount runs after the post, its commit and its checks have finished.
        // The call is posted to the window, so it is dropped if the window is deleted first.
        QMetaObject::invokeMethod(
            &m_ventana,
            [ventana = &m_ventana, rectificaciones = m_rectificaciones] {
                ui::guardEvent([ventana, rectificaciones] { ventana->recontar(rectificaciones); });
            },
            Qt::QueuedConnection);
    }

private:
    TFormMantenimientoModelo349 &m_ventana;
    bool m_rectificaciones;
    bool m_siguiendo = false;
    int m_lineas = 0;
};

// Uses the program-wide Datos module, which must exist before this window is built.
TFormMantenimientoModelo349::TFormMantenimientoModelo349(QWidget *parent)
    : TFormMantenimientoModelo349(*Datos, parent)
{
}

TFormMantenimientoModelo349::TFormMantenimientoModelo349(TDatosModelo349 &Datos, QWidget *parent)
    : TFormMantenimiento(parent), m_datos(Datos), m_enlace(std::make_unique<Enlace>(*this)),
      m_enlaceOperadores(std::make_unique<EnlaceLineas>(*this, false)),
      m_enlaceRectificaciones(std::make_unique<EnlaceLineas>(*this, true))
{
    setObjectName(QStringLiteral("TFormMantenimientoModelo349"));
    setWindowTitle(QStringLiteral("  Modelo 349"));
    LabelTituloLista->setText(QStringLiteral("Modelo 349"));
    LabelTituloFicha->setText(QStringLiteral("Mantenimiento Modelo 349"));

    dsModelo349.setObjectName(QStringLiteral("dsModelo349"));
    // The three data sources bind the return and its two line datasets; later code tells a line
    // tab from the sheet by comparing these tab pointers.
    dsModelo349.setDataSet(&m_datos.tModelo349);
    dsOpeIntracomunitarias349.setObjectName(QStringLiteral("dsOpeIntracomunitarias349"));
    dsOpeIntracomunitarias349.setDataSet(&m_datos.tOpeIntracomunitarias349);
    dsRectificacionesAnteriores349.setObjectName(QStringLiteral("dsRectificacionesAnteriores349"));
    dsRectificacionesAnteriores349.setDataSet(&m_datos.tRectificacionesAnteriores349);

    PageControlModelo349 = new QTabWidget(PanelDatos);
    PageControlModelo349->setObjectName(QStringLiteral("PageControlModelo349"));
    TabSheetDeclaracion = construirDeclaracion();
    PageControlModelo349->addTab(TabSheetDeclaracion, QStringLiteral("  Declaración  "));
    // construirLineas assigns qvDBGridResumen through its reference parameter before the tab is
    // added.
    TabSheetOperaciones = construirLineas(qvDBGridResumen, dsOpeIntracomunitarias349,
                                          columnasRejilla(columnasOperadores, m_datos.tOpeIntracomunitarias349), false);
    PageControlModelo349->addTab(TabSheetOperaciones, QStringLiteral("  Relación de Operaciones Intracomunitarias  "));
    TabSheetRectificaciones =
        construirLineas(qvDBGridRectificaciones, dsRectificacionesAnteriores349,
                        columnasRejilla(columnasRectificaciones, m_datos.tRectificacionesAnteriores349), true);
    PageControlModelo349->addTab(TabSheetRectificaciones, QStringLiteral("  Rectificaciones de períodos anteriores  "));
    PanelDatos->layout()->addWidget(PageControlModelo349);

    // Two rows of four, so every caption shows whole.
    auto *botones = new QGridLayout;
    int numeroBoton = 0;
    // Places the buttons four to a row in the order they are made. For example, the sixth button
    // (numeroBoton 5) goes to row 1, column 1. Each is at least as wide as its caption plus 24
    // pixels.
    const auto boton = [this, botones, &numeroBoton](TqvBoton *&b, const QString &nombre, const QString &texto) {
        b = new TqvBoton(PanelDatos);
        b->setObjectName(nombre);
        b->setCaption(texto);
        b->setMinimumHeight(28);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(texto) + 24);
        botones->addWidget(b, numeroBoton / 4, numeroBoton % 4);
        ++numeroBoton;
    };
    boton(qvBotonNuevaLiquidacion, QStringLiteral("qvBotonNuevaLiquidacion"), QStringLiteral("  Nueva Liquidación"));
    boton(qvBotonConfirmarDeclaracion, QStringLiteral("qvBotonConfirmarDeclaracion"),
          QStringLiteral("  Confirmar Declaración"));
    boton(qvBotonImpresionOficial, QStringLiteral("qvBotonImpresionOficial"), QStringLiteral("  Presentación Telemática"));
    boton(qvBotonBorrador, QStringLiteral("qvBotonBorrador"), QStringLiteral("  Borrador 349"));
    boton(qvBotonVerExcluidos, QStringLiteral("qvBotonVerExcluidos"), QStringLiteral("  Ver Excluidas"));
    boton(qvBotonVerIncluidos, QStringLiteral("qvBotonVerIncluidos"), QStringLiteral("  Ver Incluidas"));
    boton(qvBotonDocLegal, QStringLiteral("qvBotonDocLegal"), QStringLiteral("  Doc. Legal 2020"));
    // The eighth button lands at row 1, column 3. It stays hidden until a line tab is shown,
    // because PageControlModelo349Change ties its visibility to the current tab.
    boton(qvBoton5, QStringLiteral("qvBoton5"), QStringLiteral("(F8)  Eliminar Línea"));
    qvBoton5->setToolTip(QStringLiteral("Pulsando (F8) se Elimina la Línea Seleccionada"));
    qvBoton5->setVisible(false);
    static_cast<QBoxLayout *>(PanelDatos->layout())->addLayout(botones);

    // Each click runs its member function inside ui::guardEvent.
    const auto conectar = [this](TqvBoton *b, void (TFormMantenimientoModelo349::*metodo)()) {
        connect(b, &TqvBoton::Click, this, [this, metodo] { ui::guardEvent([this, metodo] { (this->*metodo)(); }); });
    };
    conectar(qvBotonNuevaLiquidacion, &TFormMantenimientoModelo349::CargarDatos);
    conectar(qvBotonConfirmarDeclaracion, &TFormMantenimientoModelo349::qvBotonConfirmarDeclaracionClick);
    conectar(qvBotonDocLegal, &TFormMantenimientoModelo349::qvBotonDocLegalClick);
    conectar(qvBotonImpresionOficial, &TFormMantenimientoModelo349::qvBotonImpresionOficialClick);
    conectar(qvBoton5, &TFormMantenimientoModelo349::qvBoton5Click);
    conectar(qvBotonBorrador, &TFormMantenimientoModelo349::wwDBNavegadorImprimirClick);
    // Excluded and included invoices share one handler, told apart by the flag.
    connect(qvBotonVerExcluidos, &TqvBoton::Click, this,
            [this] { ui::guardEvent([this] { qvBotonVerExcluidosClick(true); }); });
    connect(qvBotonVerIncluidos, &TqvBoton::Click, this,
            [this] { ui::guardEvent([this] { qvBotonVerExcluidosClick(false); }); });
    // Not wrapped itself: the part of the tab-change handler that can throw runs inside its own
    // guardEvent.
    connect(PageControlModelo349, &QTabWidget::currentChanged, this, [this] { PageControlModelo349Change(); });

    wwDBNavegador->boton(TDBNavegador::nbDelete)->setToolTip(QStringLiteral("Eliminar Registro"));
    wwDBNavegadorImprimir->setToolTip(QStringLiteral("Imprimir Borrador 349"));

    // Closing this window ends the program.
    disconnect(wwDBNavegadorCerrarFormulario, &QToolButton::clicked, this, nullptr);
    connect(wwDBNavegadorCerrarFormulario, &QToolButton::clicked, this,
            [this] { ui::guardEvent([this] { CerrarFormulario(); }); });

    qvDBGridLista->setSelected(columnasRejilla(columnasLista, m_datos.tModelo349));
    // The base window finds, filters, focuses and reopens returns by these settings: the
    // IDMODELO_349 key, no fixed filter, the list grid and the NIF box as focus targets, and
    // AbrirDsModulo349Query to reopen.
    IdPrincipal = QStringLiteral("IDMODELO_349");
    IdFiltroPrincipal = QStringLiteral("IDMODELO_349");
    FiltroPrincipal.clear();
    DataSetFiltroPrincipal = &m_datos.tModelo349;
    ControlFocoLista = qvDBGridLista;
    ControlFocoFicha = qvDBEditNif;
    DataSourceqvQuery = &dsModelo349;
    DataSourceqvTable = &dsModelo349;
    ProcedureAbrirqvQuery = [this] { m_datos.AbrirDsModulo349Query(); };
    AlineamientoFormulario = fcfaClient;
    ModoMantenimiento = 0;
    // Attached last: from now on a notice may reach avisar, which uses ImageConfirmada, the grids
    // and the labels built above.
    m_enlace->setDataSource(&dsModelo349);
    m_enlaceOperadores->setDataSource(&dsOpeIntracomunitarias349);
    m_enlaceRectificaciones->setDataSource(&dsRectificacionesAnteriores349);

    // On a line tab the navigator's insert adds a line, not a return.
    const auto antes = wwDBNavegador->BeforeAction;
    wwDBNavegador->BeforeAction = [this, antes](TDBNavegador::Boton boton) {
        QWidget *pestana = PageControlModelo349->currentWidget();
        if (boton == TDBNavegador::nbInsert && pestana != TabSheetDeclaracion) {
            InsertarLinea(pestana == TabSheetOperaciones ? qvDBGridResumen : qvDBGridRectificaciones, true);
            // Returning false stops the navigator from running its own insert of a return.
            return false;
        }
        // With no earlier hook the action goes ahead.
        return !antes || antes(boton);
    };

    instalarAvisosConflicto();
}

void TFormMantenimientoModelo349::instalarAvisosConflicto()
{
    // A conflict the module reports rereads the returns, staying on the one shown when it still
    // exists.
    InstalarAvisosConflicto349(m_datos, *this, [this] { ui::guardEvent([this] { LeerDeclaraciones(); }); });
}

// Names the current return by its period and year, both trimmed, for example "Declaración 02 de"
// followed by the year. A closed or empty dataset, or one without either field, falls back to the
// base's name.
QString TFormMantenimientoModelo349::NombreRegistro(ds::DataSet &Set) const
{
    const ds::Field *periodo = Set.findField(QStringLiteral("PERIODO_349"));
    const ds::Field *ejercicio = Set.findField(QStringLiteral("EJERCICIO_349"));
    if (!Set.active() || Set.isEmpty() || !periodo || !ejercicio)
        return TFormMantenimiento::NombreRegistro(Set);
    return QStringLiteral("Declaración %1 de %2").arg(periodo->asString().trimmed(), ejercicio->asString().trimmed());
}

TFormMantenimientoModelo349::~TFormMantenimientoModelo349()
{
    // Removes the notices first, then detaches all three links, so no callback reaches the window
    // while its members are being destroyed.
    QuitarAvisosConflicto349(m_datos);
    m_enlace->setDataSource(nullptr);
    m_enlaceOperadores->setDataSource(nullptr);
    m_enlaceRectificaciones->setDataSource(nullptr);
}

namespace {

// The filing file's rule for a box or cell of a text column it keeps
// shorter or as digits: it stops at the file's width and, where the file
// keeps digits, drops the separators typed between them and refuses any
// other character, naming the box.
void prepararTextoFichero(TqvDBEdit &Caja)
{
    // AnchoTexto349De gives the file's width for the field, and whether it keeps digits only. A
    // box whose field has no such rule is left as it is.
    const AnchoTexto349 *t = AnchoTexto349De(Caja.DataField());
    if (!t)
        return;
    // The typing limit equals the field's width in the filing file.
    Caja.setLimiteTecleo(t->ancho);
    if (!t->cifras)
        return;
    // Keeps only the digits of the text the filter checks. For example, "12-345 678" is stored as
    // "12345678", while "B12" throws ValorNoAdmitido naming the box. The filter captures the edit
    // it is installed on, by reference.
    TqvFiltroTecleo::Instalar(&Caja, [&Caja](const QString &Insertado) {
        QString cifras;
        for (const QChar c : TqvFiltroTecleo::TextoGuardable(&Caja, Insertado)) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                cifras += c;
            else if (!c.isSpace() && !QStringLiteral("-./()").contains(c))
                throw ds::ValorNoAdmitido(QStringLiteral("%1 solo admite cifras: no admite \"%2\".")
                                              .arg(SujetoCaja(&Caja), Insertado.trimmed()));
        }
        return cifras;
    });
}

// An "X" box takes an "X" (a small one made a capital) or nothing, however
// the text reaches it.
void prepararCasillaX(TqvDBEdit &Caja)
{
    // The whole inserted text becomes "X" when it contains an x in either case, and becomes empty
    // otherwise. For example, pasting "ax" gives "X" and typing "1" gives nothing.
    TqvFiltroTecleo::Instalar(&Caja, [](const QString &Insertado) {
        return Insertado.contains(QLatin1Char('x'), Qt::CaseInsensitive) ? QStringLiteral("X") : QString();
    });
}

} // namespace

// An empty campo gives an unbound box: the three support boxes are made that way.
TqvDBEdit *TFormMantenimientoModelo349::edit(QWidget *parent, const QString &campo, const QString &nombre)
{
    auto *e = new TqvDBEdit(parent);
    e->setObjectName(nombre);
    if (!campo.isEmpty()) {
        e->setDataSource(&dsModelo349);
        e->setDataField(campo);
        prepararTextoFichero(*e);
    }
    // ValorAnterior keeps the text on entry, so that CasillaSoporteExit can tell whether the text
    // changed.
    connect(e, &TqvDBEdit::Enter, this, [this, e] {
        ValorAnterior = e->text();
        pintarFoco(*e);
    });
    return e;
}

// Builds the sheet as a scrollable copy of the official summary page. The section order down the
// page is: declarant, accrual, complementary or substitutive, totals, contact, date and signature,
// return number and support.
QWidget *TFormMantenimientoModelo349::construirDeclaracion()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    ScrollBoxDeclaracion = new QScrollArea(pagina);
    ScrollBoxDeclaracion->setWidgetResizable(true);
    v->addWidget(ScrollBoxDeclaracion);
    auto *hoja = new QWidget;
    hoja->setObjectName(QStringLiteral("HojaResumen"));
    hoja->setAutoFillBackground(true);
    // Dark text on the pale green sheet, whatever the container's colours.
    QPalette paleta = hoja->palette();
    paleta.setColor(QPalette::Window, QColor(238, 246, 238));
    paleta.setColor(QPalette::WindowText, QColor(20, 20, 20));
    hoja->setPalette(paleta);
    ScrollBoxDeclaracion->setWidget(hoja);
    auto *h = new QVBoxLayout(hoja);

    // Heading of the official form.
    auto *cabecera = new QHBoxLayout;
    auto *titulos = new QVBoxLayout;
    titulos->addWidget(rotulo(hoja, QStringLiteral("Agencia Tributaria"), true));
    titulos->addWidget(rotulo(hoja, QStringLiteral("Declaración recapitulativa de operaciones intracomunitarias"), true));
    titulos->addWidget(rotulo(hoja, QStringLiteral("Hoja-resumen. Ejemplar para la Administración")));
    cabecera->addLayout(titulos, 1);
    auto *modelo = rotulo(hoja, QStringLiteral("Modelo\n349"), true);
    modelo->setAlignment(Qt::AlignCenter);
    modelo->setStyleSheet(QStringLiteral("border: 2px solid black; padding: 6px; font-size: 16pt;"));
    cabecera->addWidget(modelo);
    LabelEjercicio = rotulo(hoja, QString(), true);
    LabelEjercicio->setObjectName(QStringLiteral("LabelEjercicio"));
    LabelEjercicio->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    cabecera->addWidget(LabelEjercicio);
    h->addLayout(cabecera);

    QGridLayout *g = nullptr;
    h->addWidget(seccion(hoja, QStringLiteral("Declarante"), g));
    // Kept as a member because it is the control that takes focus when the form page opens.
    qvDBEditNif = edit(hoja, QStringLiteral("NIF_349"), QStringLiteral("qvDBEditNif"));
    auto *avisoNif = new TqvBoton(hoja);
    avisoNif->setObjectName(QStringLiteral("qvBotonAvisoNif"));
    avisoNif->setCaption(QStringLiteral("i"));
    auto *nombre = edit(hoja, QStringLiteral("NOMBRE_RAZONSOCIAL_349"), QStringLiteral("qvDBEditNombre"));
    auto *avisoNombre = new TqvBoton(hoja);
    avisoNombre->setObjectName(QStringLiteral("qvBotonAvisoNombre"));
    avisoNombre->setCaption(QStringLiteral("i"));
    g->addWidget(rotulo(hoja, QStringLiteral("N.I.F.")), 0, 0);
    g->addWidget(qvDBEditNif, 1, 0);
    g->addWidget(avisoNif, 1, 1);
    g->addWidget(rotulo(hoja, QStringLiteral("Apellidos y nombre o razón social")), 0, 2);
    g->addWidget(nombre, 1, 2);
    g->addWidget(avisoNombre, 1, 3);
    g->setColumnStretch(2, 1);
    connect(avisoNif, &TqvBoton::Click, this, [] {
        ui::guardEvent([] {
            Aviso(QStringLiteral("Información"),
                  QStringLiteral("\n\nEl formato introducido de Nif no debe de contener ningún Tipo de separador "
                                 "(- , .), etc...\n\nEl formato debe de ser por Ejemplo: A00000000"));
        });
    });
    connect(avisoNombre, &TqvBoton::Click, this, [] {
        ui::guardEvent([] {
            Aviso(QStringLiteral("Información"),
                  QStringLiteral("\n\nPara las Personas Físicas se consignará el primer apellido, un espacio, el "
                                 "segundo Apellido, un espacio y el nombre completo, necesariamente en este orden."
                                 "\n\nPara las Personas Jurídicas y entidades en régimen de atribución de rentas, se "
                                 "consignará la razón social completa, sin anagrama.\n\nEn ningún caso podrá figurar "
                                 "en este campo un nombre comercial."));
        });
    });

    h->addWidget(seccion(hoja, QStringLiteral("Devengo"), g));
    auto *ejercicio = edit(hoja, QStringLiteral("EJERCICIO_349"), QStringLiteral("qvDBEditEjercicio"));
    auto *periodo = edit(hoja, QStringLiteral("PERIODO_349"), QStringLiteral("qvDBEditPeriodo"));
    periodo->setAlignment(Qt::AlignCenter);
    LabelPeriodo = rotulo(hoja, QString(), true);
    LabelPeriodo->setObjectName(QStringLiteral("LabelPeriodo"));
    // CasillasX holds the three one-character "X" boxes: change of periodicity, complementary and
    // substitutive.
    CasillasX[0] = edit(hoja, QStringLiteral("CAMBIO_PERIODICIDAD_349"), QStringLiteral("qvDBEditCambioPeriodicidad"));
    g->addWidget(rotulo(hoja, QStringLiteral("Ejercicio")), 0, 0);
    g->addWidget(ejercicio, 1, 0);
    g->addWidget(rotulo(hoja, QStringLiteral("Período")), 0, 1);
    g->addWidget(periodo, 1, 1);
    g->addWidget(LabelPeriodo, 1, 2);
    g->addWidget(rotulo(hoja, QStringLiteral("Mensual con los dos primeros meses del trimestre (cambio de periodicidad)")),
                 0, 3);
    g->addWidget(CasillasX[0], 1, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);

    h->addWidget(seccion(hoja, QStringLiteral("Declaración complementaria o sustitutiva"), g));
    CasillasX[1] = edit(hoja, QStringLiteral("DECLARACION_COMPLEMENTARIA_349"), QStringLiteral("qvDBEditComplementaria"));
    CasillasX[2] = edit(hoja, QStringLiteral("DECLARACION_SUSTITUTIVA_349"), QStringLiteral("qvDBEditSustitutiva"));
    auto *anterior =
        edit(hoja, QStringLiteral("DECL_ANT_NUMIDENTIFICATIVO_349"), QStringLiteral("qvDBEditDeclaracionAnterior"));
    g->addWidget(rotulo(hoja, QStringLiteral("Declaración complementaria")), 0, 0);
    g->addWidget(CasillasX[1], 0, 1, Qt::AlignLeft);
    g->addWidget(rotulo(hoja, QStringLiteral("Declaración sustitutiva")), 1, 0);
    g->addWidget(CasillasX[2], 1, 1, Qt::AlignLeft);
    // The caption above names the box: the one to its left is the mark's.
    QLabel *rotuloAnterior = rotulo(hoja, QStringLiteral("Número identificativo de la declaración anterior"));
    rotuloAnterior->setBuddy(anterior);
    g->addWidget(rotuloAnterior, 0, 2);
    g->addWidget(anterior, 1, 2);
    g->setColumnStretch(2, 1);

    h->addWidget(seccion(hoja, QStringLiteral("Resumen de los datos incluidos en la declaración"), g));
    // Each row holds the form's box number, its field and its caption.
    const char *const casillas[][3] = {
        {"01", "NUM_TOTAL_OPER_INTRA_349", "Número total de operadores intracomunitarios"},
        {"02", "IMPORTE_OPER_INTRA_349", "Importe de las operaciones intracomunitarias"},
        {"03", "NUM_TOTAL_OPER_INTRA_RECT_349", "Número total de operadores intracomunitarios con rectificaciones"},
        {"04", "IMPORTE_RECTIFICACIONES_349", "Importe de las rectificaciones"},
    };
    for (int i = 0; i < 4; ++i) {
        g->addWidget(rotulo(hoja, QString::fromUtf8(casillas[i][2])), i, 0);
        g->addWidget(rotulo(hoja, QString::fromLatin1(casillas[i][0]), true), i, 1);
        auto *casilla = edit(hoja, QString::fromLatin1(casillas[i][1]),
                             QStringLiteral("qvDBEditCasilla") + QString::fromLatin1(casillas[i][0]));
        casilla->setAlignment(Qt::AlignRight);
        // Counted from the stored lines whenever the header is stored: a
        // figure typed here would never be the one stored and filed.
        casilla->setSoloLectura(true);
        g->addWidget(casilla, i, 2);
    }
    g->setColumnStretch(0, 1);

    h->addWidget(seccion(hoja, QStringLiteral("Persona con quien relacionarse"), g));
    g->addWidget(rotulo(hoja, QStringLiteral("Apellidos y nombre")), 0, 0);
    g->addWidget(edit(hoja, QStringLiteral("PERSONA_CONTACTO_349"), QStringLiteral("qvDBEditPersonaContacto")), 1, 0);
    g->addWidget(rotulo(hoja, QStringLiteral("Teléfono")), 0, 1);
    g->addWidget(edit(hoja, QStringLiteral("TELEFONO_CONTACTO_349"), QStringLiteral("qvDBEditTelefono")), 1, 1);
    g->addWidget(rotulo(hoja, QStringLiteral("N.I.F. del representante")), 0, 2);
    g->addWidget(edit(hoja, QStringLiteral("NIF_REPRESENTANTE_349"), QStringLiteral("qvDBEditNifRepresentante")), 1, 2);
    g->setColumnStretch(0, 1);

    h->addWidget(seccion(hoja, QStringLiteral("Fecha y firma"), g));
    // A Spanish locale, so the display format writes the month's name in Spanish.
    qvDBDateTimePickerFecha = new TqvDBDateTimePicker(hoja);
    qvDBDateTimePickerFecha->setObjectName(QStringLiteral("qvDBDateTimePickerFecha"));
    qvDBDateTimePickerFecha->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    qvDBDateTimePickerFecha->setDisplayFormat(QStringLiteral("dd 'de' MMMM 'de' yyyy"));
    qvDBDateTimePickerFecha->setDataSource(&dsModelo349);
    qvDBDateTimePickerFecha->setDataField(QStringLiteral("FECHAPRESENTACION_349"));
    connect(qvDBDateTimePickerFecha, &TqvDBDateTimePicker::Enter, this, [this] {
        ValorAnterior = qvDBDateTimePickerFecha->text();
        pintarFoco(*qvDBDateTimePickerFecha);
    });
    g->addWidget(rotulo(hoja, QStringLiteral("Fecha")), 0, 0);
    g->addWidget(qvDBDateTimePickerFecha, 1, 0);
    g->addWidget(rotulo(hoja, QStringLiteral("Fdo.: D/D.ª")), 0, 1);
    // Bound to the same field as the contact person above, so the signature and the contact show
    // and edit one value.
    g->addWidget(edit(hoja, QStringLiteral("PERSONA_CONTACTO_349"), QStringLiteral("qvDBEditFirma")), 1, 1);
    g->setColumnStretch(1, 1);

    h->addWidget(seccion(hoja, QStringLiteral("Número identificativo de la declaración"), g));
    qvDBEditNumeroDeclaracion =
        edit(hoja, QStringLiteral("NUMERO_IDENTIFICATIVO_349"), QStringLiteral("qvDBEditNumeroDeclaracion"));
    // The EAN-13 barcode has 13 digits, and it is redrawn from the uppercased text on every
    // change.
    qvDBEditNumeroDeclaracion->setMaxLength(13);
    CodigoBarras = new CodigoBarrasEan13(hoja);
    CodigoBarras->setObjectName(QStringLiteral("CodigoBarras"));
    CodigoBarras->setMinimumSize(220, 100);
    g->addWidget(qvDBEditNumeroDeclaracion, 0, 0, Qt::AlignTop);
    g->addWidget(CodigoBarras, 0, 1);
    g->setColumnStretch(2, 1);
    connect(qvDBEditNumeroDeclaracion, &QLineEdit::textChanged, this,
            [this](const QString &texto) { CodigoBarras->setDigitos(texto.toUpper()); });

    h->addWidget(seccion(hoja, QStringLiteral("Tipo de soporte"), g));
    const char *const soportes[][2] = {
        {"qvDBEditImpresoInformatico", "Formulario generado por ordenador con el módulo de impresión de la AEAT"},
        {"qvDBEditPreimpreso", "Impreso preimpreso"},
        {"qvDBEditSoporteMagnetico", "Soporte directamente legible por ordenador (DVD-R o DVD+R)"},
    };
    for (int i = 0; i < 3; ++i) {
        // Unbound: their texts come from TIPO_SOPORTE_349 through qvDBEditIDFichaChange, and they
        // are written back through CasillaSoporteExit.
        CasillasSoporte[i] = edit(hoja, QString(), QString::fromLatin1(soportes[i][0]));
        g->addWidget(CasillasSoporte[i], i, 0);
        g->addWidget(rotulo(hoja, QString::fromUtf8(soportes[i][1])), i, 1);
        connect(CasillasSoporte[i], &TqvDBEdit::Exit, this, [this, i] { ui::guardEvent([this, i] { CasillaSoporteExit(i); }); });
    }
    g->setColumnStretch(1, 1);
    for (TqvDBEdit *x : CasillasX)
        x->setAlignment(Qt::AlignCenter);
    // Applies to all six one-character boxes: the three marks and the three support boxes.
    for (const auto &casillas : {CasillasX, CasillasSoporte})
        for (TqvDBEdit *x : casillas) {
            // Before the window's own key rule, which then hears keys first.
            prepararCasillaX(*x);
            x->setMaxLength(1);
            x->setFixedWidth(28);
            x->installEventFilter(this);
        }
    h->addStretch(1);

    // The confirmed mark over the sheet.
    ImageConfirmada = new QLabel(QStringLiteral("DECLARACIÓN CONFIRMADA"), hoja);
    ImageConfirmada->setObjectName(QStringLiteral("ImageConfirmada"));
    ImageConfirmada->setStyleSheet(QStringLiteral(
        "color: rgba(200, 0, 0, 170); border: 4px solid rgba(200, 0, 0, 170); font-size: 22pt; font-weight: bold; "
        "padding: 6px; background: transparent;"));
    ImageConfirmada->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImageConfirmada->adjustSize();
    ImageConfirmada->move(360, 150);
    ImageConfirmada->setVisible(false);
    return pagina;
}

// Builds one line tab and returns it, with Grid set through the reference. Fuente is captured by
// reference, which works because it is a member data source of this window.
QWidget *TFormMantenimientoModelo349::construirLineas(TqvDBGrid *&Grid, ds::DataSource &Fuente,
                                                     const QStringList &Columnas, bool Rectificaciones)
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    // A cell being typed is left before the lines are exported.
    auto *exportar = new TqvBotonRapido(pagina);
    exportar->setObjectName(Rectificaciones ? QStringLiteral("SpeedButton2") : QStringLiteral("SpeedButton1"));
    exportar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    exportar->setText(QStringLiteral("Exportar a Excel"));
    exportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportar->setToolTip(QStringLiteral("Exportar las líneas a una hoja de cálculo"));
    connect(exportar, &QToolButton::clicked, this,
            [this, &Fuente] { ui::guardEvent([this, &Fuente] { ExportarLineas(Fuente); }); });
    auto *barra = new QHBoxLayout;
    barra->addWidget(exportar);
    barra->addStretch(1);
    v->addLayout(barra);
    Grid = new TqvDBGrid(pagina);
    Grid->setObjectName(Rectificaciones ? QStringLiteral("qvDBGridRectificaciones") : QStringLiteral("qvDBGridResumen"));
    Grid->setGuardarColumnas(false);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResaltarFilaActiva(Grid);
    Grid->setSelected(Columnas);
    Grid->setDataSource(&Fuente);
    // Limits each cell editor to the filing file's width, and to digits where the file keeps only
    // digits.
    Grid->setPreparaEditor(prepararTextoFichero);
    Grid->setListaDesplegable(QStringLiteral("CLAVE_OPERACION_349"), entradas(ClavesOperacion349()));
    // Rectification lines offer their own list of countries.
    Grid->setListaDesplegable(QStringLiteral("CODIGO_PAIS_349"),
                              entradas(Rectificaciones ? PaisesRectificaciones349() : PaisesModelo349()));
    Grid->horizontalHeader()->setSectionsClickable(true);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, Grid](int columna) { ui::guardEvent([this, Grid, columna] { OrdenarLineas(Grid, columna); }); });
    // Setting key to 0 consumes the key. F8 deletes the current line. Insert while browsing
    // inserts at the current row. Down while browsing on the last row, or on an empty list,
    // appends. Escape cancels a line being edited or inserted.
    Grid->OnKeyDown = [this, Grid](int &key, Qt::KeyboardModifiers) {
        const ds::DataSetState estado = lineasDe(Grid).state();
        if (key == Qt::Key_F8) {
            key = 0;
            qvBoton5Click();
        } else if (key == Qt::Key_Insert && estado == ds::DataSetState::Browse) {
            key = 0;
            InsertarLinea(Grid, false);
        } else if (key == Qt::Key_Down && estado == ds::DataSetState::Browse &&
                   (lineasDe(Grid).isEmpty() || Grid->currentIndex().row() == Grid->model()->rowCount() - 1)) {
            key = 0;
            InsertarLinea(Grid, true);
        } else if (key == Qt::Key_Escape && estado != ds::DataSetState::Browse) {
            key = 0;
            lineasDe(Grid).cancel();
        }
    };
    v->addWidget(Grid);
    return pagina;
}

void TFormMantenimientoModelo349::showEvent(QShowEvent *event)
{
    TFormMantenimiento::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimising, and
    // they change no data.
    if (event->spontaneous())
        return;
    if (m_mostrada) {
        // Shown again after another window: on the return it was left on
        // (stored when the window was left), read again with what other
        // users stored meanwhile.
        ui::guardEvent([this] {
            // DejarRegistro false means storing was refused, so the return stays as typed and is
            // not read again.
            if (DejarRegistro())
                LeerDeclaraciones();
        });
        return;
    }
    m_mostrada = true;
    ui::guardEvent([this] {
        // The first show reopens the returns and goes to the last one in the query's order, on the
        // form page with the sheet scrolled to its top.
        m_datos.tModelo349.close();
        m_datos.tModelo349.open();
        m_datos.tModelo349.last();
        IrAFicha();
        PageControlModelo349->setCurrentWidget(TabSheetDeclaracion);
        ScrollBoxDeclaracion->ensureVisible(0, 0);
        LabelEjercicio->setText(Ejercicio_0);
        qvDBEditIDFichaChange();
    });
}

bool TFormMantenimientoModelo349::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Tells whether the filtered object is one of the given boxes.
        const auto esCasilla = [watched](const std::array<TqvDBEdit *, 3> &casillas) {
            return std::find(casillas.begin(), casillas.end(), watched) != casillas.end();
        };
        if (esCasilla(CasillasX) || esCasilla(CasillasSoporte)) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            const QString texto = tecla->text();
            // Editing and moving keys reach the box as usual.
            if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Tab ||
                tecla->key() == Qt::Key_Backtab || tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                return TFormMantenimiento::eventFilter(watched, event);
            // Any other key whose text is not an x is swallowed, so arrows, Delete and digits do
            // nothing in these boxes.
            if (texto.compare(QLatin1String("x"), Qt::CaseInsensitive) != 0)
                return true;
            // An unbound box is data too: typing in it starts the edit.
            if (esCasilla(CasillasSoporte) && !m_datos.Modelo349Confirmado() &&
                m_datos.tModelo349.state() == ds::DataSetState::Browse)
                ui::guardEvent([this] { dsModelo349.edit(); });
            // A small x is sent again as a capital X. That new event passes through this filter as
            // well: its text "X" is not "x", so it goes on to the base filter and into the box.
            if (texto == QLatin1String("x")) {
                QKeyEvent mayuscula(QEvent::KeyPress, Qt::Key_X, tecla->modifiers() | Qt::ShiftModifier,
                                    QStringLiteral("X"));
                QApplication::sendEvent(watched, &mayuscula);
                return true;
            }
        }
    }
    return TFormMantenimiento::eventFilter(watched, event);
}

void TFormMantenimientoModelo349::qvDBEditIDFichaChange()
{
    TqvIBDataSet &t = m_datos.tModelo349;
    if (!t.active())
        return;
    // Recorded first, so that Enlace::avisar compares later keys with this return.
    m_idMostrado = t.isEmpty() ? QVariant() : t.fieldByName(QStringLiteral("IDMODELO_349")).value();
    // Reopens both line datasets for the current return, and resizes the grids to what they now
    // hold.
    m_datos.AbrirLineasModelo349();
    for (TqvDBGrid *g : {qvDBGridResumen, qvDBGridRectificaciones})
        AjustarAnchosRejilla(*g, true);
    LabelPeriodo->setText(EtiquetaPeriodo349(t.fieldByName(QStringLiteral("PERIODO_349")).asString()));
    // CasillasSoporte349 turns the stored support type into the three box texts, in box order.
    const std::array<QString, 3> casillas =
        CasillasSoporte349(t.fieldByName(QStringLiteral("TIPO_SOPORTE_349")).asString());
    for (int i = 0; i < 3; ++i)
        CasillasSoporte[i]->setText(casillas[i]);
    MostrarConfirmada();
}

void TFormMantenimientoModelo349::MostrarConfirmada()
{
    const bool confirmada = m_datos.Modelo349Confirmado();
    ImageConfirmada->setVisible(confirmada);
    ImageConfirmada->raise();
    // A confirmed return is read-only until it is unconfirmed.
    for (ds::DataSource *fuente : {&dsModelo349, &dsOpeIntracomunitarias349, &dsRectificacionesAnteriores349})
        fuente->setAutoEdit(!confirmada);
    for (TqvDBGrid *g : {qvDBGridResumen, qvDBGridRectificaciones})
        g->setEditTriggers(confirmada ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed);
    for (TqvDBEdit *casilla : CasillasSoporte)
        casilla->setReadOnly(confirmada);
}

void TFormMantenimientoModelo349::CasillaSoporteExit(int Casilla)
{
    TqvIBDataSet &t = m_datos.tModelo349;
    // Only while the return is being edited or inserted; otherwise the field cannot be written.
    if (t.state() != ds::DataSetState::Edit && t.state() != ds::DataSetState::Insert)
        return;
    const QString texto = CasillasSoporte[Casilla]->text();
    // Leaving a box without changing it keeps the support type as it was.
    if (texto == ValorAnterior)
        return;
    // ReglaSoporte349 decides, from the box left and its new text, both the stored support type
    // and the texts of all three boxes, which are then rewritten to match it.
    const Soporte349 regla = ReglaSoporte349(CasillaSoporte349(Casilla), texto);
    t.fieldByName(QStringLiteral("TIPO_SOPORTE_349")).setAsString(regla.TipoSoporte);
    for (int i = 0; i < 3; ++i)
        CasillasSoporte[i]->setText(regla.Casillas[i]);
}

void TFormMantenimientoModelo349::PageControlModelo349Change()
{
    // The delete-line button shows only on the two line tabs.
    qvBoton5->setVisible(PageControlModelo349->currentWidget() != TabSheetDeclaracion);
    // A line left half typed on the tab left is stored (or its error shown).
    ui::guardEvent([this] {
        // Both line datasets are checked, whichever tab was left.
        for (TqvIBDataSet *lineas : {&m_datos.tOpeIntracomunitarias349, &m_datos.tRectificacionesAnteriores349})
            dejarLinea(*lineas);
    });
}

void TFormMantenimientoModelo349::CargarDatos()
{
    // The return shown, and the lines being typed, are stored before the
    // new one takes its place; a refusal keeps them on screen.
    if (!DejarRegistro(qvBotonNuevaLiquidacion))
        return;
    for (TqvDBEdit *casilla : CasillasSoporte)
        casilla->setText(QString());
    // The loading tells its own refusals of a period (one for a new return).
    QuitarAvisosConflicto349(m_datos);
    const auto avisos = qScopeGuard([this] { instalarAvisosConflicto(); });
    CargaModelo349 carga(m_datos);
    // Left or failed, nothing is stored and the window shows the stored
    // returns again.
    const bool cargada = carga.NuevaLiquidacion(Ejercicio_0.toInt(), [this](const QString &Etiqueta) {
        LabelPeriodo->setText(Etiqueta);
        CasillasSoporte[0]->setText(QStringLiteral("X"));
        return ElegirFechaModelo349(m_datos);
    });
    // Runs whether or not the load succeeded, so the window shows whatever return is now current.
    qvDBEditIDFichaChange();
    if (cargada)
        LabelPeriodo->setText(m_datos.PeriodoNumero + m_datos.PeriodoTipo);
}

void TFormMantenimientoModelo349::qvBoton5Click()
{
    const QWidget *pestana = PageControlModelo349->currentWidget();
    if (pestana == TabSheetDeclaracion)
        return;
    // A line of a return another user deleted went with it, also while the
    // question was open.
    const auto borrada = [this] {
        if (m_datos.Modelo349Guardado())
            return false;
        LeerDeclaraciones();
        Aviso(TextoDeclaracionBorrada349());
        return true;
    };
    if (borrada())
        return;
    // The question names the line it deletes.
    const ds::DataSet &linea = pestana == TabSheetOperaciones
                                   ? static_cast<const ds::DataSet &>(m_datos.tOpeIntracomunitarias349)
                                   : m_datos.tRectificacionesAnteriores349;
    // Nothing to delete on an empty list.
    if (linea.isEmpty())
        return;
    const auto texto = [&linea](const char *Campo) {
        return linea.fieldByName(QString::fromLatin1(Campo)).displayText().trimmed();
    };
    // Names the line by its tax id, name, key and base: the plain base for operators, the
    // rectified base for rectifications.
    const QString nombre = QStringLiteral("%1 %2, clave %3, base %4")
                               .arg(texto("NIF_OPE_INTRACOMUNITARTIO_349"), texto("NOMBRE_RAZONSOC_OPE_INTRA_349"),
                                    texto("CLAVE_OPERACION_349"),
                                    texto(pestana == TabSheetOperaciones ? "BASE_IMPONIBLE_349"
                                                                          : "RECT_BASEIMPONIBLE_RECTIFIC_349"));
    if (!AvisoNew(QStringLiteral("Aviso"), QStringLiteral("¿ Desea Borrar la Línea Seleccionada ?\n\n") + nombre, false)
        || borrada())
        return;
    // The recount follows the delete. This method returns early on the sheet, so the tab check
    // inside CalcularTotales always passes here.
    if (pestana == TabSheetOperaciones) {
        m_datos.tOpeIntracomunitarias349.remove();
        CalcularTotales(QStringLiteral("1"));
    } else {
        m_datos.tRectificacionesAnteriores349.remove();
        CalcularTotales(QStringLiteral("2"));
    }
}

void TFormMantenimientoModelo349::LeerDeclaraciones()
{
    TqvIBDataSet &t = m_datos.tModelo349;
    // Copied before the datasets are cancelled, closed and reopened, because those steps send
    // notices to the links, and the links can refresh the window.
    const QVariant id = m_idMostrado;
    // What was typed in a return that is gone cannot be stored.
    for (TqvIBDataSet *d : {&m_datos.tOpeIntracomunitarias349, &m_datos.tRectificacionesAnteriores349, &t})
        if (d->active())
            d->cancel();
    t.close();
    t.open();
    // Returns to the return that was shown, or to the last one when there was none or it was
    // deleted.
    if (!id.isValid() || !t.locate(QStringLiteral("IDMODELO_349"), id))
        t.last();
    qvDBEditIDFichaChange();
}

void TFormMantenimientoModelo349::CalcularTotales(const QString &Tipo)
{
    // Nothing is recounted while the sheet is shown.
    if (PageControlModelo349->currentWidget() == TabSheetDeclaracion)
        return;
    // "1" means operators; any other code means rectifications.
    recontar(Tipo != QLatin1String("1"));
}

void TFormMantenimientoModelo349::recontar(bool Rectificaciones)
{
    // Counts the stored lines of one kind and writes their number and total to the header, keeping
    // both in Numero_Operaciones and Importe_Personas as well.
    CargaModelo349 carga(m_datos);
    const CargaModelo349::Totales totales = carga.ContarLineas(Rectificaciones);
    Numero_Operaciones = totales.Numero;
    Importe_Personas = totales.Importe;
    carga.GuardarTotales(Rectificaciones, totales);
}

TqvIBDataSet &TFormMantenimientoModelo349::lineasDe(const TqvDBGrid *Grid) const
{
    // Any grid other than the operators' grid maps to the rectification lines.
    return Grid == qvDBGridResumen ? m_datos.tOpeIntracomunitarias349 : m_datos.tRectificacionesAnteriores349;
}

void TFormMantenimientoModelo349::InsertarLinea(TqvDBGrid *Grid, bool AlFinal)
{
    TqvIBDataSet &t = m_datos.tModelo349;
    // A line needs a current return.
    if (!t.active() || t.isEmpty())
        return;
    // The line takes the key of a stored return.
    if (t.state() == ds::DataSetState::Edit || t.state() == ds::DataSetState::Insert)
        t.post();
    TqvIBDataSet &lineas = lineasDe(Grid);
    // A line still being edited or inserted blocks a new one.
    if (lineas.state() != ds::DataSetState::Browse)
        return;
    // Set only for the duration of append or insert, so that EnlaceLineas follows this insert
    // alone. The guard clears it even when the call throws.
    m_lineaNueva = &lineas;
    const auto olvidar = qScopeGuard([this] { m_lineaNueva = nullptr; });
    // AlFinal adds the line after the last one; otherwise it goes in at the current row.
    if (AlFinal)
        lineas.append();
    else
        lineas.insert();
    Grid->setFocus();
    // The country first, then the id, the name and the key.
    Grid->setSelectedIndex(1);
}

void TFormMantenimientoModelo349::qvBotonConfirmarDeclaracionClick()
{
    // What was typed on the sheet and in the lines is stored first: leaving
    // the dialog without confirming cancels only the dialog's own edit.
    if (m_datos.tModelo349.state() == ds::DataSetState::Edit || m_datos.tModelo349.state() == ds::DataSetState::Insert)
        m_datos.tModelo349.post();
    // A line refused here throws, and the confirmation goes no further.
    for (TqvIBDataSet *lineas : {&m_datos.tOpeIntracomunitarias349, &m_datos.tRectificacionesAnteriores349})
        dejarLinea(*lineas);
    const bool confirmada = m_datos.Modelo349Confirmado();
    const ds::DataSet &empresa = *m_datos.EmpresaModelo349();
    // Unconfirming is guarded: when the company's CLAVESN_EMP is 1, a confirmed return asks for
    // the supervisor's key. An empty answer cancels quietly, and a wrong one is refused.
    if (confirmada && empresa.fieldByName(QStringLiteral("CLAVESN_EMP")).asInteger() == 1) {
        // The key is compared and forgotten: it is never shown or logged.
        const QString clave = Entrada_Datos(QStringLiteral("Acceso Restringido al Supervisor"),
                                            QStringLiteral("Introduzca la clave de acceso:"), QString());
        if (clave.isEmpty())
            return;
        if (clave != empresa.fieldByName(QStringLiteral("CLAVEACCESO_EMP")).asString()) {
            Aviso(QStringLiteral("Aviso"), QStringLiteral("\n\nLA CLAVE INTRODUCIDA ES INCORRECTA.\n\n"
                                                          "¡¡ PERMISO DENEGADO !!\n\n"
                                                          "PONERSE EN CONTACTO CON EL SUPERVISOR DEL PROGRAMA."));
            return;
        }
    }
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormConfirmarModelo349");
    request.caption = QStringLiteral(" Confirmar Modelo");
    // The dialog enables Accept only for a return that is not confirmed, and Unconfirm only for
    // one that is.
    request.run = [this, confirmada] {
        TFormConfirmarModelo349 dialogo(m_datos, this);
        dialogo.Modelo = 349;
        dialogo.BitBtnAceptar->setEnabled(!confirmada);
        dialogo.BitBtnDesconfirmar->setEnabled(confirmada);
        return dialogo.exec();
    };
    // An accepted dialog on a return that was not confirmed stores the state "C". The mark is
    // redrawn in every case, since unconfirming changes the stored state as well.
    if (ui::showDialog(request) == QDialog::Accepted && !confirmada)
        TFormConfirmarModelo349::GuardarEstado(m_datos, QStringLiteral("C"));
    MostrarConfirmada();
}

void TFormMantenimientoModelo349::qvBotonImpresionOficialClick()
{
    // What is filed is what is stored: the return is left first, and the
    // export reads it again.
    if (!DejarRegistro(qvBotonImpresionOficial))
        return;
    // ExportacionModelo349 runs the filing export for the stored return, with this window as
    // parent.
    ExportacionModelo349(m_datos, this);
}

void TFormMantenimientoModelo349::ExportarLineas(ds::DataSource &Fuente)
{
    if (!m_datos.tModelo349.active() || m_datos.tModelo349.isEmpty())
        return;
    if (!DejarRegistro())
        return;
    // The line the user is on stays current once the lines are read again
    // (its key is the first column).
    ds::DataSet *lineas = Fuente.dataSet();
    // The key is the first field of the lines, and it is empty when the dataset has no fields; the
    // current line's key is null when there is no line.
    const QString clave = lineas && lineas->fieldCount() > 0 ? lineas->fields().front()->fieldName() : QString();
    const QVariant actual = lineas && lineas->active() && !lineas->isEmpty() && !clave.isEmpty()
                                ? lineas->fieldByName(clave).value()
                                : QVariant();
    // ReleerModelo349 false means the return is gone, and the user is told that nothing was
    // generated.
    if (!m_datos.ReleerModelo349()) {
        Aviso(QStringLiteral("Aviso"), TextoDeclaracionBorradaSinGenerar349());
        return;
    }
    if (actual.isValid())
        lineas->locate(clave, actual);
    Exportar_a_Excell(&Fuente);
}

void TFormMantenimientoModelo349::wwDBNavegadorImprimirClick()
{
    if (!m_datos.tModelo349.active() || m_datos.tModelo349.isEmpty())
        return;
    // The draft shows the stored return: left first, then read again.
    if (!DejarRegistro())
        return;
    if (!m_datos.ReleerModelo349()) {
        Aviso(QStringLiteral("Aviso"), TextoDeclaracionBorradaSinGenerar349());
        return;
    }
    // Printing needs the full TDatos module and the reports module; without either, the user is
    // told and nothing is printed.
    auto *datos = dynamic_cast<TDatos *>(&m_datos);
    if (!datos || !DatosInformes) {
        Aviso(QStringLiteral("Aviso"), QStringLiteral("La impresión de formularios no está disponible."));
        return;
    }
    ImprimirBorrador349(*datos, *DatosInformes, this);
}

void TFormMantenimientoModelo349::OrdenarLineas(TqvDBGrid *Grid, int Columna)
{
    TqvIBDataSet &lineas =
        Grid == qvDBGridResumen ? m_datos.tOpeIntracomunitarias349 : m_datos.tRectificacionesAnteriores349;
    // The clicked column's field is the first tab-separated part of its column entry.
    const QString campo = Grid->Selected().value(Columna).section(QLatin1Char('\t'), 0, 0);
    // Only a column of the lines' own table, and only while no line is
    // being edited.
    if (campo.isEmpty() || !lineas.findField(campo) || lineas.state() != ds::DataSetState::Browse)
        return;
    QString &orden = Grid == qvDBGridResumen ? m_ordenOperadores : m_ordenRectificaciones;
    // Clicking the same column again toggles the order; another column starts ascending. For
    // example, two clicks on NIF give "NIF_OPE_INTRACOMUNITARTIO_349 ASC" and then "... DESC".
    // Each grid keeps its own order across returns.
    orden = orden == campo + QStringLiteral(" ASC") ? campo + QStringLiteral(" DESC") : campo + QStringLiteral(" ASC");
    const QString clave = lineas.fields().first()->fieldName();
    const QVariant actual = lineas.isEmpty() ? QVariant() : lineas.fieldByName(clave).value();
    QStringList sql = lineas.sql();
    // The last line of the query is replaced by the ORDER BY clause.
    sql.last() = QStringLiteral("ORDER BY %1;").arg(orden);
    // Controls stay disabled while the lines reopen, and the current line is found again by its
    // key.
    ds::withControlsDisabled(&lineas, [&] {
        lineas.setSql(sql);
        m_datos.AbrirLineasModelo349();
        if (actual.isValid())
            lineas.locate(clave, actual);
    });
}

void TFormMantenimientoModelo349::qvBotonVerExcluidosClick(bool Excluidas)
{
    if (!m_datos.tModelo349.active() || m_datos.tModelo349.isEmpty())
        return;
    // Opens the invoice list of the current return: excluded invoices when Excluidas is true,
    // included ones otherwise.
    VerFacturasLibroIva(m_datos, Excluidas, this);
}

void TFormMantenimientoModelo349::qvBotonDocLegalClick()
{
    // The maker's web server is an installation setting.
    const QString servidor =
        LeerClaveRegistroWindows(ClaveRegistroPrograma, QStringLiteral("ServidorDocumentacion")).toString().trimmed();
    if (servidor.isEmpty()) {
        Aviso(QStringLiteral("Aviso"), QStringLiteral("No está configurada la dirección del servidor de documentos "
                                                      "(valor \"ServidorDocumentacion\")."));
        return;
    }
    // The base ends in "/DESCARGAS/", so resolving the file name against it puts the file inside
    // that folder.
    QUrl url(servidor + QStringLiteral("/DESCARGAS/"));
    url = url.resolved(QUrl(QStringLiteral(
        "Modelo 349 de Declaración Recapitulativa de Operaciones Intracomunitarias.pdf")));
    // Only a valid http or https URL is opened, and any failure gives one message.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        !desktop::openUrl(url))
        Aviso(QStringLiteral("Aviso"), QStringLiteral("No es posible abrir el documento legal del Modelo 349."));
}

void TFormMantenimientoModelo349::CerrarFormulario()
{
    TDatosModelo349 &datos = m_datos;
    // The base's close step returns false when closing is stopped, and then nothing is closed.
    if (!wwDBNavegadorCerrarFormularioClick())
        return;
    // Clears the invoice list's default column order and column settings.
    TFormFacturasLibroIva::OrdenColumnasDefecto.clear();
    TFormFacturasLibroIva::StringColumnasDefecto.clear();
    // The program ends whatever closing a dataset meets (a lost connection
    // makes each one fail); the first failure is told afterwards.
    std::exception_ptr fallo;
    // Every dataset is closed even after one fails; only the first failure is kept.
    for (TqvIBDataSet *t : {&datos.tModelo349, &datos.tOpeIntracomunitarias349, &datos.tRectificacionesAnteriores349}) {
        try {
            t->close();
        } catch (...) {
            if (!fallo)
                fallo = std::current_exception();
        }
    }
    datos.TipoDeclaracion.clear();
    if (FormPrincipal)
        FormPrincipal->close();
    // Raised only after the main window's close has been asked for, so the error is reported
    // without keeping the program open.
    if (fallo)
        std::rethrow_exception(fallo);
}
