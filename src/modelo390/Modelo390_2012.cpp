#include "modelo390/Modelo390_2012.h"

#include "app/DialogoAviso.h"
#include "app/FormatoNumerico.h"
#include "app/Mayusculas.h"
#include "app/ModuloDatos.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/PaginaCasillas.h"
#include "modelo390/PaginasModelo390.h"
#include "app/Varios.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/RepartoTerritorioModelo390_2012.h"
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"
#include "modelo390/engine/DeclaracionModelo390_2012.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390_2012.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/RotulosModelo390_2012.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/system/PlaceError.h"
#include "platform/ui/EventGuard.h"
#include "platform/xmldataset/XmlRecordError.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TFormModelo390_2012 *FormModelo390_2012 = nullptr;

namespace {

constexpr int PaginasFormulario = 8;

// Amounts shown as they are stored, without the form's amount display.
bool importeLlano(int Indice, const QString &Campo)
{
    static const QStringList llanos = {"IVASoportadoAdqActivosFijos", "RegBienesInversion", "SumaDeducciones1",
                                       "ResRegimenSimplificado", "Comun", "ArabaAlava", "Gipuzkoa", "Bizkaia",
                                       "Navarra"};
    static const int desde = RegistroModelo390_2012().indexOf(QStringLiteral("AdqInterioresExentas"));
    return Indice >= desde || llanos.contains(Campo);
}

} // namespace

TFormModelo390_2012::TFormModelo390_2012(QWidget *parent) : TFormModelo390_2012(*Datos, parent) {}

TFormModelo390_2012::TFormModelo390_2012(TDatosModelo390 &Datos, QWidget *parent)
    : QDialog(parent)
    , m_datos(Datos)
    , m_diseno(DisenoModelo390_2012())
    , m_registro(RegistroModelo390_2012())
{
    m_registro.setObjectName(QStringLiteral("tcModelo390_2012"));
    m_fuente.setDataSet(&m_registro);
    formatoImportes();
    construir();
}

TFormModelo390_2012::~TFormModelo390_2012()
{
    if (m_mostrada)
        FormClose();
}

void TFormModelo390_2012::formatoImportes()
{
    // Amounts show with two decimals and thousands, 0 and nothing as an
    // empty box; a typed amount is read with the program's separators.
    const auto leer = [](ds::Field &f, const QString &Texto) {
        if (Texto.trimmed().isEmpty()) {
            f.clear();
            return;
        }
        const std::optional<double> v = LeerImporte(Texto);
        if (!v)
            throw ds::DataSetError(QStringLiteral("\"%1\" no es un importe válido").arg(Texto));
        f.setAsFloat(*v);
    };
    for (ds::Field *f : m_registro.fields()) {
        if (f->dataType() != ds::FieldType::Float)
            continue;
        if (importeLlano(f->index(), f->fieldName())) {
            f->onGetText = [](ds::Field &c, QString &Texto, bool) {
                Texto = c.isNull() ? QString() : FormatearNumero(QString(), c.asFloat());
            };
        } else {
            f->onGetText = [](ds::Field &c, QString &Texto, bool) {
                Texto = c.isNull() || c.asFloat() == 0 ? QString() : FormatearNumero(QStringLiteral("#,##0.00"), c.asFloat());
            };
        }
        f->onSetText = leer;
    }
    // The general regime's result is a text holding an amount.
    m_registro.fieldByName(QStringLiteral("ResRegGeneral")).onGetText = [](ds::Field &c, QString &Texto, bool) {
        Texto.clear();
        const QString valor = c.asString();
        if (valor.isEmpty() || valor == QLatin1String("0"))
            return;
        QString numero = valor;
        numero.replace(QLatin1Char('.'), QLatin1Char(','));
        const std::optional<double> v = LeerNumero(numero, QLatin1Char(','));
        if (v)
            Texto = FormatearNumero(QStringLiteral("#,##0.00"), *v);
        else
            Aviso(QStringLiteral("Aviso"), valor);
    };
}

