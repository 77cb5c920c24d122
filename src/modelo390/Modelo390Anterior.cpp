/*
 * Builds the shared window for the older-layout returns and runs it. The window is a title band, a
 * button bar and eight tabbed pages. Its bound edits read and write one record of the year's XML
 * file through m_fuente. Unbound boxes live in m_libres by key, and yes/no boxes are routed by the
 * event filter to marcaClick. The call order matters: abrirActividades sets NIF_Empresa from the
 * company, abrirRegistro then loads the file or its template into m_registro, and every path-based
 * method depends on that tax id. Confirmation goes through confirmarSobreLeida, which reserves the
 * company's returns in a Firebird transaction and writes only when the disk still matches m_leida.
 */
#include "modelo390/Modelo390Anterior.h"

#include "app/AvisosImporte.h"
#include "app/DialogoAviso.h"
#include "app/Mayusculas.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/Telefonos.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvFiltroTecleo.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/ConfirmacionModelo390.h"
#include "modelo390/PaginaCasillas.h"
#include "modelo390/PaginasModelo390.h"
#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DeclaracionModelo390_2012.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "modelo390/engine/ReglasClaseCasilla.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/KeptFile.h"
#include "platform/system/PlaceError.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/EventGuard.h"
#include "platform/xmldataset/XmlRecordError.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab 1 is the layout's own page, tabs 5 and 8 get the disabled page and are hidden, and tabs 2 to
// 4, 6 and 7 get the catalogue's boxes.
constexpr int PaginasFormulario = 8;

} // namespace

// The editing model is given a callback into this window's ACompensar, so it asks for that amount
// whenever it needs it instead of holding a copy.
TFormModelo390Anterior::TFormModelo390Anterior(TDatosModelo390 &Datos, const DisenoModelo390 &Diseno,
                                               const ReglasModelo390Anterior &Reglas,
                                               const xmlds::XmlRecordLayout &Registro, QWidget *parent)
    : TFormVentanaModelo390(parent)
    , m_datos(Datos)
    , m_diseno(Diseno)
    , m_reglas(Reglas)
    , m_edicion(std::make_unique<EdicionModelo390Anterior>(Reglas, Decimales, [this] { return ACompensar(); }))
    , m_registro(Registro)
{
    // Every edit that editCampo creates uses m_fuente, so pointing it at the record here binds all
    // of them to this single record.
    m_fuente.setDataSet(&m_registro);
}

TFormModelo390Anterior::~TFormModelo390Anterior()
{
    // Runs before the members, among them m_registro and m_fuente, are destroyed.
    cerrarSiMostrada();
}

// The builders it calls are virtual, so this must run from the layout's window once that window is
// constructed. Called from the base constructor, the pure virtual builders would not reach the
// layout.
void TFormModelo390Anterior::construir(const QString &Titulo, int Ancho, int Alto)
{
    resize(Ancho, Alto);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setWindowTitle(Titulo);

    auto *principal = new QVBoxLayout(this);
    // The grey band, its title in white bold with a shadow.
    auto *banda = new QWidget(this);
    // The object name is the style sheet's selector, so the grey background applies to the band
    // alone and not to the label inside it.
    banda->setObjectName(QStringLiteral("PanelTitulo"));
    // A plain QWidget paints a style sheet background only with this attribute set.
    banda->setAttribute(Qt::WA_StyledBackground);
    banda->setStyleSheet(QStringLiteral("#PanelTitulo { background:#808080; }"));
    auto *lineaTitulo = new QHBoxLayout(banda);
    lineaTitulo->setContentsMargins(6, 6, 6, 6);
    auto *titulo = new QLabel(QStringLiteral("Mantenimiento Modelo 390 según B.O.E. (2009)"), banda);
    titulo->setObjectName(QStringLiteral("LabelTitulo"));
    titulo->setStyleSheet(QStringLiteral("background:transparent; color:white; font-weight:bold; font-size:14pt;"));
    auto *sombra = new QGraphicsDropShadowEffect(titulo);
    sombra->setColor(Qt::black);
    sombra->setOffset(2, 2);
    // A zero blur radius with a 2-pixel offset gives a hard black copy of the title behind it.
    sombra->setBlurRadius(0);
    titulo->setGraphicsEffect(sombra);
    lineaTitulo->addWidget(titulo);
    principal->addWidget(banda);

    // The bar must exist before construirBotones runs, because boton() and separarBotones() add to
    // it.
    m_botones = new QHBoxLayout;
    principal->addLayout(m_botones);
    construirBotones();

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; min-height: 25px; }"));
    auto *marcaModelo = new QLabel(QStringLiteral("Modelo 390"), m_pageControl);
    marcaModelo->setStyleSheet(QStringLiteral("background:#000080; color:white; font-weight:bold; padding:3px;"));
    m_pageControl->setCornerWidget(marcaModelo);
    // A stretch factor of 1 gives the pages all the height the band and the bar leave.
    principal->addWidget(m_pageControl, 1);
    for (int p = 1; p <= PaginasFormulario; ++p) {
        // For example, p = 5 gives construirPaginaDesactivada(5), and its tab, at index 4, is then
        // hidden by OcultarPagina.
        QWidget *contenido = p == 1             ? construirPagina1()
                             : p == 5 || p == 8 ? construirPaginaDesactivada(p)
                                                : construirPaginaCasillas(p);
        // Each page is wrapped by PaginaDesplazable before it becomes a tab. The names TabSheet1
        // to TabSheet8 let controls be found by name, and the "&" in the caption gives each tab an
        // Alt+digit shortcut.
        QWidget *tab = PaginaDesplazable(contenido);
        tab->setObjectName(QStringLiteral("TabSheet%1").arg(p));
        m_pageControl->addTab(tab, QStringLiteral("Página &%1").arg(p));
        if (p == 5 || p == 8)
            OcultarPagina(m_pageControl, p - 1);
    }
    // A box of page 1 its year's file has no place for is built closed, as
    // the boxes of the other pages are.
    for (TqvDBEdit *e : m_pageControl->widget(0)->findChildren<TqvDBEdit *>()) {
        // An edit with no field, or whose field is no box of the catalogue, keeps the open look
        // editCampo gave it.
        const Casilla *c = e->DataField().isEmpty() ? nullptr : m_diseno.catalogo.buscarColumna(e->DataField());
        if (c && !c->tieneSitio(FicheroXml))
            PintarDisponible(e, false);
    }
    // Both walk the whole window with findChildren, so they must follow the building of every
    // page. An edit created later gets neither the length limit nor the typing filter.
    limitarTextos();
    filtrarTecleo();
}

