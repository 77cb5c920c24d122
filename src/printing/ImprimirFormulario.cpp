/*
 * Runs the "Imprimir Formulario" dialog. Entrada loads the form templates of a type range into
 * qFormularios and mirrors them one to one in the combo. The current row of qFormularios decides
 * the template, its printer (the template's own, else the system default) and the document that is
 * output. Aceptar first writes the sending settings into an ini file beside the program, for
 * e-mail and screen output. It then hands the template's document to TDatosInformes to print or
 * preview, once, or once per key given through ImprimirLista. Mostrar calls Entrada before showing
 * the dialog, and shows nothing when Entrada fails.
 */
#include "printing/ImprimirFormulario.h"

#include "app/DialogoAviso.h"
#include "app/EntradaDatos.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloDatos.h"
#include "components/qvRadioGroup.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/IniFile.h"
#include "platform/system/Places.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/SilentAbort.h"
#include "printing/ModuloDatosInformes.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Indices of the output radio group, in the order Entrada sets its items.
enum { Pantalla = 0, Impresora = 1, EMail = 2 };

const QString kConfiguracion = QStringLiteral("Configuracion");
const QString kFicheroEnvio = QStringLiteral("ListaDireccionesEMail.ini");

// The e-mail file's extension by IndiceExtensionFiltroQRDefecto.
QString extensionEMail(int indice)
{
    static const char *const extensiones[] = {".QRP", ".htm", ".pdf", ".rtf", ".xls", ".txt",
                                              ".gif", ".jpg", ".bmp", ".emf", ".wmf"};
    // Indices 0 to 10 select from the table; any other index gives ".pdf".
    return indice >= 0 && indice <= 10 ? QLatin1String(extensiones[indice]) : QStringLiteral(".pdf");
}

} // namespace

