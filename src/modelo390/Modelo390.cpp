/*
 * The Modelo 390 window builds eight tabbed pages of data-bound boxes, with pages 5 and 8 hidden,
 * plus a hidden tab for editing the XML. When shown, it reads the stored rows into m_leida before
 * reopening the page datasets, so a later confirmation can tell whether another user stored a
 * return in between. Nueva Liquidación appends fresh rows, copies the company's data into page 1
 * and runs the book loaders through aplicarReglas. Confirmar checks the rows and builds the filing
 * file inside the confirmation's transaction. The year selects the file: XML before 2015, fixed
 * width from 2015 on. That choice also sets the typing limits of the boxes.
 */
#include "modelo390/Modelo390.h"

#include "app/AvisosImporte.h"
#include "app/Mayusculas.h"
#include "components/qvFiltroTecleo.h"
#include "app/ModuloDatos.h"
#include "app/ModuloDatosModelo390.h"
#include "app/DialogoAviso.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/Telefonos.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/engine/ArbolXmlModelo390.h"
#include "modelo390/engine/CargaIvaDeducible.h"
#include "modelo390/engine/CargaIvaDeducibleRECC.h"
#include "modelo390/engine/CargaIvaDevengado.h"
#include "modelo390/engine/CargaIvaDevengadoRECC.h"
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/CargaPagina7.h"
#include "modelo390/engine/CampoFichero.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/ComprobacionTotales.h"
#include "modelo390/engine/ComprobacionXmlModelo390.h"
#include "modelo390/engine/CopiaEmpresaPagina1.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/EdicionModelo390.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/ConfirmacionModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/NifDesarrollador.h"
#include "modelo390/engine/ReglasClaseCasilla.h"
#include "modelo390/PaginaCasillas.h"
#include "modelo390/PaginasModelo390.h"
#include "modelo390/PaginaXmlModelo390.h"
#include "modelo390/engine/RotulosModelo390.h"
#include "modelo390/engine/SitioCasillas.h"
#include "modelo390/engine/ValidadorXmlModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/system/Windows1252.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TFormModelo390 *FormModelo390 = nullptr;

namespace {

// Pages of the form and the tabs that show them; 5 and 8 are kept hidden.
constexpr int PaginasFormulario = 8;

// The XML filing file for the years before 2015, the fixed-width one after;
// the year compared as a number.
bool AnioXml()
{
    // Ejercicio_0 is text. "2014" gives true and "2015" gives false; text that is not a number
    // reads as 0 and so also selects XML.
    return Ejercicio_0.toInt() < 2015;
}

} // namespace

FicheroCasilla TFormModelo390::ficheroDelAnio()
{
    return AnioXml() ? FicheroXml : FicheroAnchoFijo;
}

// Uses the shared Datos module and the current year's layout.
TFormModelo390::TFormModelo390(QWidget *parent) : TFormModelo390(*Datos, DisenoModelo390Actual(), parent) {}

TFormModelo390::TFormModelo390(TDatosModelo390 &Datos, QWidget *parent)
    : TFormModelo390(Datos, DisenoModelo390Actual(), parent)
{
}

TFormModelo390::TFormModelo390(TDatosModelo390 &Datos, const DisenoModelo390 &Diseno, QWidget *parent)
    : TFormVentanaModelo390(parent), m_datos(Datos), m_diseno(Diseno),
      m_edicion(std::make_unique<EdicionModelo390>(Diseno, Decimales, [this] { return ACompensar(); }))
{
    construir();
}

TFormModelo390::~TFormModelo390()
{
    cerrarSiMostrada();
}

void TFormModelo390::construir()
{
    setObjectName(QStringLiteral("FormModelo390"));
    resize(1047, 794);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setWindowTitle(QStringLiteral("  Modelo 390 - ") + Ejercicio_0);

    auto *principal = new QVBoxLayout(this);
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(m_pageControl, 1);
    // Tab index p-1 holds page p, and OcultarPagina depends on that. Pages 5 and 8 are still added
    // so that the indices keep matching page numbers.
    for (int p = 1; p <= PaginasFormulario; ++p) {
        QWidget *contenido = p == 1                 ? construirPagina1()
                             : p == 5 || p == 8     ? construirPaginaDesactivada()
                                                    : construirPaginaCasillas(p);
        QWidget *tab = PaginaDesplazable(contenido);
        tab->setObjectName(QStringLiteral("TabSheet%1").arg(p));
        m_pageControl->addTab(tab, QStringLiteral("Página &%1").arg(p));
        if (p == 5 || p == 8)
            OcultarPagina(m_pageControl, p - 1);
    }
    // The XML tab saves edited text through GuardarXmlEditado. It is added after the eight pages
    // and hidden, so the page tabs keep indices 0 to 7.
    m_paginaXml = new PaginaXmlModelo390([this](const QString &Texto) { GuardarXmlEditado(Texto); });
    m_pageControl->addTab(m_paginaXml, QStringLiteral("TabSheetMemo"));
    OcultarPagina(m_pageControl, m_pageControl->count() - 1);

    auto *botones = new QHBoxLayout;
    principal->addLayout(botones);
    // Every button gets the same style and a 230×30 size. Cerrar is narrowed to 110 afterwards.
    const auto boton = [&](TqvBoton *&b, const char *nombre, const QString &titulo) {
        b = new TqvBoton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCaption(titulo);
        b->setStyle(TqvBotonStyle::bsModern);
        b->setFixedSize(230, 30);
        botones->addWidget(b);
    };
    boton(qvBotonNuevaLiquidacion, "qvBotonNuevaLiquidacion", QStringLiteral("  Nueva Liquidación"));
    boton(qvBotonConfirmarDeclaracion, "qvBotonConfirmarDeclaracion",
          QStringLiteral("  Confirmar y Validar Declaración"));
    boton(qvBoton2, "qvBoton2", QStringLiteral("  Presentar Declaración"));
    boton(qvBoton3, "qvBoton3", QStringLiteral(" Imprimir Borrador"));
    botones->addStretch(1);
    boton(qvBoton1, "qvBoton1", QStringLiteral(" Cerrar"));
    qvBoton1->setFixedWidth(110);
    // Presentar and Imprimir Borrador are built but left hidden.
    qvBoton2->setVisible(false);
    qvBoton3->setVisible(false);
    connect(qvBotonNuevaLiquidacion, &TqvBoton::Click, this, ui::guarded([this] { qvBotonNuevaLiquidacionClick(); }));
    connect(qvBotonConfirmarDeclaracion, &TqvBoton::Click, this,
            ui::guarded([this] { qvBotonConfirmarDeclaracionClick(); }));
    connect(qvBoton1, &TqvBoton::Click, this, [this] { close(); });
    // Runs after every page is built, because it walks the TqvDBEdit children that exist now.
    filtrarTecleo();
}