// A bound edit gets its class from its field's box in the catalogue. An unbound one is found by a
// reverse search of m_libres. Anything else is SinDeclarar.
ClaseCasilla TFormModelo390Anterior::ClaseDeEdit(const QLineEdit *Edit) const
{
    if (const auto *enlazado = qobject_cast<const TqvDBEdit *>(Edit)) {
        const Casilla *c = m_diseno.catalogo.buscarColumna(enlazado->DataField());
        return c ? c->clase : ClaseCasilla::SinDeclarar;
    }
    // QHash::key does a linear search and returns an empty key when the edit is not registered.
    // The const_cast is needed only because the hash stores non-const pointers.
    const QString clave = m_libres.key(const_cast<QLineEdit *>(Edit));
    return clave.isEmpty() ? ClaseCasilla::SinDeclarar : claseLibre(clave);
}

// The name is chosen by fallbacks in this order: the catalogue's box number, a pro-rata row's
// number, a pro-rata activity, and finally the caption, with its row added when needed.
QString TFormModelo390Anterior::NombreDeEdit(const QLineEdit *Edit) const
{
    // A box of the form by its number; another by its caption.
    if (const auto *enlazado = qobject_cast<const TqvDBEdit *>(Edit); enlazado && !enlazado->DataField().isEmpty()) {
        const Casilla *c = m_diseno.catalogo.buscarColumna(enlazado->DataField());
        // A box whose number is the same as its field name falls through and is named by its
        // caption instead.
        if (c && c->clave.casilla != enlazado->DataField())
            return NombreCasilla(c->clave.pagina, c->clave.casilla);
    }
    // A pro-rata row's box by its number.
    const ClaveCasilla prorrata = CasillaProrrataModelo390_2012(Edit->objectName());
    // A page other than 0 means the object name was recognised as a pro-rata row's box.
    if (prorrata.pagina != 0)
        return NombreCasilla(prorrata.pagina, prorrata.casilla);
    int pagina = 0;
    // The page is the index of the tab that contains the edit plus one, and stays 0 when no tab
    // contains it.
    for (int i = 0; pagina == 0 && i < m_pageControl->count(); ++i)
        if (m_pageControl->widget(i)->isAncestorOf(Edit))
            pagina = i + 1;
    // A pro-rata row's activity as the current layout names it.
    static const QRegularExpression actividad(QStringLiteral("^Pro_Actividad_([0-9]+)$"));
    const QString clave = m_libres.key(const_cast<QLineEdit *>(Edit));
    // For example, the key "Pro_Actividad_3" is named "Actividad de la prorrata 3" on its page.
    if (const QRegularExpressionMatch m = actividad.match(clave); m.hasMatch())
        return NombreCasilla(pagina, QStringLiteral("\"Actividad de la prorrata %1\"").arg(m.captured(1)));
    // A box kept apart in a row of like boxes names its row, which its
    // caption alone may not.
    static const QRegularExpression numeroFila(QStringLiteral("_([0-9]+)$"));
    // For example, the key "Importe_2" with a caption that names no row gives the caption followed
    // by " de la fila 2".
    const QRegularExpressionMatch fila = numeroFila.match(clave);
    QString rotulo = RotuloDeEdit(Edit);
    if (rotulo.isEmpty())
        rotulo = Edit->objectName();
    if (fila.hasMatch() && !rotulo.contains(QLatin1String(" de la fila ")))
        rotulo += QStringLiteral(" de la fila %1").arg(fila.captured(1));
    return NombreCasilla(pagina, rotulo);
}