void TFormModelo390_2012::construir()
{
    setObjectName(QStringLiteral("FormModelo390_2012"));
    resize(1047, 794);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setWindowTitle(QStringLiteral("  Modelo 390 - 2012"));

    auto *principal = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Mantenimiento Modelo 390 según B.O.E. (2009)"), this);
    titulo->setObjectName(QStringLiteral("LabelTitulo"));
    titulo->setStyleSheet(QStringLiteral("background:#808080; color:white; font-weight:bold; font-size:14pt; padding:6px;"));
    principal->addWidget(titulo);

    auto *botones = new QHBoxLayout;
    principal->addLayout(botones);
    const auto boton = [&](TqvBoton *&b, const char *nombre, const QString &texto, int ancho) {
        b = new TqvBoton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCaption(texto);
        b->setStyle(TqvBotonStyle::bsModern);
        b->setFixedSize(ancho, 30);
        botones->addWidget(b);
    };
    boton(qvBotonNuevaLiquidacion, "qvBotonNuevaLiquidacion", QStringLiteral("  Nueva Liquidación"), 190);
    boton(qvBotonConfirmarDeclaracion, "qvBotonConfirmarDeclaracion",
          QStringLiteral("  Confirmar y Validar Declaración"), 250);
    boton(qvBoton2, "qvBoton2", QStringLiteral("  Presentar Declaración"), 200);
    boton(qvBoton3, "qvBoton3", QStringLiteral(" Imprimir Borrador"), 170);
    botones->addStretch(1);
    boton(qvBoton1, "qvBoton1", QStringLiteral(" Cerrar"), 110);
    // Filing and its hand-over to the agency are not part of this window yet.
    for (TqvBoton *b : {qvBotonConfirmarDeclaracion, qvBoton2, qvBoton3})
        b->setEnabled(false);
    connect(qvBotonNuevaLiquidacion, &TqvBoton::Click, this, ui::guarded([this] { qvBotonNuevaLiquidacionClick(); }));
    connect(qvBoton1, &TqvBoton::Click, this, [this] { close(); });

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; min-height: 25px; }"));
    auto *marcaModelo = new QLabel(QStringLiteral("Modelo 390"), m_pageControl);
    marcaModelo->setStyleSheet(QStringLiteral("background:#000080; color:white; font-weight:bold; padding:3px;"));
    m_pageControl->setCornerWidget(marcaModelo);
    principal->addWidget(m_pageControl, 1);
    for (int p = 1; p <= PaginasFormulario; ++p) {
        QWidget *contenido = p == 1             ? construirPagina1()
                             : p == 5 || p == 8 ? construirPaginaDesactivada(p)
                                                : construirPaginaCasillas(p);
        QWidget *tab = PaginaDesplazable(contenido);
        tab->setObjectName(QStringLiteral("TabSheet%1").arg(p));
        m_pageControl->addTab(tab, QStringLiteral("Página &%1").arg(p));
        m_pageControl->setTabVisible(p - 1, p != 5 && p != 8);
    }
}

TqvDBEdit *TFormModelo390_2012::editCampo(QWidget *Padre, const QString &Nombre, const QString &Campo, int Ancho)
{
    auto *e = new TqvDBEdit(Padre);
    e->setObjectName(Nombre);
    e->setDataSource(&m_fuente);
    e->setDataField(Campo);
    e->setFixedWidth(Ancho);
    PintarDisponible(e, true);
    return e;
}