QWidget *TFormModelo390::cabecera(QWidget *Padre)
{
    // Builds the NIF and name strip repeated at the top of each page. Each call creates new edits
    // bound to page 1. The surname edits are collected so that tipoEmpresa can hide all of them
    // for an entity.
    auto *marco = new QWidget(Padre);
    auto *fila = new QHBoxLayout(marco);
    fila->setContentsMargins(0, 0, 0, 6);
    fila->addWidget(new QLabel(QStringLiteral("NIF"), marco));
    auto *nif = new TqvDBEdit(marco);
    nif->setDataSource(&m_datos.dsModelo390_P1);
    nif->setDataField(QStringLiteral("P1_1_NIF_390"));
    nif->setFixedWidth(110);
    // PintarDisponible(false) disables the box and paints it grey: it shows page 1's value but
    // cannot be typed in.
    PintarDisponible(nif, false);
    fila->addWidget(nif);
    fila->addSpacing(12);
    fila->addWidget(new QLabel(QStringLiteral("Apellidos y Nombre o Razón social o denominación"), marco));
    // Surnames and name side by side; the surnames go for an entity.
    auto *apellidos = new TqvDBEdit(marco);
    apellidos->setDataSource(&m_datos.dsModelo390_P1);
    apellidos->setDataField(QStringLiteral("P1_1_APELLIDO1_390"));
    apellidos->setFixedWidth(220);
    PintarDisponible(apellidos, false);
    fila->addWidget(apellidos);
    m_cabecerasApellidos << apellidos;
    auto *nombre = new TqvDBEdit(marco);
    nombre->setDataSource(&m_datos.dsModelo390_P1);
    nombre->setDataField(QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390"));
    nombre->setFixedWidth(220);
    PintarDisponible(nombre, false);
    fila->addWidget(nombre);
    fila->addStretch(1);
    return marco;
}

QWidget *TFormModelo390::construirPaginaCasillas(int Pagina)
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(cabecera(contenido));
    auto *casillas = new QWidget(contenido);
    const auto edits = ConstruirPaginaCasillas(casillas, m_diseno.catalogo, Pagina, m_diseno.rotulos,
                                               &m_datos.FuentePaginaModelo390(Pagina), ficheroDelAnio());
    // Each page's edits are merged into m_editsCasillas by column. The catalogue lookup is
    // dereferenced without a check, so every column the page builder returns is expected to be in
    // the catalogue.
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        m_editsCasillas.insert(it.key(), it.value());
        conectarCasilla(it.value(), *m_diseno.catalogo.buscarColumna(it.key()));
    }
    columna->addWidget(casillas, 1);
    return contenido;
}

QWidget *TFormModelo390::construirPaginaDesactivada()
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(cabecera(contenido));
    QLabel *aviso = AvisoPaginaDesactivada(contenido);
    columna->addWidget(aviso, 1);
    return contenido;
}