void TFormModelo390Anterior::filtrarTecleo()
{
    // The kind is looked up as the text comes: a box bound anew (the
    // taxpayer's by company type) takes its new field's.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // Amounts are typed as they show, with their thousands points.
        if (auto *db = qobject_cast<TqvDBEdit *>(e)) {
            // The thousands points are set once, from the class at install time. The two filter
            // lambdas below ask ClaseDeEdit again on each keystroke.
            const ClaseCasilla clase = ClaseDeEdit(e);
            db->setPuntoDeMiles(clase == ClaseCasilla::Importe || clase == ClaseCasilla::Porcentaje);
        }
        // The second callback tells the filter, key by key, whether the box takes whole numbers
        // only.
        TqvFiltroTecleo::Instalar(
            e, [this, e](const QString &Insertado) { return TecleoAdmitido(ClaseDeEdit(e), NombreDeEdit(e), Insertado); },
            [this, e] { return ClaseDeEdit(e) == ClaseCasilla::Entero; });
    }
}

// Each button is 30 pixels high with the width the caller gives, and is placed in the order of the
// calls.
TqvBoton *TFormModelo390Anterior::boton(const char *Nombre, const QString &Texto, int Ancho)
{
    auto *b = new TqvBoton(this);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setCaption(Texto);
    b->setStyle(TqvBotonStyle::bsModern);
    b->setFixedSize(Ancho, 30);
    m_botones->addWidget(b);
    return b;
}

void TFormModelo390Anterior::separarBotones()
{
    // The stretch pushes every button added after it to the right end of the bar.
    m_botones->addStretch(1);
}

// The edit starts painted as available. Callers such as tiraIdentificacion repaint it closed
// afterwards.
TqvDBEdit *TFormModelo390Anterior::editCampo(QWidget *Padre, const QString &Nombre, const QString &Campo, int Ancho)
{
    auto *e = new TqvDBEdit(Padre);
    e->setObjectName(Nombre);
    e->setDataSource(&m_fuente);
    e->setDataField(Campo);
    e->setFixedWidth(Ancho);
    PintarDisponible(e, true);
    return e;
}

// The edit is not bound to the record. Registering a second edit under an existing key replaces
// the first one in m_libres.
QLineEdit *TFormModelo390Anterior::editLibre(QWidget *Padre, const QString &Clave, int Ancho)
{
    auto *e = new QLineEdit(Padre);
    e->setFixedWidth(Ancho);
    PintarDisponible(e, true);
    m_libres.insert(Clave, e);
    // What is typed in a box kept beside the record is filed by the
    // confirmation as a bound box's is: the return is being edited.
    connect(e, &QLineEdit::textEdited, this, [this] {
        // Typing into an unbound box starts an edit of the record only when a record has been
        // loaded.
        if (!m_registro.isEmpty())
            ui::guardEvent([this] { editarRegistro(); });
    });
    return e;
}

void TFormModelo390Anterior::registrarMarca(QLineEdit *Edit, const QString &Clave, bool Escribible)
{
    // The object name comes from NombresMarcas and is empty for a key it lacks. The window itself
    // filters the box's keys and clicks.
    Edit->setObjectName(NombresMarcas().value(Clave));
    Edit->setAlignment(Qt::AlignCenter);
    Edit->installEventFilter(this);
    m_clicks.insert(Edit, Clave);
    if (!Escribible) {
        // With no context menu, a fixed box also loses the menu's paste and delete.
        Edit->setContextMenuPolicy(Qt::NoContextMenu);
        m_marcasFijas.insert(Edit);
    }
}