bool PuedeImprimir()
{
    const QString valor = IniFile(FicheroListaDireccionesEMail()).readString(kConfiguracion, QStringLiteral("PuedeImprimir")).trimmed();
    // A missing or blank value allows printing. Only "0" or "false" in any case refuses it, so "
    // FALSE " refuses and "no" allows.
    return valor.isEmpty() || (valor != QLatin1String("0") && valor.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
}

QString FicheroListaDireccionesEMail()
{
    return places::programFolder() + kFicheroEnvio;
}

void GuardarListaDireccionesEMail(const IniFile &Envio, const QString &NoHecho, places::Refusal Rechazo)
{
    // Written in any other folder, the sender would be handed the file it
    // finds beside the program: an earlier one, or none.
    try {
        places::saveIniInProgramFolder(Envio, kFicheroEnvio, Rechazo);
    } catch (const IniFileError &e) {
        throw IniFileError(QStringLiteral("%1: el fichero \"%2\" no se ha podido grabar en la carpeta del programa, "
                                          "%3, el único sitio donde lo lee el gestor de correo.\r\n%4")
                               .arg(NoHecho, kFicheroEnvio, QDir::toNativeSeparators(places::programFolder()),
                                    QString::fromUtf8(e.what())));
    }
}

// Copied into each dialog when it is constructed, so a value set later does not reach dialogs that
// already exist.
std::function<void(int Tipo, int Formulario)> MantenimientoFormulariosPrincipal;

int IndiceImpresora(const QString &Nombre, const QStringList &Impresoras)
{
    // A blank name gives -1 without a search. Matching is trimmed and ignores case, so " hp "
    // finds "HP".
    if (Nombre.trimmed().isEmpty())
        return -1;
    for (int i = 0; i < Impresoras.size(); ++i)
        if (Impresoras[i].compare(Nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFormImprimirFormulario::TFormImprimirFormulario(TDatos &Datos, TDatosInformes &Informes, QWidget *parent)
    : TqvDialogo(parent)
    , qvDBLookupComboFormulario(new QComboBox(this))
    , LabelFormulario(new QLabel(QStringLiteral("Formulario"), this))
    , RadioGroupSalida(new TqvRadioGroup(this))
    , RxSpinEditCopias(new QSpinBox(this))
    , LabelImpresoraSeleccionada(new QLabel(this))
    , m_datos(Datos)
    , m_informes(Informes)
    , m_aceptar(new QPushButton(QStringLiteral("&Aceptar"), this))
    , m_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("TFormImprimirFormulario"));
    setWindowTitle(QStringLiteral("Imprimir Formulario"));
    VerMantenimientoFormularios = MantenimientoFormulariosPrincipal;
    // The printer list is taken once, at construction. All printer indices stored later refer to
    // this list, and the default is -1 when the system has none in it.
    Impresoras = QPrinterInfo::availablePrinterNames();
    ImpresoraDefectoSistema = IndiceImpresora(QPrinterInfo::defaultPrinterName(), Impresoras);
    // The template query works on the same database and transaction as tFormularios.
    qFormularios.setDatabase(Datos.tFormularios.database());
    qFormularios.setTransaction(Datos.tFormularios.transaction());

    RadioGroupSalida->setTitle(QStringLiteral(" Tipo de Salida "));
    RxSpinEditCopias->setRange(1, 999);
    RxSpinEditCopias->setValue(1);
    qvDBLookupComboFormulario->setObjectName(QStringLiteral("qvDBLookupComboFormulario"));
    qvDBLookupComboFormulario->setMinimumContentsLength(40);
    qvDBLookupComboFormulario->installEventFilter(this);
    LabelFormulario->setObjectName(QStringLiteral("LabelFormulario"));
    LabelFormulario->setBuddy(qvDBLookupComboFormulario);
    // Wide enough in bold that lighting it moves nothing.
    QFont negrita = LabelFormulario->font();
    negrita.setBold(true);
    LabelFormulario->setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(LabelFormulario->text()) + 2);
    // Each item's data holds the template's IDFORMULARIOS key, so the query moves to the row the
    // user picked.
    connect(qvDBLookupComboFormulario, &QComboBox::activated, this, ui::guarded([this](int indice) {
                ElegirFormulario(qvDBLookupComboFormulario->itemData(indice).toInt());
            }));

    auto *opciones = new QPushButton(QStringLiteral("&Opciones"), this);
    auto *titulo = new QPushButton(QStringLiteral("Título Formulario"), this);
    auto *editar = new QPushButton(QStringLiteral(" Editar Formulario"), this);
    m_aceptar->setObjectName(QStringLiteral("Aceptar"));
    m_cancelar->setObjectName(QStringLiteral("Cancelar"));
    connect(opciones, &QPushButton::clicked, this, ui::guarded([this](bool) { Opciones(); }));
    connect(titulo, &QPushButton::clicked, this, ui::guarded([this](bool) { TituloFormulario(); }));
    connect(editar, &QPushButton::clicked, this, ui::guarded([this](bool) { EditarFormulario(); }));
    connect(m_aceptar, &QPushButton::clicked, this, ui::guarded([this](bool) { Aceptar(); }));
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *datos = new QFormLayout;
    datos->addRow(LabelFormulario, qvDBLookupComboFormulario);
    datos->addRow(QStringLiteral("Copias"), RxSpinEditCopias);
    datos->addRow(QStringLiteral("Impresora"), LabelImpresoraSeleccionada);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {opciones, titulo, editar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(datos);
    layout->addWidget(RadioGroupSalida);
    layout->addLayout(botones);
}

void TFormImprimirFormulario::ImprimirLista(ds::DataSource *DS, const QStringList &Lista, const QString &CampoIndice)
{
    // Stores a data source, the values of a key field and that field's name. Aceptar then outputs
    // the template once for each value it can locate.
    m_listaDS = DS;
    m_lista = Lista;
    m_campoIndice = CampoIndice;
}

bool TFormImprimirFormulario::eventFilter(QObject *watched, QEvent *event)
{
    // Shows the label in red and bold while the combo has focus, and in black and normal weight
    // when focus leaves. The event is passed on either way.
    if (watched == qvDBLookupComboFormulario
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool dentro = event->type() == QEvent::FocusIn;
        QPalette paleta = LabelFormulario->palette();
        paleta.setColor(QPalette::WindowText, dentro ? QColor(Qt::red) : QColor(Qt::black));
        LabelFormulario->setPalette(paleta);
        QFont letra = LabelFormulario->font();
        letra.setBold(dentro);
        LabelFormulario->setFont(letra);
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormImprimirFormulario::Entrada()
{
    ImpresoSN = false;
    // Commits pending work on the shared transaction while keeping it open, before the query
    // reopens on it.
    if (m_datos.tFormularios.transaction() && m_datos.tFormularios.transaction()->active())
        m_datos.tFormularios.transaction()->commitRetaining();
    RadioGroupSalida->setItems({QStringLiteral("Pantalla"), QStringLiteral("Impresora"), QStringLiteral("E-Mail")});
    RadioGroupSalida->setItemIndex(Impresora);
    try {
        qFormularios.close();
        qFormularios.setSql(QStringList{
            QStringLiteral("SELECT IDFORMULARIOS, NOMBRE, FORMULARIO, TIPOFORMULARIO, IMPRESORADEFECTO FROM Formularios"),
            QStringLiteral("WHERE (TipoFormulario BETWEEN :Tipo1 AND :Tipo2)"), QStringLiteral("ORDER BY TIPOFORMULARIO, NOMBRE")});
        qFormularios.params().paramByName(QStringLiteral("Tipo1")).setValue(TipoFormulario1);
        // A zero upper bound means one type: Tipo1 = 349 with Tipo2 = 0 queries BETWEEN 349 AND
        // 349.
        qFormularios.params().paramByName(QStringLiteral("Tipo2")).setValue(TipoFormulario2 ? TipoFormulario2 : TipoFormulario1);
        qFormularios.open();
    } catch (const fb::Error &e) {
        // After the database error is reported, the code goes on to the emptiness check below.
        ErrorBaseDatos(e);
    } catch (const std::exception &) {
        // A silent abort passes through untouched; any other failure warns and cancels the entry.
        if (ui::isSilentAbort(std::current_exception()))
            throw;
        Aviso(QStringLiteral("Error en la apertura de las plantillas de formularios ..."));
        return false;
    }
    if (qFormularios.isEmpty()) {
        Aviso(QStringLiteral("No existen formularios para este tipo de documento ..."));
        return false;
    }
    qvDBLookupComboFormulario->clear();
    // Combo items follow the query rows in order, so combo index = recNo - 1, because recNo counts
    // from 1.
    for (int fila = 0; fila < qFormularios.recordCount(); ++fila)
        qvDBLookupComboFormulario->addItem(qFormularios.valueAt(fila, qFormularios.fieldByName(QStringLiteral("NOMBRE"))).toString(),
                                           qFormularios.valueAt(fila, qFormularios.fieldByName(QStringLiteral("IDFORMULARIOS"))));
    qFormularios.first();
    if (Formulario != 0)
        qFormularios.locate(QStringLiteral("IDFORMULARIOS"), Formulario);
    qvDBLookupComboFormulario->setCurrentIndex(qFormularios.recNo() - 1);
    // A zero keeps whatever the spin box holds, which is 1 on a fresh dialog.
    if (NumeroCopias != 0)
        RxSpinEditCopias->setValue(NumeroCopias);
    ComprobarImpresora();
    return true;
}

void TFormImprimirFormulario::ElegirFormulario(int Clave)
{
    // When the key is not found, nothing changes: neither the combo nor the printer.
    if (qFormularios.locate(QStringLiteral("IDFORMULARIOS"), Clave)) {
        qvDBLookupComboFormulario->setCurrentIndex(qFormularios.recNo() - 1);
        ComprobarImpresora();
    }
}

void TFormImprimirFormulario::ComprobarImpresora()
{
    // Uses the template's IMPRESORADEFECTO name when that printer is installed, else the system
    // default. The result can be -1, which leaves the label empty.
    int indice = IndiceImpresora(qFormularios.fieldByName(QStringLiteral("IMPRESORADEFECTO")).asString(), Impresoras);
    if (indice < 0)
        indice = ImpresoraDefectoSistema;
    ImpresoraDefecto = indice;
    // A PDF file chosen for another template does not carry over.
    FicheroImpresion.clear();
    LabelImpresoraSeleccionada->setText(indice >= 0 && indice < Impresoras.size() ? Impresoras[indice] : QString());
}

void TFormImprimirFormulario::Opciones()
{
    // Opens on the chosen printer, or on the system default when the index is outside the list,
    // with the current copy count preset.
    QPrinter impresora(ImpresoraDefecto >= 0 && ImpresoraDefecto < Impresoras.size()
                           ? QPrinterInfo::printerInfo(Impresoras[ImpresoraDefecto])
                           : QPrinterInfo::defaultPrinter());
    impresora.setCopyCount(RxSpinEditCopias->value());
    QPrintDialog dialogo(&impresora, this);
    ui::DialogRequest request;
    request.kind = QStringLiteral("QPrintDialog");
    request.caption = QStringLiteral("Opciones");
    request.run = [&] { return dialogo.exec(); };
    if (ui::showDialog(request) != QDialog::Accepted)
        return;
    // Printing to a file (all Qt offers without printers): the PDF chosen
    // is what "Impresora" writes.
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty()) {
        FicheroImpresion = impresora.outputFileName();
        LabelImpresoraSeleccionada->setText(QStringLiteral("Fichero PDF: ") + QDir::toNativeSeparators(FicheroImpresion));
        return;
    }
    const int indice = IndiceImpresora(impresora.printerName(), Impresoras);
    // A printer missing from the list taken at construction is refused, and the earlier choice
    // stays.
    if (indice < 0) {
        Aviso(QStringLiteral("La impresora elegida no está instalada: ") + impresora.printerName());
        return;
    }
    FicheroImpresion.clear();
    ImpresoraDefecto = indice;
    LabelImpresoraSeleccionada->setText(Impresoras[indice]);
    RxSpinEditCopias->setValue(impresora.copyCount());
    // The informes module gets the index at once, as well as again in salida.
    m_informes.ImpresoraSeleccionada = indice;
}

void TFormImprimirFormulario::TituloFormulario()
{
    const QString titulo =
        Entrada_Datos(QStringLiteral("Título Listado"), QStringLiteral("Introducir Título del Listado"), QString());
    // An empty answer, as when the entry is cancelled, changes nothing.
    if (titulo.isEmpty())
        return;
    ds::DataSet &rx = m_informes.RxDatosSeleccion;
    // Keeps one selection row: it edits the current row when there are rows, and otherwise opens
    // the dataset and appends one.
    if (rx.active() && !rx.isEmpty()) {
        rx.edit();
    } else {
        rx.open();
        rx.append();
    }
    rx.fieldByName(QStringLiteral("Titulo")).setAsString(titulo);
    rx.post();
}

void TFormImprimirFormulario::EditarFormulario()
{
    // Type and key are read before rejecting, and the maintenance callback opens only after this
    // dialog has closed.
    const int tipo = tipoActual();
    const int clave = qFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger();
    reject();
    if (VerMantenimientoFormularios)
        VerMantenimientoFormularios(tipo, clave);
}

int TFormImprimirFormulario::tipoActual() const
{
    return qFormularios.fieldByName(QStringLiteral("TIPOFORMULARIO")).asInteger();
}

void TFormImprimirFormulario::salida(int Salida)
{
    // Copies, printer index and PDF file reach the informes module before the type is prepared.
    // Only Impresora prints; Pantalla and E-Mail both preview.
    m_informes.ImprimirXCopias = RxSpinEditCopias->value();
    m_informes.ImpresoraSeleccionada = ImpresoraDefecto;
    m_informes.FicheroImpresion = FicheroImpresion;
    m_informes.PrepararTipoFormulario(tipoActual());
    ds::Field &documento = qFormularios.fieldByName(QStringLiteral("FORMULARIO"));
    if (Salida == Impresora)
        m_informes.ImprimirFormulario(documento);
    else
        m_informes.PrevisualizarFormulario(documento);
}

void TFormImprimirFormulario::Aceptar()
{
    ImpresoSN = true;
    // Disabled until the output ends; the focus waits on "&Cancelar".
    m_cancelar->setFocus();
    m_aceptar->setEnabled(false);
    // Its destructor runs on every way out of Aceptar, the early return and exceptions included.
    // It re-enables "&Aceptar" and closes the dialog as accepted.
    struct Final {
        TFormImprimirFormulario *dialogo;
        ~Final()
        {
            dialogo->m_aceptar->setEnabled(true);
            dialogo->accept();
        }
    } final{this};

    const int salidaElegida = RadioGroupSalida->ItemIndex();
    if (salidaElegida == Impresora && !PuedeImprimir()) {
        Aviso(kSinPermisoImprimir);
        return;
    }
    IniFile envio(FicheroListaDireccionesEMail());
    if (salidaElegida == EMail) {
        // The recipients of this print only: no earlier one stays behind.
        for (const QString &seccion : {QStringLiteral("Direcciones"), QStringLiteral("Nombres"), QStringLiteral("Origenes")})
            envio.eraseSection(seccion);
        // Keys are numbered from 0: two addresses give DireccionEMail0 and DireccionEMail1. A
        // shorter names or origins list writes empty text for the missing entries.
        for (int i = 0; i < DireccionEmail.size(); ++i) {
            envio.writeString(QStringLiteral("Direcciones"), QStringLiteral("DireccionEMail%1").arg(i), DireccionEmail[i]);
            envio.writeString(QStringLiteral("Nombres"), QStringLiteral("Nombre%1").arg(i), NombreDireccionEmail.value(i));
            envio.writeString(QStringLiteral("Origenes"), QStringLiteral("Origen%1").arg(i), OrigenDireccionEmail.value(i));
        }
        // The attachment path is the program folder plus NombreArchivo plus the extension for the
        // index, so index 2 adds ".pdf".
        envio.writeString(kConfiguracion, QStringLiteral("NombreArchivo"),
                          places::programFolder() + NombreArchivo + extensionEMail(IndiceExtensionFiltroQRDefecto));
        envio.writeString(kConfiguracion, QStringLiteral("AsuntoEMail"), AsuntoEmail);
    }
    // Output to the printer writes nothing to the file and never saves it.
    if (salidaElegida != Impresora)
        envio.writeString(kConfiguracion, QStringLiteral("IndiceFiltroQRDefecto"), QString::number(IndiceExtensionFiltroQRDefecto));
    if (salidaElegida == EMail) {
        // Nothing is previewed for a sending the sender could not be handed.
        GuardarListaDireccionesEMail(envio, QStringLiteral("No se puede enviar el informe por correo"));
    } else if (salidaElegida == Pantalla) {
        // The screen needs nothing of that file: only the type the preview
        // proposes for a save is not noted, told once in a run.
        try {
            GuardarListaDireccionesEMail(envio,
                                         QStringLiteral("No se ha podido anotar el tipo de fichero que la vista "
                                                        "previa propone al guardar"),
                                         places::Refusal::OncePerRun);
        } catch (const IniFileError &e) {
            Aviso(QString::fromUtf8(e.what()));
        }
    }

    // List mode applies to screen and printer output only. A value that cannot be located is
    // passed over, and each output runs with the dataset's controls disabled while the located row
    // is current. E-mail output uses the current template once.
    if (m_listaDS && m_listaDS->dataSet() && salidaElegida != EMail) {
        ds::DataSet *datos = m_listaDS->dataSet();
        for (const QString &clave : m_lista)
            if (datos->locate(m_campoIndice, clave))
                ds::withControlsDisabled(datos, [&] { salida(salidaElegida); });
    } else {
        salida(salidaElegida);
    }
}

int TFormImprimirFormulario::Mostrar()
{
    // When Entrada fails, the dialog is never shown and the result is Rejected.
    if (!Entrada())
        return QDialog::Rejected;
    ui::DialogRequest request;
    request.kind = objectName();
    request.caption = windowTitle();
    request.run = [this] { return exec(); };
    return ui::showDialog(request);
}