void TFormModelo390::FormShow()
{
    m_pageControl->setCurrentIndex(0);
    ds::DataSet *empresas = m_datos.EmpresaModelo390();
    // Left blank when the company dataset is missing or closed.
    NIF_Empresa = empresas && empresas->active() ? empresas->fieldByName(QStringLiteral("DNI_EMP")).asString()
                                                 : QString();

    // Every activity picker receives the uppercased activity names with nothing selected. The
    // query is then left on its first row.
    TqvIBQuery &actividades = m_datos.qActividades;
    actividades.close();
    actividades.open();
    actividades.first();
    QStringList nombres;
    for (; !actividades.eof(); actividades.next())
        nombres << MayusculasAZ(actividades.fieldByName(QStringLiteral("ACTIVIDAD_ACT")).asString());
    for (QComboBox *lista : m_listasActividades) {
        lista->clear();
        lista->addItems(nombres);
        lista->setCurrentIndex(-1);
    }
    actividades.first();

    // What is stored is read before the pages show it: a return another
    // user stores in between is then one this window has not read.
    m_leida = LeerDeclaracionGuardada(m_datos);
    // Page 5 is never shown; its result still counts in box 84.
    for (int p : {1, 2, 3, 4, 5, 6, 7}) {
        TqvIBDataSet &pagina = m_datos.PaginaModelo390(p);
        pagina.close();
        m_datos.DefinirCamposModelo390(pagina);
        pagina.open();
    }
    // limitarEnteros hooks page 1's newly defined fields, so it must come after the reopening.
    // tipoEmpresa sets m_entidad and the text limits for the company type.
    limitarEnteros();
    tipoEmpresa();
    LeerDatosAdicionales();
    // A stored return opens with the page-6 states its boxes call for.
    mostrarAspecto(
        m_edicion->DeclaracionAbierta(leerValores(), empresas && empresas->active() && RegimenCriterioCaja() != 0));
    setWindowTitle(QStringLiteral("  Modelo 390 - ") + Ejercicio_0);
    // Both checks look for files that an unfinished confirmation may have left, once the pages
    // show the stored return.
    AvisarFicheroSinTerminar();
    ReponerCopiaAgencia();
}

QString TFormModelo390::RutaFicheroPresentacion() const
{
    try {
        // The XML destination comes from the company's NIF. From 2015 on, the agency-folder file
        // is named from page 1's NIF and year.
        if (AnioXml())
            return DestinosXmlModelo390(NIF_Empresa, Ejercicio_0).Principal;
        const TqvIBDataSet &p1 = m_datos.tModelo390_P1;
        return places::fileInFolder(places::aeatFolder(),
                                    NombreFicheroModelo390(p1.fieldByName(QStringLiteral("P1_1_NIF_390")).asString(),
                                                           p1.fieldByName(QStringLiteral("P1_2_EJERCICIO_390")).asString()));
    } catch (const std::exception &) {
        // A return that names no file has none left unfinished.
        return QString();
    }
}