bool TFormModelo390Anterior::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // The amount keys of page 6 are checked first, so the box can take them before the
        // fixed-box rule applies.
        if (teclaImporte(watched, tecla))
            return true;
        // A box that only a click changes: typing, deleting or pasting
        // would slip a text past the click's rules.
        if (m_marcasFijas.contains(watched) && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab &&
            tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter && tecla->key() != Qt::Key_Up &&
            tecla->key() != Qt::Key_Down)
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto it = m_clicks.constFind(watched);
        if (it != m_clicks.constEnd()) {
            const QString clave = it.value();
            // marcaClick runs under ui::guardEvent before the edit itself sees the press.
            ui::guardEvent([this, clave] { marcaClick(clave); });
            // On a fixed box the press is consumed, so no cursor is placed in it. A writable box
            // also gets the press.
            return m_marcasFijas.contains(watched) ? true : QDialog::eventFilter(watched, event);
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget *TFormModelo390Anterior::tiraIdentificacion(int Pagina)
{
    auto *marco = new QWidget;
    auto *fila = new QHBoxLayout(marco);
    fila->setContentsMargins(0, 0, 0, 6);
    fila->addWidget(new QLabel(QStringLiteral("NIF"), marco));
    // Both edits start with no field: tipoEmpresa binds them later by company type. They are
    // painted closed because the strip only shows the taxpayer.
    TqvDBEdit *nif = editCampo(marco, QStringLiteral("qvDBEdit_Nif_%1").arg(Pagina), QString(), 110);
    PintarDisponible(nif, false);
    fila->addWidget(nif);
    fila->addSpacing(12);
    fila->addWidget(new QLabel(QStringLiteral("Apellidos y Nombre o Razón social"), marco));
    TqvDBEdit *nombre = editCampo(marco, QStringLiteral("qvDBEdit_RazonSocial_%1").arg(Pagina), QString(), 420);
    PintarDisponible(nombre, false);
    fila->addWidget(nombre);
    fila->addStretch(1);
    // The lists let tipoEmpresa rebind every page's strip at once.
    m_nifs << nif;
    m_nombres << nombre;
    return marco;
}

QWidget *TFormModelo390Anterior::construirPaginaCasillas(int Pagina)
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(tiraIdentificacion(Pagina));
    auto *casillas = new QWidget(contenido);
    const QHash<QString, TqvDBEdit *> edits =
        ConstruirPaginaCasillas(casillas, m_diseno.catalogo, Pagina, m_diseno.rotulos, &m_fuente, FicheroXml);
    // Each box of the catalogue is matched to an edit of this page by its column, and boxes built
    // on other pages give no edit here.
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        TqvDBEdit *e = edits.value(c.columna);
        if (!e)
            continue;
        // The form's boxes: bold maroon Tahoma.
        e->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        PintarEnRojo(e, false);
        // A box is shown as open or closed according to whether the year's file has a place for
        // it.
        PintarDisponible(e, c.abierta(FicheroXml));
        conectarCasilla(e, c);
    }
    // Box 84 is printed twice: the territories' sum of results too.
    if (TqvDBEdit *suma = edits.value(QStringLiteral("Administraciones_SumResultados")); suma && suma->Etiqueta1())
        suma->Etiqueta1()->setText(QStringLiteral("84"));
    columna->addWidget(casillas, 1);
    // Only page 7 carries the pro-rata rows, below its boxes.
    if (Pagina == 7)
        columna->addWidget(construirProrratas());
    return contenido;
}

QWidget *TFormModelo390Anterior::construirPaginaDesactivada(int Pagina)
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(tiraIdentificacion(Pagina));
    // The page has only the strip and a red notice. construir hides its tab.
    QLabel *aviso = AvisoPaginaDesactivada(contenido);
    aviso->setStyleSheet(QStringLiteral("color:red;"));
    columna->addWidget(aviso, 1);
    return contenido;
}

void TFormModelo390Anterior::FormClose()
{
    // A return not confirmed is not kept: its typing is given up on purpose,
    // the boxes told only that the record closed (the window may be going).
    ds::withControlsDisabled(&m_registro, [this] {
        if (m_registro.active())
            m_registro.cancel();
        m_registro.close();
    });
    // abrirActividades reopens the query, so the pickers are refilled from its current rows.
    m_datos.qActividades.close();
}

ds::DataSet *TFormModelo390Anterior::empresas() const
{
    // The result is null when there is no company dataset or it is not open, and callers treat
    // null as having no company.
    ds::DataSet *e = m_datos.EmpresaModelo390();
    return e && e->active() ? e : nullptr;
}

void TFormModelo390Anterior::abrirActividades()
{
    m_pageControl->setCurrentIndex(0);
    ds::DataSet *empresa = empresas();
    // With no company, NIF_Empresa is empty.
    NIF_Empresa = empresa ? empresa->fieldByName(QStringLiteral("DNI_EMP")).asString() : QString();

    TqvIBQuery &actividades = m_datos.qActividades;
    actividades.close();
    actividades.open();
    QStringList nombres;
    for (actividades.first(); !actividades.eof(); actividades.next())
        nombres << MayusculasAZ(actividades.fieldByName(QStringLiteral("ACTIVIDAD_ACT")).asString());
    // Picker item i stands for query row i + 1, which is the mapping actividadElegida relies on.
    // Index -1 leaves each picker with nothing chosen.
    for (QComboBox *lista : m_actividades) {
        lista->clear();
        lista->addItems(nombres);
        lista->setCurrentIndex(-1);
    }
    // The cursor is left on the first row.
    actividades.first();
}