QWidget *TFormModelo390_2012::tiraIdentificacion(int Pagina)
{
    auto *marco = new QWidget;
    auto *fila = new QHBoxLayout(marco);
    fila->setContentsMargins(0, 0, 0, 6);
    fila->addWidget(new QLabel(QStringLiteral("NIF"), marco));
    TqvDBEdit *nif = editCampo(marco, QStringLiteral("qvDBEdit_Nif_%1").arg(Pagina), QString(), 110);
    PintarDisponible(nif, false);
    fila->addWidget(nif);
    fila->addSpacing(12);
    fila->addWidget(new QLabel(QStringLiteral("Apellidos y Nombre o Razón social"), marco));
    TqvDBEdit *nombre = editCampo(marco, QStringLiteral("qvDBEdit_RazonSocial_%1").arg(Pagina), QString(), 420);
    PintarDisponible(nombre, false);
    fila->addWidget(nombre);
    fila->addStretch(1);
    m_nifs << nif;
    m_nombres << nombre;
    return marco;
}

QWidget *TFormModelo390_2012::construirPaginaCasillas(int Pagina)
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(tiraIdentificacion(Pagina));
    auto *casillas = new QWidget(contenido);
    const QHash<QString, TqvDBEdit *> edits =
        ConstruirPaginaCasillas(casillas, m_diseno.catalogo, Pagina, RotulosModelo390_2012(), &m_fuente);
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        if (TqvDBEdit *e = edits.value(c.columna))
            conectarCasilla(e, c);
    }
    columna->addWidget(casillas, 1);
    if (Pagina == 7)
        columna->addWidget(construirProrratas());
    return contenido;
}

QWidget *TFormModelo390_2012::construirPaginaDesactivada(int Pagina)
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(tiraIdentificacion(Pagina));
    QLabel *aviso = AvisoPaginaDesactivada(contenido);
    aviso->setStyleSheet(QStringLiteral("color:red;"));
    columna->addWidget(aviso, 1);
    return contenido;
}

void TFormModelo390_2012::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_mostrada) {
        m_mostrada = true;
        ui::guardEvent([this] { FormShow(); });
    }
}

void TFormModelo390_2012::done(int result)
{
    if (m_mostrada) {
        m_mostrada = false;
        ui::guardEvent([this] { FormClose(); });
    }
    QDialog::done(result);
}

void TFormModelo390_2012::FormShow()
{
    m_pageControl->setCurrentIndex(0);
    ds::DataSet *empresas = m_datos.EmpresaModelo390();
    NIF_Empresa = empresas && empresas->active() ? empresas->fieldByName(QStringLiteral("DNI_EMP")).asString()
                                                 : QString();

    TqvIBQuery &actividades = m_datos.qActividades;
    actividades.close();
    actividades.open();
    QStringList nombres;
    for (actividades.first(); !actividades.eof(); actividades.next())
        nombres << MayusculasAZ(actividades.fieldByName(QStringLiteral("ACTIVIDAD_ACT")).asString());
    for (QComboBox *lista : m_actividades) {
        lista->clear();
        lista->addItems(nombres);
        lista->setCurrentIndex(-1);
    }
    actividades.first();

    abrirDeclaracion();
    tipoEmpresa();
    try {
        LeerDatosAdicionales();
    } catch (const std::exception &e) {
        // The answers stay empty; the return itself is there to work on.
        Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        m_marcas.AjustarTrasLeer();
        mostrarMarcas();
    }
    if (empresas && empresas->active() &&
        empresas->fieldByName(QStringLiteral("DEVOLUCION_MENSUALSN_EMP")).asInteger() == 1) {
        m_marcas.asignar(QStringLiteral("RegDevMensual"), QStringLiteral("X"));
        mostrarMarcas();
    }
    // A reopened return keeps the four amounts its confirmation copies back.
    const ValoresCasillas valores = leerValores();
    ponerTrabajo(ValoresTrabajoDeCasillas2012(valores));
    pintarReparto(HayRepartoTerritorio2012(valores, ComCuotasEjercicioAnteriorTC));
}