std::optional<QByteArray> TFormModelo390::ContenidoFicheroPresentacion(const DatosFicheroModelo390 &Filas) const
{
    // Builds the bytes a confirmation would write for these rows, after the same checks. Any
    // refusal gives no content, so a leftover file is never matched against a return that could
    // not be filed.
    try {
        comprobarFilas(Filas);
        if (AnioXml())
            return ContenidoXmlModelo390(Filas, m_diseno.catalogo, Ejercicio_0);
        // Encoded as Windows-1252 so the comparison with files on disk is done byte for byte.
        return windows1252::encode(ContenidoFicheroModelo390(m_diseno, Filas, NifDesarrollador()));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void TFormModelo390::AvisarFicheroSinTerminar()
{
    // With no stored return, there is no file that could have been left unfinished.
    if (m_datos.tModelo390_P1.isEmpty())
        return;
    const QString ruta = RutaFicheroPresentacion();
    if (ruta.isEmpty() || !ReplacementFile::hasLeftovers(ruta))
        return;
    bool guardada = false;
    try {
        TqvIBDataSet &p1 = m_datos.tModelo390_P1;
        fb::TransactionGuard guarda(*p1.transaction(), fb::TransactionGuard::Mode::Retaining);
        // Held, no confirmation is between writing its file and its commit:
        // a temporary file that is not the stored return's is a leftover.
        ReservarDeclaracionModelo390(*p1.database(), *p1.transaction());
        const std::optional<QByteArray> contenido = ContenidoFicheroPresentacion(LeerDeclaracionGuardada(m_datos));
        // A leftover whose bytes equal what the stored rows produce means the return was committed
        // but its file never took its name.
        for (const QString &temporal : ReplacementFile::leftoverPaths(ruta)) {
            QFile f(temporal);
            if (contenido && f.open(QIODevice::ReadOnly) && f.readAll() == *contenido)
                guardada = true;
        }
        // Leftovers that match nothing come from a confirmation that rolled back, and they are
        // removed.
        if (!guardada)
            ReplacementFile::removeLeftovers(ruta);
    } catch (const fb::Error &) {
        // Another program is confirming the return: the file is its own.
        return;
    }
    // One notice asks the user to confirm again to write the file. The other says the last
    // confirmation stored nothing.
    if (guardada) {
        Aviso(QStringLiteral("Aviso"),
              QStringLiteral("La última confirmación de esta declaración no terminó de grabar el fichero para la "
                             "Agencia Tributaria:\r\n%1\r\n\r\nLa declaración está guardada; pulse \"Confirmar y "
                             "Validar Declaración\" para grabar el fichero.")
                  .arg(QDir::toNativeSeparators(ruta)));
        return;
    }
    Aviso(QStringLiteral("Aviso"), TextoConfirmacionSinGuardar(ruta));
}

void TFormModelo390::ReponerCopiaAgencia()
{
    // Only the XML years write an agency copy alongside the program's file.
    if (!AnioXml())
        return;
    DestinosFicheroXml destinos;
    try {
        destinos = DestinosXmlModelo390(NIF_Empresa, Ejercicio_0);
    } catch (const std::exception &) {
        // A tax id that names no file: nothing was written.
        return;
    }
    // Only the copy of a stored file: one alone is left as it is.
    const auto pendiente = [&] {
        // Something is pending only when the program's file exists and the copy differs from it or
        // has temporary leftovers.
        return QFile::exists(destinos.Principal)
               && (CopiaXmlDistinta(destinos.Copia, BytesFicheroXml(destinos.Principal))
                   || ReplacementFile::hasLeftovers(destinos.Copia));
    };
    if (!pendiente())
        return;
    RevisionCopiaXml revision;
    try {
        TqvIBDataSet &p1 = m_datos.tModelo390_P1;
        fb::TransactionGuard guarda(*p1.transaction(), fb::TransactionGuard::Mode::Retaining);
        // Held, no confirmation is writing the files: what is found is what
        // one that ended left.
        ReservarDeclaracionModelo390(*p1.database(), *p1.transaction());
        // Checked again under the reservation, because a confirmation may have finished between
        // the unlocked check and the lock.
        if (!pendiente())
            return;
        // A stored file that cannot be read gives nothing to put back.
        const std::optional<QByteArray> guardado = BytesFicheroXml(destinos.Principal);
        if (!guardado)
            return;
        // A differing copy is rewritten from the stored file. A matching copy with only leftovers
        // has those removed, and revision stays as it was constructed.
        if (CopiaXmlDistinta(destinos.Copia, guardado))
            revision = ReponerCopiaXml(destinos.Copia, guardado);
        else
            ReplacementFile::removeLeftovers(destinos.Copia);
    } catch (const fb::Error &) {
        // Another program is confirming the return: the files are its own.
        return;
    }
    QString texto = QStringLiteral("La última confirmación de esta declaración no terminó de grabar el fichero para "
                                   "la Agencia Tributaria:\r\n%1\r\n\r\nLa declaración está guardada")
                        .arg(QDir::toNativeSeparators(destinos.Copia));
    // The caption as the notice quotes it, without its leading blanks.
    const QString confirmar = qvBotonConfirmarDeclaracion->Caption().trimmed();
    // Igual returns with no notice. Each other state adds to the notice what became of the copy.
    switch (revision.Estado) {
    case CopiaXmlRevisada::Igual:
        return;
    case CopiaXmlRevisada::Repuesta:
        texto += QStringLiteral(" y ese fichero, que no la contenía, se ha grabado de nuevo con ella.");
        break;
    case CopiaXmlRevisada::Retirada:
        texto += QStringLiteral("; ese fichero no la contenía y no se ha podido grabar de nuevo (%1): se ha "
                                "retirado. Pulse \"%2\" para grabarlo.")
                     .arg(revision.Motivo, confirmar);
        break;
    case CopiaXmlRevisada::SinRetirar:
        texto += QStringLiteral("; ese fichero no la contiene y no se ha podido grabar de nuevo (%1) ni retirar: no "
                                "lo presente y pulse \"%2\" para grabarlo.")
                     .arg(revision.Motivo, confirmar);
        break;
    }
    Aviso(QStringLiteral("Aviso"), texto);
}

void TFormModelo390::tipoEmpresa()
{
    ds::DataSet *empresas = m_datos.EmpresaModelo390();
    // An entity has TIPOEMPRESA_EMP "J". It hides every surname box and label, and widens the name
    // box from 200 to 601.
    const bool juridica = empresas && empresas->active() &&
                          empresas->fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString() == QLatin1String("J");
    for (TqvDBEdit *e : m_cabecerasApellidos)
        e->setVisible(!juridica);
    for (QLabel *l : m_rotulosApellidos)
        l->setVisible(!juridica);
    m_editApellidos->setVisible(!juridica);
    m_editNombre->setFixedWidth(juridica ? 601 : 200);
    m_rotuloNombre->setText(juridica ? QStringLiteral("Razón social o denominación") : QStringLiteral("Nombre"));
    // textoColocado reads m_entidad later. The text limits depend on the company type, so they are
    // set again here.
    m_entidad = juridica;
    limitarTextos(juridica);
}

std::function<int(const QString &)> TFormModelo390::limitesTextos(bool Entidad) const
{
    // The year's filing file: the XML one before 2015.
    const bool xml = AnioXml();
    // The XML tree is built once per call and shared by every copy of the returned lookup. The
    // lookup captures this, so it must not outlive the window.
    const auto arbol = std::make_shared<const std::vector<NodoXml>>(xml ? ArbolXmlModelo390(Ejercicio_0)
                                                                        : std::vector<NodoXml>());
    return [this, xml, arbol, Entidad](const QString &Columna) {
        const Casilla *c = m_diseno.catalogo.buscarColumna(Columna);
        // The lookup gives the longest text the year's file takes, or 0 for no limit. Columns not
        // in the catalogue, non-text boxes and non-String fields get 0.
        if (!c || c->tipo != TipoCasilla::Texto)
            return 0;
        const ds::Field *campo = m_datos.PaginaModelo390(c->clave.pagina).findField(Columna);
        if (!campo || campo->dataType() != ds::FieldType::String)
            return 0;
        return xml ? LimiteTextoXml(*arbol, c->clave, campo->size())
                   : LimiteTexto(m_diseno, c->clave, Entidad, campo->size());
    };
}

std::function<int(const QString &)> TFormModelo390::limitesColocados(bool Entidad) const
{
    return [this, limites = limitesTextos(Entidad)](const QString &Columna) {
        const Casilla *c = m_diseno.catalogo.buscarColumna(Columna);
        // NIF boxes get 0, so a tax id placed through these limits is never cut.
        return c && c->clase == ClaseCasilla::Nif ? 0 : limites(Columna);
    };
}

QString TFormModelo390::textoColocado(const QString &Columna, const QString &Texto) const
{
    // With a limit of 30, a 40-character text keeps its first 30 characters. With 0, the text is
    // returned whole.
    const int limite = limitesColocados(m_entidad)(Columna);
    return limite > 0 ? Texto.left(limite) : Texto;
}

void TFormModelo390::comprobarFilas(const DatosFicheroModelo390 &Filas) const
{
    // A figure in a box the year's file has no place for, stored before the
    // window closed it, is not left out without a word; a new return, which
    // that refusal asks for, mends the totals it entered too.
    ComprobarSitioCasillas(
        m_diseno.catalogo, ficheroDelAnio(), [&](const Casilla &c) { return Filas.Valor(m_diseno.catalogo, c.clave); },
        [](const Casilla &c) { return NombreCasillaModelo390(c.clave); });
    ComprobarImportesModelo390(m_diseno, Filas);
    // A total is filed only as the sum of the boxes it adds, as shown.
    ComprobarTotalesModelo390(
        m_diseno, [&](const ClaveCasilla &c) { return Filas.Importe(m_diseno.catalogo, c); }, Decimales,
        [this](const ClaveCasilla &c) {
            return CasillaAbiertaEnVentana(c, m_diseno.catalogo, m_editsCasillas, PageControl1());
        });
    // The limits follow the rows' own entity flag rather than m_entidad, so they match the company
    // type that was stored.
    const auto limites = limitesTextos(Filas.Entidad());
    ComprobarCasillasModelo390(
        m_diseno, Filas, [&](const ClaveCasilla &Clave) { return limites(m_diseno.catalogo.casilla(Clave).columna); },
        !AnioXml());
    // The XML years add the checks of that file.
    if (AnioXml())
        ComprobarXmlModelo390(Filas, m_diseno.catalogo);
}

void TFormModelo390::filtrarTecleo()
{
    for (TqvDBEdit *e : findChildren<TqvDBEdit *>()) {
        const Casilla *c = m_diseno.catalogo.buscarColumna(e->DataField());
        if (!c)
            continue;
        // An integer box accepts as many digits as its maximum has, so 9999 allows 4. The XML
        // years set 0, which means no limit.
        if (const int maximo = MaximoEntero(m_diseno, c->clave); maximo > 0) {
            // The XML file of the years before 2015 does not limit them.
            e->setLimiteTecleo(AnioXml() ? 0 : int(QString::number(maximo).size()));
        }
        // Amounts are typed as they show, with their thousands points.
        e->setPuntoDeMiles(c->clase == ClaseCasilla::Importe || c->clase == ClaseCasilla::Porcentaje);
        // Each insertion is checked by TecleoAdmitido. Any refusal names the box.
        TqvFiltroTecleo::Instalar(
            e,
            [clase = c->clase, clave = c->clave](const QString &Insertado) {
                return TecleoAdmitido(clase, NombreCasillaModelo390(clave), Insertado);
            },
            [clase = c->clase] { return clase == ClaseCasilla::Entero; });
    }
}

void TFormModelo390::limitarEnteros()
{
    // What the box shows is written whole, or refused in the box's words.
    TqvIBDataSet &p1 = m_datos.tModelo390_P1;
    // Every page-1 box with a positive maximum gets a text setter that checks what is typed.
    for (const Casilla *c : m_diseno.catalogo.pagina(1)) {
        int maximo = MaximoEntero(m_diseno, c->clave);
        ds::Field *campo = p1.findField(c->columna);
        if (maximo <= 0 || !campo)
            continue;
        // The XML years accept any value of up to nine digits.
        if (AnioXml())
            maximo = 999999999;
        // 32767 is the largest value a SmallInt field holds.
        if (campo->dataType() == ds::FieldType::SmallInt)
            maximo = std::min(maximo, 32767);
        campo->onSetText = [clave = c->clave, maximo](ds::Field &Sender, const QString &Texto) {
            const QString texto = Texto.trimmed();
            if (texto.isEmpty()) {
                Sender.clear();
                return;
            }
            // Digits only, nine at most, so toInt cannot overflow. For example, "12345" with a
            // maximum of 9999 is refused, and blank text clears the field.
            bool cifras = texto.size() <= 9;
            for (QChar ch : texto)
                cifras = cifras && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            if (!cifras || texto.toInt() > maximo)
                throw ds::ValorNoAdmitido(MensajeEntero(clave, texto, maximo));
            Sender.setAsInteger(texto.toInt());
        };
    }
}

void TFormModelo390::limitarTextos(bool Entidad)
{
    // A dynamic property records the box's limit from before the first call. Later calls, made
    // when the company type changes, then compare against the box's own limit and not one computed
    // earlier.
    static const char *const Propio = "limiteTecleoPropio";
    const auto limites = limitesTextos(Entidad);
    for (TqvDBEdit *e : findChildren<TqvDBEdit *>()) {
        const Casilla *c = m_diseno.catalogo.buscarColumna(e->DataField());
        const ds::Field *campo = e->Field();
        if (!c || c->tipo != TipoCasilla::Texto || !campo || campo->dataType() != ds::FieldType::String)
            continue;
        // A limit of the box's own (the representatives' names) stays.
        if (!e->property(Propio).isValid())
            e->setProperty(Propio, e->LimiteTecleo());
        int limite = limites(e->DataField());
        const int propio = e->property(Propio).toInt();
        // The smaller limit wins. File 40 and own 30 give 30; file 0 and own 30 also give 30.
        if (propio > 0)
            limite = limite > 0 ? std::min(limite, propio) : propio;
        e->setLimiteTecleo(limite);
    }
}

void TFormModelo390::FormClose()
{
    // Nothing is posted: a return not confirmed is not kept, its typing
    // given up on purpose.
    for (int p = 1; p <= 7; ++p) {
        TqvIBDataSet &pagina = m_datos.PaginaModelo390(p);
        ds::withControlsDisabled(&pagina, [&pagina] {
            if (pagina.active())
                pagina.cancel();
            pagina.close();
        });
    }
    // The activity query is the last dataset FormShow opened.
    m_datos.qActividades.close();
}

QString TFormModelo390::nombreCasillaCambiada(const QWidget *Control) const
{
    // A bound box by its column, a yes/no pair kept apart by its own; the
    // activity pickers put their choice into boxes, which are named.
    QString columna;
    if (const auto *enlazada = dynamic_cast<const TqvControlDatos *>(Control))
        columna = enlazada->DataField();
    // A yes/no pair keeps its value in its own column, so its buttons take that column even if
    // they are bound controls.
    for (const ParLibre *par : {&m_concurso, &m_criterioCaja, &m_destinatarioCaja})
        if (Control == par->Si || Control == par->No)
            columna = par->Columna;
    if (const Casilla *c = columna.isEmpty() ? nullptr : m_diseno.catalogo.buscarColumna(columna))
        return NombreCasillaModelo390(c->clave);
    // Any other control that is neither a catalogue box nor a line edit has no name.
    if (!qobject_cast<const QLineEdit *>(Control))
        return QString();
    int pagina = 0;
    // The page is the tab that contains the control. A control in no tab gets page 0.
    for (int i = 0; i < m_pageControl->count(); ++i)
        if (m_pageControl->widget(i)->isAncestorOf(Control))
            pagina = i + 1;
    const QString rotulo = RotuloDeEdit(Control);
    return NombreCasilla(pagina, rotulo.isEmpty() ? Control->objectName() : rotulo);
}

void TFormModelo390::qvBotonNuevaLiquidacionClick()
{
    if (!dejarNuevaLiquidacion(qvBotonNuevaLiquidacion))
        return;
    // The stored return stays in the tables: the pages show new rows, which
    // replace it only when the new return is confirmed. A new return still
    // unposted gives way to this one.
    const int paginas[] = {1, 2, 3, 4, 6, 7};
    // Any row still in edit on a page is cancelled before the appends, so each page starts the new
    // return from its stored row. Page 5 is not part of the return.
    for (int p : paginas) {
        TqvIBDataSet &pagina = m_datos.PaginaModelo390(p);
        if (ds::isEditState(pagina.state()))
            pagina.cancel();
    }
    for (int p : paginas)
        m_datos.PaginaModelo390(p).append();

    if (!m_datos.EmpresaModelo390() || !m_datos.EmpresaModelo390()->active())
        throw ErrorModelo390("No están abiertos los datos de la empresa");
    ds::DataSet &empresas = *m_datos.EmpresaModelo390();
    const auto emp = [&](const char *columna) { return empresas.fieldByName(QString::fromLatin1(columna)).asString(); };
    const auto mayus = [&](const char *columna) { return MayusculasAZ(emp(columna)); };
    TqvIBDataSet &p1 = m_datos.tModelo390_P1;
    const auto campo = [&](const char *columna) -> ds::Field & {
        return p1.fieldByName(QString::fromLatin1(columna));
    };

    // The year comes from the application's financial year, read as a number.
    campo("P1_2_EJERCICIO_390").setAsInteger(Ejercicio_0.toInt());
    const bool entidad = emp("TIPOEMPRESA_EMP") == QLatin1String("J");
    // Each box shows what its field of the filing file will hold.
    std::vector<std::pair<QString, QString>> telefonosNoCopiados;
    // Company fields are copied into page 1, cut to the box limits while tax ids stay whole.
    // Telephones that were not copied are gathered and reported after the loading.
    for (const auto &[columna, valor] :
         ValoresCopiaEmpresa(
             CopiasEmpresaModelo390(), [&](const QString &c) { return empresas.fieldByName(c).asString(); }, entidad,
             limitesColocados(entidad), &telefonosNoCopiados))
        p1.fieldByName(columna).setValue(valor);
    // Marked X when MODELO300_EMP is "M" in any letter case; otherwise left null.
    campo("P1_1_DEVOLUCIONMENSUAL_390")
        .setValue(mayus("MODELO300_EMP") == QLatin1String("M") ? QVariant(QStringLiteral("X")) : QVariant());
    // For a person, the second surname is cleared and today's date and time go into the
    // P1_4_PF_FECHA_390 box.
    if (!entidad) {
        campo("P1_1_APELLIDO2_390").clear();
        campo("P1_4_PF_FECHA_390").setAsDateTime(QDateTime::currentDateTime());
    }

    const bool criterioCaja = RegimenCriterioCaja() != 0;
    // The pair shows, and the field stores, the same answer.
    mostrarParLibre(m_criterioCaja, criterioCaja);
    campo("P1_1_REG_ESP_CRITERIOCAJA_390").setValue(criterioCaja ? QVariant(QStringLiteral("X")) : QVariant());

    const bool destinatario = m_datos.HayEntradasLibroCaja();
    mostrarParLibre(m_destinatarioCaja, destinatario);
    campo("P1_1_DESTIN_CRITERIOCAJA_390").setValue(destinatario ? QVariant(QStringLiteral("X")) : QVariant());
    // The new row answers no to the insolvency question: the pair shows
    // what is filed, not the answer of the return shown before.
    mostrarParLibre(m_concurso, !valorP1(m_concurso.Columna).isEmpty());

    // Runs after the company copy so the copied names and addresses are uppercased too.
    FiltrarCartateres();

    // Every loader below reads the books from one read of each.
    LecturaUnicaLibros libros(*m_datos.tModelo390_P2.database(), *m_datos.tModelo390_P2.transaction());
    // Companies in the cash-criterion regime load the RECC versions of pages 2 and 3.
    if (criterioCaja) {
        CargarDatosIVADEVENGADO_RECC();
        CargarDatosIVADEDUCIBLE_RECC();
    } else {
        CargarDatosIVADEVENGADO();
        CargarDatosIVADEDUCIBLE();
    }
    m_edicion->NuevaLiquidacion();
    CargarDatosPAGINA6();
    CargarDatosPAGINA7();
    // Reported only after every page is loaded. A column with a failed copy is assumed to be in
    // the catalogue.
    for (const auto &[columna, telefono] : telefonosNoCopiados)
        Aviso(QStringLiteral("Aviso"),
              AvisoTelefonoNoCopiado(NombreCasillaModelo390(m_diseno.catalogo.buscarColumna(columna)->clave), telefono));
}

void TFormModelo390::qvBotonConfirmarDeclaracionClick()
{
    // Copied before confirming. If m_leida differs when an error arrives, the commit went through
    // and only the file failed.
    const DatosFicheroModelo390 leida = m_leida;
    try {
        ConfirmarCambios();
    } catch (const DeclaracionCambiada &e) {
        // Confirming again replaces the other user's return, knowingly.
        m_leida = e.Guardada();
        AvisoDeclaracionCambiada();
    } catch (const fb::Error &e) {
        // The program's notices: a return another user is confirming
        // explains itself.
        ErrorBaseDatos(e);
    } catch (const std::exception &e) {
        // Stored though its file was not written: the boxes are what is
        // stored now, and closing has nothing to ask about them.
        if (!(m_leida == leida))
            recordarCasillasGuardadas();
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

void TFormModelo390::ConfirmarCambios()
{
    if (AnioXml()) {
        const DestinosFicheroXml destinos = DestinosXmlModelo390(NIF_Empresa, Ejercicio_0);
        // The returned path is not used. The XML file's place is already known from destinos.
        ConfirmarPaginasModelo390(
            m_datos,
            [&](const DatosFicheroModelo390 &filas) {
                comprobarFilas(filas);
                return GenerarficheroXML(filas, m_diseno.catalogo, Ejercicio_0, destinos.Principal);
            },
            &m_leida);
        // The pages were reopened after the commit, so additional data is read again and the boxes
        // are recorded as stored.
        LeerDatosAdicionales();
        recordarCasillasGuardadas();
        const QString aviso = QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero (XML) guardado en: \r\n");
        // The notice names only what was written: the program's file when the
        // agency's copy failed.
        const QString fallo = CopiarFicheroXml(destinos.Principal, destinos.Copia);
        if (fallo.isEmpty())
            Aviso(QStringLiteral("Aviso"), aviso + destinos.Copia);
        else
            Aviso(QStringLiteral("Aviso"), aviso + destinos.Principal
                                               + QStringLiteral("\r\n\r\nNo se ha podido copiar en %1: %2")
                                                     .arg(destinos.Copia, fallo));
        return;
    }
    const QString nifDesarrollador = NifDesarrollador();
    // comprobarFilas runs inside the transaction, so a refused return stores nothing.
    const std::optional<QString> ruta = ConfirmarPaginasModelo390(
        m_datos,
        [&](const DatosFicheroModelo390 &filas) {
            comprobarFilas(filas);
            return GenerarficheroASCII(m_diseno, filas, nifDesarrollador);
        },
        &m_leida);
    LeerDatosAdicionales();
    recordarCasillasGuardadas();
    Aviso(QStringLiteral("Aviso"),
          QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero guardado en: \r\n")
              + ruta.value_or(QString()));
}

void TFormModelo390::GuardarXmlEditado(const QString &Texto)
{
    // Saves the edited text to the year's XML destinations and shows the validator's result.
    Aviso(GuardarYValidarXml(Texto, DestinosXmlModelo390(NIF_Empresa, Ejercicio_0), RutaValidadorModelo390()));
}

void TFormModelo390::FiltrarCartateres()
{
    TqvIBDataSet &p1 = m_datos.tModelo390_P1;
    // Page 1 is put in edit if it is not already, so the texts below can be rewritten.
    if (!ds::isEditState(p1.state()))
        p1.edit();
    static const char *const columnas[] = {
        "P1_1_NOMBRE_RAZONSOCIAL_390", "P1_4_PJ_PP_NOMBRE_1_390",  "P1_4_PJ_PP_NOMBRE_2_390",
        "P1_1_APELLIDO1_390",          "P1_1_APELLIDO2_390",       "P1_1_VIAPUBLICA_390",
        "P1_1_ESCALERA_390",           "P1_1_PUERTA_390",          "P1_1_MUNICIPIO_390",
        "P1_1_PROVINCIA_190",          "P1_3_A_DESCRIPCION_1_390", "P1_3_A_DESCRIPCION_2_390",
        "P1_3_A_DESCRIPCION_3_390",    "P1_3_A_DESCRIPCION_4_390", "P1_3_A_DESCRIPCION_5_390",
        "P1_3_A_DESCRIPCION_6_390",
    };
    // Null fields stay null. Others are uppercased, and Ñ becomes N in either case.
    for (const char *columna : columnas) {
        ds::Field &campo = p1.fieldByName(QString::fromLatin1(columna));
        if (campo.isNull())
            continue;
        QString texto = MayusculasAZ(campo.asString());
        texto.replace(QStringLiteral("Ñ"), QStringLiteral("N"), Qt::CaseInsensitive);
        campo.setAsString(texto);
    }
}

void TFormModelo390::CargarDatosIVADEVENGADO()
{
    TqvIBDataSet &p2 = m_datos.tModelo390_P2;
    // Each loader fills a ValoresCasillas through aplicarReglas, using the connection and
    // transaction of the page it loads.
    aplicarReglas([&](ValoresCasillas &v) { ::CargarDatosIVADEVENGADO(m_diseno, *p2.database(), *p2.transaction(), Decimales, v); });
}

void TFormModelo390::CargarDatosIVADEDUCIBLE()
{
    TqvIBDataSet &p3 = m_datos.tModelo390_P3;
    aplicarReglas([&](ValoresCasillas &v) { ::CargarDatosIVADEDUCIBLE(m_diseno, *p3.database(), *p3.transaction(), Decimales, v); });
}

void TFormModelo390::CargarDatosIVADEVENGADO_RECC()
{
    TqvIBDataSet &p2 = m_datos.tModelo390_P2;
    aplicarReglas(
        [&](ValoresCasillas &v) { ::CargarDatosIVADEVENGADO_RECC(m_diseno, *p2.database(), *p2.transaction(), Decimales, v); });
}

void TFormModelo390::CargarDatosIVADEDUCIBLE_RECC()
{
    TqvIBDataSet &p3 = m_datos.tModelo390_P3;
    aplicarReglas(
        [&](ValoresCasillas &v) { ::CargarDatosIVADEDUCIBLE_RECC(m_diseno, *p3.database(), *p3.transaction(), Decimales, v); });
}

int TFormModelo390::RegimenCriterioCaja() const
{
    // Trimmed text read as a number: blank or non-numeric gives 0, and callers treat any nonzero
    // value as the cash criterion. The company dataset must exist here.
    return m_datos.EmpresaModelo390()->fieldByName(QStringLiteral("REGIMENCRITERIOCAJASN_EMP")).asString().trimmed().toInt();
}

void TFormModelo390::CargarDatosPAGINA6()
{
    TqvIBDataSet &p6 = m_datos.tModelo390_P6;
    const bool criterioCaja = RegimenCriterioCaja() != 0;
    ResultadoPagina6 resultado;
    aplicarReglas([&](ValoresCasillas &v) {
        resultado = ::CargarDatosPAGINA6(m_diseno, *p6.database(), *p6.transaction(), Decimales, criterioCaja, v);
    });
    // The loading's result, with the boxes as they now read, decides how the page-6 boxes look.
    mostrarAspecto(m_edicion->Pagina6Cargada(leerValores(), resultado));
}

void TFormModelo390::CargarDatosPAGINA7()
{
    TqvIBDataSet &p7 = m_datos.tModelo390_P7;
    const int regimen = RegimenCriterioCaja();
    ResultadoPagina7 resultado;
    aplicarReglas([&](ValoresCasillas &v) {
        resultado = ::CargarDatosPAGINA7(m_diseno, *p7.database(), *p7.transaction(), regimen, v);
    });
    // Page 1 is put in edit only when page 7 decided at least one answer. An undecided answer
    // keeps its current value.
    if (resultado.RegimenEspecialCriterioCaja || resultado.DestinatarioCriterioCaja)
        EditarPagina1();
    if (resultado.RegimenEspecialCriterioCaja)
        asignarP1(m_criterioCaja.Columna, *resultado.RegimenEspecialCriterioCaja ? QStringLiteral("X") : QString());
    if (resultado.DestinatarioCriterioCaja)
        asignarP1(m_destinatarioCaja.Columna, *resultado.DestinatarioCriterioCaja ? QStringLiteral("X") : QString());
    // The pairs show the answers stored and filed.
    mostrarParLibre(m_criterioCaja, !valorP1(m_criterioCaja.Columna).isEmpty());
    mostrarParLibre(m_destinatarioCaja, !valorP1(m_destinatarioCaja.Columna).isEmpty());
}