bool TFormModelo390Anterior::abrirRegistro()
{
    // What is stored is read before the window shows it: a return another
    // user stores in between is then one this window has not read.
    m_leida = declaracionEnDisco();
    xmlds::OpenedXmlRecord abierta;
    try {
        abierta = xmlds::openXmlRecordFile(m_registro.layout(), RutaDeclaracionModelo390(NIF_Empresa, Ejercicio_0),
                                           RutaPlantillaModelo390(Ejercicio_0));
    } catch (const xmlds::XmlRecordError &e) {
        // The file stays as it was; the window opens on a return of its own,
        // which is not confirmed over a stored one it could not read.
        if (QFile::exists(RutaDeclaracionModelo390(NIF_Empresa, Ejercicio_0)))
            avisarLecturaFallida(QString::fromUtf8(e.what()));
        else
            Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        // The record is reset to nothing taken from the template, so the function returns false
        // and the record is not put into editing.
        abierta = {std::nullopt, true};
    } catch (const PlaceError &e) {
        Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        abierta = {std::nullopt, true};
    }
    m_registro.loadRecord(abierta.record);
    // With no file, the one made from our template is the one read (the
    // file alone: the additional data were read above).
    if (abierta.fromTemplate && !m_leida.Documento && TFormModelo390Anterior::declaracionEnDisco().Documento)
        m_leida.Documento = BytesFicheroXml(RutaPlantillaModelo390(Ejercicio_0));
    if (abierta.fromTemplate || !abierta.record)
        return false;
    // Only a record actually read from a stored file is put into editing here.
    m_registro.edit();
    // The single blank that returns made before kept in an empty text: the
    // user types into an empty box.
    for (const QString &campo : CamposBlancoModelo390Anterior()) {
        ds::Field &f = m_registro.fieldByName(campo);
        // A field that holds only spaces is made null, while a field that is already null stays
        // null.
        if (!f.isNull() && f.asString().trimmed().isEmpty())
            f.clear();
    }
    // A phone kept with its separators shows, and is filed, as its digits.
    for (const char *campo : {"Telefono1", "Telefono2"}) {
        ds::Field &f = m_registro.fieldByName(QString::fromLatin1(campo));
        // The field is rewritten only when DigitosTexto gives a different text, so a field that
        // already holds only digits is left untouched.
        if (!f.isNull() && DigitosTexto(f.asString()) != f.asString())
            f.setAsString(DigitosTexto(f.asString()));
    }
    return true;
}

// The base gives no additional data. A PlaceError leaves both parts empty, and any other exception
// goes on to the caller.
TFormModelo390Anterior::DeclaracionEnDisco TFormModelo390Anterior::declaracionEnDisco() const
{
    try {
        return {BytesFicheroXml(RutaDeclaracionModelo390(NIF_Empresa, Ejercicio_0)), std::nullopt};
    } catch (const PlaceError &) {
        // A tax id that names no file: there is nothing stored to compare.
        return {};
    }
}