void TFormModelo390_2012::abrirDeclaracion()
{
    xmlds::OpenedXmlRecord abierta;
    try {
        abierta = xmlds::openXmlRecordFile(RegistroModelo390_2012(), RutaDeclaracionModelo390(NIF_Empresa, Ejercicio_0),
                                           RutaPlantillaModelo390(Ejercicio_0));
    } catch (const xmlds::XmlRecordError &e) {
        // The file stays as it was; the window opens on a return of its own.
        Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        abierta = {std::nullopt, true};
    } catch (const PlaceError &e) {
        Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        abierta = {std::nullopt, true};
    }
    m_registro.loadRecord(abierta.record);
    if (abierta.fromTemplate || !abierta.record)
        return;
    m_registro.edit();
    ds::Field &resultado = m_registro.fieldByName(QStringLiteral("ResRegGeneral"));
    QString texto = resultado.asString();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    resultado.setAsString(texto);

    ds::DataSet *empresas = m_datos.EmpresaModelo390();
    if (empresas && empresas->active()) {
        const PoderModelo390_2012 poder = PrimerPoderModelo390_2012(
            [&](const char *c) { return empresas->fieldByName(QString::fromLatin1(c)).asString(); });
        m_libres.value(QStringLiteral("Nombre_1"))->setText(poder.Nombre);
        m_libres.value(QStringLiteral("Nif_1"))->setText(poder.Nif);
        m_libres.value(QStringLiteral("Notaria_1"))->setText(poder.Notaria);
    }
}

void TFormModelo390_2012::tipoEmpresa()
{
    ds::DataSet *empresas = m_datos.EmpresaModelo390();
    const bool juridica = empresas && empresas->active() &&
                          empresas->fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString() == QLatin1String("J");
    const QString nif = juridica ? QStringLiteral("IdentPersJuridica_NIF") : QStringLiteral("Ident_NIF1");
    for (TqvDBEdit *e : m_nifs)
        e->setDataField(nif);
    m_editNombre->setDataField(juridica ? QStringLiteral("RazonSocial1") : QStringLiteral("Nombre1"));
    m_editNombre->setFixedWidth(juridica ? 601 : 200);
    m_rotuloNombre->setText(juridica ? QStringLiteral("Razón social o denominación") : QStringLiteral("Nombre"));
    for (QWidget *w : m_apellidos)
        w->setVisible(!juridica);
    for (TqvDBEdit *e : m_nombres) {
        if (juridica) {
            e->setDataField(QStringLiteral("RazonSocial1"));
        } else {
            e->setDataField(QString());
            e->setText(QStringLiteral("%1 %2 %3")
                           .arg(control<QLineEdit>(QStringLiteral("qvDBEdit_Ape11"))->text(),
                                control<QLineEdit>(QStringLiteral("qvDBEdit_Ape21"))->text(), m_editNombre->text()));
        }
    }
}

void TFormModelo390_2012::FormClose()
{
    // Whatever was not confirmed is discarded.
    m_registro.close();
    m_datos.qActividades.close();
}

void TFormModelo390_2012::editarRegistro()
{
    if (ds::isEditState(m_registro.state()))
        return;
    if (m_registro.isEmpty())
        m_registro.append();
    else
        m_registro.edit();
}

void TFormModelo390_2012::asignar(const QString &Campo, const QVariant &Valor)
{
    ds::Field &f = m_registro.fieldByName(Campo);
    if (f.dataType() == ds::FieldType::String)
        f.setValue(Valor.toString().left(f.size()));
    else
        f.setValue(Valor);
}