std::optional<DestinosFicheroXml> TFormModelo390Anterior::destinosConfirmacion() const
{
    try {
        return DestinosXmlModelo390(NIF_Empresa, Ejercicio_0);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool TFormModelo390Anterior::restosConfirmacion(const DestinosFicheroXml &Destinos)
{
    return ReplacementFile::hasLeftovers(Destinos.Principal) || ReplacementFile::hasLeftovers(Destinos.Copia);
}

void TFormModelo390Anterior::quitarRestosConfirmacion(const DestinosFicheroXml &Destinos)
{
    // The earlier files are listed before the removal, so that afterwards only those that actually
    // went are recorded.
    const QStringList anteriores = anterioresConfirmacion(Destinos);
    for (const QString &ruta : {Destinos.Principal, Destinos.Copia}) {
        ReplacementFile::removeLeftovers(ruta);
        KeptFile::removeLeftover(ruta);
    }
    for (const QString &ruta : anteriores) {
        // m_restosRetirados accumulates across calls and is not cleared here.
        if (!QFile::exists(ruta))
            m_restosRetirados << ruta;
    }
}

QStringList TFormModelo390Anterior::anterioresConfirmacion(const DestinosFicheroXml &Destinos)
{
    QStringList anteriores;
    for (const QString &ruta : {Destinos.Principal, Destinos.Copia}) {
        // Only a leftover path that is a regular file counts.
        if (QFileInfo(KeptFile::leftoverPath(ruta)).isFile())
            anteriores << KeptFile::leftoverPath(ruta);
    }
    return anteriores;
}

TFormModelo390Anterior::ConfirmacionSinTerminar TFormModelo390Anterior::copiaRevisada(CopiaXmlRevisada Estado)
{
    switch (Estado) {
    case CopiaXmlRevisada::Igual:
        break;
    case CopiaXmlRevisada::Repuesta:
        return ConfirmacionSinTerminar::CopiaRepuesta;
    case CopiaXmlRevisada::Retirada:
        return ConfirmacionSinTerminar::CopiaRetirada;
    case CopiaXmlRevisada::SinRetirar:
        return ConfirmacionSinTerminar::CopiaSinRetirar;
    }
    // Igual leaves the switch and reaches here as NadaGuardado.
    return ConfirmacionSinTerminar::NadaGuardado;
}

TFormModelo390Anterior::ConfirmacionSinTerminar
TFormModelo390Anterior::revisarReservada(const std::function<ConfirmacionSinTerminar()> &Revisar)
{
    try {
        fb::Transaction &transaccion = *m_datos.qConsultas.transaction();
        // The guard is never committed, so the reservation is released when the function leaves.
        fb::TransactionGuard guarda(transaccion, fb::TransactionGuard::Mode::Retaining);
        ReservarDeclaracionModelo390(*m_datos.qConsultas.database(), transaccion);
        return Revisar();
    } catch (const fb::Error &) {
        // Another program is confirming the return: the files are its own.
        return ConfirmacionSinTerminar::Ninguna;
    }
}

void TFormModelo390Anterior::avisarConfirmacionSinTerminar(ConfirmacionSinTerminar Estado)
{
    const std::optional<DestinosFicheroXml> destinos = destinosConfirmacion();
    // Without destinations the notice names no copy.
    const QString copia = destinos ? QDir::toNativeSeparators(destinos->Copia) : QString();
    // The button as the user reads it, without the blanks of its caption.
    const QString confirmar = qvBotonConfirmarDeclaracion->Caption().trimmed();
    QString texto;
    switch (Estado) {
    case ConfirmacionSinTerminar::Ninguna:
        texto = QStringLiteral("Un programa que terminó mientras grababa dejó ficheros que ya no se usan.");
        break;
    case ConfirmacionSinTerminar::NadaGuardado:
        texto = TextoConfirmacionSinGuardar(copia);
        break;
    case ConfirmacionSinTerminar::CopiaRepuesta:
        texto = QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó nada de ella: la "
                               "declaración guardada sigue como estaba, y el fichero para la Agencia Tributaria\r\n%1\r\n"
                               "no la contenía y se ha repuesto como estaba antes de esa confirmación.")
                    .arg(copia);
        break;
    case ConfirmacionSinTerminar::CopiaRetirada:
    case ConfirmacionSinTerminar::CopiaSinRetirar:
        texto = QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó nada de ella. El "
                               "fichero para la Agencia Tributaria\r\n%1\r\n%2 pulse \"%3\" para grabarlo de nuevo.")
                    .arg(copia,
                         Estado == ConfirmacionSinTerminar::CopiaRetirada
                             ? QStringLiteral("se ha retirado porque no contenía la declaración guardada:")
                             : QStringLiteral("no contiene la declaración guardada y no se ha podido retirar: no lo "
                                              "presente y"),
                         confirmar);
        break;
    case ConfirmacionSinTerminar::SinDatosAdicionales:
        texto = QStringLiteral("La última confirmación de esta declaración no terminó: se guardó su fichero pero no "
                               "sus datos adicionales (\"OtrosXML.ini\"), que siguen siendo los de la confirmación "
                               "anterior. El fichero para la Agencia Tributaria\r\n%1\r\nse ha retirado y los "
                               "totales se muestran sumados de nuevo con esos datos: revise la declaración y pulse "
                               "\"%2\" para guardarla entera.")
                    .arg(copia, confirmar);
        break;
    case ConfirmacionSinTerminar::GuardadaSinEntregar:
        texto = QStringLiteral("La última confirmación de esta declaración se guardó entera: su fichero, sus datos "
                               "adicionales (\"OtrosXML.ini\") y el fichero para la Agencia Tributaria\r\n%1\r\n"
                               "están guardados, pero el programa terminó antes de abrir su validación en la Agencia "
                               "Tributaria: pulse \"%2\" para validarla.")
                    .arg(copia, confirmar);
        break;
    }
    // Ninguna with nothing removed shows no notice at all.
    if (Estado == ConfirmacionSinTerminar::Ninguna && m_restosRetirados.isEmpty())
        return;
    if (!m_restosRetirados.isEmpty()) {
        QStringList rutas;
        for (const QString &ruta : std::as_const(m_restosRetirados))
            rutas << QDir::toNativeSeparators(ruta);
        // The removed files are appended to any state text, one per line.
        texto += QStringLiteral("\r\n\r\nSe han borrado los ficheros que esa confirmación dejó a medias o "
                                "guardaba mientras tanto:\r\n")
                 + rutas.join(QStringLiteral("\r\n"));
    }
    Aviso(QStringLiteral("Aviso"), texto);
}

bool TFormModelo390Anterior::confirmarSobreLeida(const std::function<void()> &Escribir)
{
    bool cambiada = false;
    {
        // Any way out but the commit lets the returns go again.
        fb::Transaction &transaccion = *m_datos.qConsultas.transaction();
        // The reservation and the check below share the transaction. The write is kept only when
        // commit runs.
        fb::TransactionGuard guarda(transaccion, fb::TransactionGuard::Mode::Retaining);
        ReservarDeclaracionModelo390(*m_datos.qConsultas.database(), transaccion);
        // Held by the reservation, no other confirmation writes the files now.
        DeclaracionEnDisco guardada = declaracionEnDisco();
        // The comparison is the defaulted ==, which compares both the document bytes and the
        // additional data, including whether each is present.
        if (guardada == m_leida) {
            try {
                Escribir();
            } catch (...) {
                // Part of it may be written: this window's own, not another's.
                m_leida = declaracionEnDisco();
                throw;
            }
            m_leida = declaracionEnDisco();
            // The commit follows a successful write and the refresh of m_leida, and only then are
            // the stored boxes remembered.
            guarda.commit();
            recordarCasillasGuardadas();
        } else {
            // The other user's return becomes the one read, so confirming again replaces it.
            m_leida = std::move(guardada);
            cambiada = true;
        }
    }
    // The notice comes after the guard's scope, once the reservation has been released.
    if (cambiada)
        AvisoDeclaracionCambiada();
    return !cambiada;
}

bool TFormModelo390Anterior::declaracionIlegible() const
{
    try {
        const QString ruta = RutaDeclaracionModelo390(NIF_Empresa, Ejercicio_0);
        // A missing file is not unreadable. Only an XmlRecordError while reading gives true.
        if (QFile::exists(ruta))
            xmlds::readXmlRecordFile(m_registro.layout(), ruta);
        return false;
    } catch (const xmlds::XmlRecordError &) {
        return true;
    } catch (const PlaceError &) {
        return false;
    }
}

bool TFormModelo390Anterior::confirmacionImpedida() const
{
    // m_lecturaFallida is never cleared here, so each later confirmation repeats the same notice.
    if (m_lecturaFallida.isEmpty())
        return false;
    Aviso(QStringLiteral("Aviso"), m_lecturaFallida);
    return true;
}

void TFormModelo390Anterior::avisarLecturaFallida(const QString &Motivo)
{
    // The text begins with Motivo and names the stored file's path in native separators.
    m_lecturaFallida =
        Motivo
        + QStringLiteral("\r\n\r\nLa declaración guardada no se ha podido leer entera: esta ventana no la muestra "
                         "entera y no puede confirmarla, porque la sustituiría por una declaración incompleta. No se "
                         "ha cambiado ningún fichero. Corrija el fichero indicado, o cambie de nombre el de la "
                         "declaración guardada\r\n%1\r\npara empezar una nueva, y abra de nuevo la declaración.")
              .arg(QDir::toNativeSeparators(RutaDeclaracionModelo390(NIF_Empresa, Ejercicio_0)));
    Aviso(QStringLiteral("Aviso"), m_lecturaFallida);
}

void TFormModelo390Anterior::normalizarImporteTexto(const QString &Campo)
{
    ds::Field &f = m_registro.fieldByName(Campo);
    QString texto = f.asString();
    // For example, "" becomes "0" and "12.5" becomes "12,5". Every point is replaced, so "1.234.5"
    // becomes "1,234,5".
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    f.setAsString(texto);
}

void TFormModelo390Anterior::ponerPrimerPoder()
{
    // With no company, the three boxes are left as they are.
    ds::DataSet *empresa = empresas();
    if (!empresa)
        return;
    const PoderModelo390_2012 poder = PrimerPoderModelo390_2012(
        [&](const char *c) { return empresa->fieldByName(QString::fromLatin1(c)).asString(); });
    // Page 1 must already have registered the keys Nombre_1, Nif_1 and Notaria_1 in m_libres.
    m_libres.value(QStringLiteral("Nombre_1"))->setText(poder.Nombre);
    m_libres.value(QStringLiteral("Nif_1"))->setText(poder.Nif);
    m_libres.value(QStringLiteral("Notaria_1"))->setText(poder.Notaria);
}