void TFormModelo390_2012::qvBotonNuevaLiquidacionClick()
{
    if (m_registro.state() == ds::DataSetState::Insert || m_registro.state() == ds::DataSetState::Edit)
        m_registro.cancel();
    if (!m_registro.isEmpty())
        m_registro.remove();
    m_registro.append();

    for (const auto &[campo, valor] : CabeceraNuevaLiquidacion2012())
        asignar(campo, valor);
    for (ds::Field *f : m_registro.fields()) {
        if (f->dataType() == ds::FieldType::Float)
            f->setAsFloat(0);
        else if (f->dataType() == ds::FieldType::Integer)
            f->setAsInteger(0);
    }
    cargarImportes();

    ds::DataSet *empresas = m_datos.EmpresaModelo390();
    if (!empresas || !empresas->active())
        throw ds::DataSetError(QStringLiteral("No están abiertos los datos de la empresa"));
    const auto empresa = [&](const char *c) { return empresas->fieldByName(QString::fromLatin1(c)).asString(); };
    for (const auto &[campo, valor] : IdentificacionNuevaLiquidacion2012(empresa, Ejercicio_0, QDate::currentDate()))
        asignar(campo, valor);
    const PoderModelo390_2012 poder = PrimerPoderModelo390_2012(empresa);
    m_libres.value(QStringLiteral("Nombre_1"))->setText(poder.Nombre);
    m_libres.value(QStringLiteral("Nif_1"))->setText(poder.Nif);
    m_libres.value(QStringLiteral("Notaria_1"))->setText(poder.Notaria);
    FiltrarCartateres();
    tipoEmpresa();
    pintarReparto(HayRepartoTerritorio2012(leerValores(), ComCuotasEjercicioAnteriorTC));
}

void TFormModelo390_2012::FiltrarCartateres()
{
    editarRegistro();
    for (const QString &campo : CamposFiltrarCartateres()) {
        ds::Field &f = m_registro.fieldByName(campo);
        if (!f.isNull())
            f.setAsString(::FiltrarCartateres(f.asString()));
    }
}

void TFormModelo390_2012::cargarImportes()
{
    ValoresCasillas valores;
    for (const Casilla &c : m_diseno.catalogo.casillas())
        valores.asignar(c.clave, m_registro.fieldByName(c.columna).value());
    // What a loader wrote before it failed stays, as a loader writing field
    // by field would leave it.
    const auto escribir = [&] {
        for (const Casilla &c : m_diseno.catalogo.casillas()) {
            ds::Field &f = m_registro.fieldByName(c.columna);
            if (valores.contiene(c.clave) && f.value() != valores.valor(c.clave))
                f.setValue(valores.valor(c.clave));
        }
    };
    ResultadoPagina6 resultado;
    try {
        resultado = CargarModelo390Anterior(m_diseno, *m_datos.qConsultas.database(),
                                            *m_datos.qConsultas.transaction(), Decimales, valores);
    } catch (...) {
        escribir();
        throw;
    }
    escribir();
    // A new return owes nothing to box 93 of the return shown before.
    ComCuotasEjercicioAnteriorTC = 0;
    EntregasIntracomunitariasExentas = resultado.EntregasIntracomunitariasExentas;
    ExportacionesExentasConDrchoDedu = resultado.ExportacionesExentasConDrchoDedu;
    EntregasBienesInstalacionOtrosEM = resultado.EntregasBienesInstalacionOtrosEM;
}

void TFormModelo390_2012::LeerDatosAdicionales()
{
    editarRegistro();
    const QHash<QString, QString> valores =
        LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(NIF_Empresa, Ejercicio_0));
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        if (it.key() == QLatin1String("JustDecAnterior") || it.key() == QLatin1String("NIFEntidadDominante"))
            asignar(it.key(), it.value().isEmpty() ? QVariant() : QVariant(it.value()));
        else if (QLineEdit *e = m_libres.value(it.key()))
            e->setText(it.value());
        m_marcas.asignar(it.key(), it.value());
    }
    m_marcas.AjustarTrasLeer();
    mostrarMarcas();
}

void TFormModelo390_2012::CargarDatosAdicionales()
{
    QHash<QString, QString> valores;
    for (const QString &clave : ClavesOtrosXml()) {
        if (QLineEdit *e = m_libres.value(clave))
            valores.insert(clave, e->text());
    }
    valores.insert(QStringLiteral("JustDecAnterior"), qvDBEdit_Num_Decl_Anter->text());
    valores.insert(QStringLiteral("NIFEntidadDominante"), qvDBEdit_Nif_Dominante->text());
    GuardarOtrosXml(RutaOtrosXml(), SeccionOtrosXml(NIF_Empresa, Ejercicio_0), valores);
}