void TFormModelo390Anterior::tipoEmpresa()
{
    ds::DataSet *empresa = empresas();
    const bool juridica =
        empresa && empresa->fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString() == QLatin1String("J");
    const QString nif = juridica ? QStringLiteral("IdentPersJuridica_NIF") : QStringLiteral("Ident_NIF1");
    // The strips of every page show the same tax id field.
    for (TqvDBEdit *e : m_nifs)
        e->setDataField(nif);
    m_editNombre->setDataField(juridica ? QStringLiteral("RazonSocial1") : QStringLiteral("Nombre1"));
    // A legal person's name edit is 601 pixels wide, and a natural person's is 200.
    m_editNombre->setFixedWidth(juridica ? 601 : 200);
    m_rotuloNombre->setText(juridica ? QStringLiteral("Razón social o denominación") : QStringLiteral("Nombre"));
    for (QWidget *w : m_apellidos)
        w->setVisible(!juridica);
    for (TqvDBEdit *e : m_nombres) {
        if (juridica) {
            e->setDataField(QStringLiteral("RazonSocial1"));
        } else {
            // For a natural person the strips are unbound. They show "surname1 surname2 name" as
            // the page 1 edits hold them now, and this method does not refresh them when those
            // edits change.
            e->setDataField(QString());
            e->setText(QStringLiteral("%1 %2 %3")
                           .arg(control<QLineEdit>(QStringLiteral("qvDBEdit_Ape11"))->text(),
                                control<QLineEdit>(QStringLiteral("qvDBEdit_Ape21"))->text(), m_editNombre->text()));
        }
    }
    // Rebinding changes which field each box shows, so the limits are worked out again.
    limitarTextos();
}

void TFormModelo390Anterior::limitarTextos()
{
    const xmlds::XmlRecordLayout &registro = m_registro.layout();
    for (TqvDBEdit *e : findChildren<TqvDBEdit *>()) {
        const int i = e->DataField().isEmpty() ? -1 : registro.indexOf(e->DataField());
        const Casilla *c = i < 0 ? nullptr : m_diseno.catalogo.buscarColumna(e->DataField());
        // For example, a text field of size 40 gives a limit of 40. A box carrying an amount, or a
        // non-text field, gets -1, meaning no limit.
        const bool texto = i >= 0 && registro.fields()[size_t(i)].kind == xmlds::XmlValueKind::Text
                           && !(c && LlevaImporte(c->tipo));
        // An amount kept as text is read on leaving, which refuses one too
        // long quoting what was typed.
        e->setLimiteTecleo(texto ? registro.fields()[size_t(i)].size : -1);
    }
    for (QLineEdit *e : std::as_const(m_libres)) {
        // A QLineEdit's own limit also cuts what the program sets.
        const int ancho = anchoLibre(e->objectName());
        // A width of 0 or less gives 32767, the usual QLineEdit maximum, which leaves the box
        // effectively unlimited.
        e->setMaxLength(ancho > 0 ? ancho : 32767);
    }
}

bool TFormModelo390Anterior::importeLlano(const ds::Field &Campo, const QStringList &Nombrados) const
{
    const int desde = m_registro.layout().indexOf(QStringLiteral("AdqInterioresExentas"));
    // A field counts when its position in the layout is at or after AdqInterioresExentas's
    // position, or when it is named in Nombrados.
    return Campo.index() >= desde || Nombrados.contains(Campo.fieldName());
}

void TFormModelo390Anterior::editarRegistro()
{
    // A record already being edited is left as it is, so repeated calls are harmless.
    if (ds::isEditState(m_registro.state()))
        return;
    if (m_registro.isEmpty())
        m_registro.append();
    else
        m_registro.edit();
}

void TFormModelo390Anterior::asignar(const QString &Campo, const QVariant &Valor)
{
    ds::Field &f = m_registro.fieldByName(Campo);
    // For example, a string field of size 5 given "ABCDEFG" keeps "ABCDE". Non-string values are
    // set as they come.
    if (f.dataType() == ds::FieldType::String)
        f.setValue(Valor.toString().left(f.size()));
    else
        f.setValue(Valor);
}

void TFormModelo390Anterior::FiltrarCartateres(const QStringList &Campos)
{
    // The record is put into editing first, so the rewritten values belong to that edit. Null
    // fields are skipped.
    editarRegistro();
    for (const QString &campo : Campos) {
        ds::Field &f = m_registro.fieldByName(campo);
        if (!f.isNull())
            f.setAsString(::FiltrarCartateres(f.asString()));
    }
}

bool TFormModelo390Anterior::actividadElegida(QComboBox *Lista, QString &Nombre, QString &Epigrafe)
{
    TqvIBQuery &actividades = m_datos.qActividades;
    if (Lista->currentIndex() < 0 || !actividades.active())
        return false;
    actividades.first();
    // The rows are scanned for the one whose recNo is the chosen index plus one. For example,
    // index 2 gives row 3, and the cursor is left on that row.
    for (; !actividades.eof(); actividades.next()) {
        if (actividades.recNo() == Lista->currentIndex() + 1)
            break;
    }
    if (actividades.eof())
        return false;
    Nombre = actividades.fieldByName(QStringLiteral("ACTIVIDAD_ACT")).asString();
    Epigrafe = actividades.fieldByName(QStringLiteral("EPIGRAFE_ACT")).asString();
    return true;
}
