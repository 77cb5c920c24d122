/*
 * Extends the platform's report preview with Guardar and Enviar email buttons and an unattended
 * save. FormActivate reads the hand-off file on activation, taking from it the target file,
 * whether saving is allowed and whether to run unattended. Once pages are ready Guardar is enabled
 * and a one-second timer starts; if GenerarPDF was set, the report is then exported to FFichero
 * and the window closes. SaveClick asks for a name and type, writes the report and remembers an
 * exported file in FFichero; SendMailClick reuses or obtains that file, records it and its type in
 * the hand-off file and starts the external e-mail sender.
 */
#include "printing/VistaPrevia.h"

#include "app/DialogoAviso.h"
#include "app/Varios.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/system/DetachedProgram.h"
#include "platform/system/IniFile.h"
#include "platform/system/Places.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenCursor.h"
#include "printing/ImprimirFormulario.h"

#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>

namespace {

const QString kConfiguracion = QStringLiteral("Configuracion");
const QString kSinPermiso = QStringLiteral("No tiene permisos para guardar/enviar el informe.")
                            + QStringLiteral("\r\n") + QStringLiteral("Consulte con su Administrador de Kormi6 SQL");

// The save dialog's types in filter order: the extension written when the
// name has none, and the ExtensionIndicada it leaves.
struct TipoGuardar {
    const char *extension;
    int extensionIndicada;
};
// Entry n-1 matches filter position n, so a 1-based filter index becomes its extension through
// kTipos[p - 1].
const TipoGuardar kTipos[] = {
    {".QRP", 0}, {".HTML", 1}, {".PDF", 2}, {".RTF", 3}, {".XLS", 4}, {".TXT", 5}, {".QRX", 6}, {".CSV", 7},
};
// Pairs of description and pattern separated by '|', eight of them in the order of kTipos.
const QString kFiltro = QStringLiteral(
    "Fichero QuickReport(*.QRP)|*.QRP|Documento HTML (*.HTM)|*.HTM|Documento PDF (*.PDF)|*.PDF|"
    "Fichero RTF (*.RTF)|*.RTF|Hoja de Excel (*.XLS)|*.XLS|Fichero de texto (*.TXT)|*.TXT|"
    "Documento QRX (XML) (*.QRX)|*.QRX|Delimitado por comas (*.CSV)|*.CSV|");

// ExtensionIndicada after saving a type (".HTML" leaves it as it was).
struct Indicada {
    const char *tipo;
    int valor;
};
// Compared against the upper-cased suffix with its dot: a name ending ".pdf" gives ".PDF" and the
// value 2.
const Indicada kIndicadas[] = {
    {".QRP", 0}, {".HTM", 1}, {".PDF", 2}, {".RTF", 3}, {".XLS", 4}, {".TXT", 5}, {".QRX", 6}, {".CSV", 7},
};

// The filter position (1-based) proposed for IndiceFiltroQRDefecto.
int posicionPropuesta(int indice)
{
    // Maps a stored ExtensionIndicada to a filter position: 0 gives 1 (.QRP), 4 gives 5 (.XLS), 5
    // gives 8; 2 and any value not listed give 3 (.PDF).
    switch (indice) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 8;
    default:
        return 3;
    }
}

bool leerBooleano(const IniFile &ini, const QString &clave, bool defecto)
{
    // Missing or blank text gives the default; "true" in any case gives true; a whole number is
    // true unless zero, so "0" gives false and "1" true; any other text gives the default.
    const QString valor = ini.readString(kConfiguracion, clave).trimmed();
    if (valor.isEmpty())
        return defecto;
    if (valor.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int n = valor.toInt(&ok);
    return ok ? n != 0 : defecto;
}

void avisoSinPermiso()
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("Warning");
    request.caption = QStringLiteral("Aviso");
    request.text = kSinPermiso;
    request.run = [] {
        ui::showErrorBox(kSinPermiso);
        return 1;
    };
    ui::showDialog(request);
}

} // namespace

TQRStandardPreview::TQRStandardPreview(QWidget *parent) : report::ReportPreviewWindow(parent)
{
    setObjectName(QStringLiteral("TQRStandardPreview"));
    connect(addButton(QStringLiteral("Guardar"), QStringLiteral("Guardar")), &QPushButton::clicked, this,
            ui::guarded([this](bool) { SaveClick(); }));
    connect(addButton(QStringLiteral("Enviar email"), QStringLiteral("EnviarEmail")), &QPushButton::clicked, this,
            ui::guarded([this](bool) { SendMailClick(); }));
    // Disabled until pagesAvailable reports there are pages to write.
    button(QStringLiteral("Guardar"))->setEnabled(false);
    // Runs Timer1Timer once, one second after the pages are ready.
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { ui::guardEvent([this] { Timer1Timer(); }); });
}

TQRStandardPreview *TQRStandardPreview::Mostrar(const report::PreparedReport &Informe, QWidget *Propietario)
{
    auto *ventana = new TQRStandardPreview(Propietario);
    // The window deletes itself on close, so the returned pointer is valid only until then.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setReport(Informe);
    ventana->showFitted();
    return ventana;
}

QString TQRStandardPreview::ficheroConfiguracion()
{
    return FicheroListaDireccionesEMail();
}

QString TQRStandardPreview::RutaGestorEmails()
{
    const QString ajuste = LeerClaveRegistroWindows(ClaveRegistroPrograma, QStringLiteral("GestorEmails")).toString();
    // An empty or relative setting falls back to the program folder.
    if (!ajuste.isEmpty() && QFileInfo(ajuste).isAbsolute())
        return ajuste;
    return places::programFolder() + QStringLiteral("Kormi6_GestorEmails.exe");
}

void TQRStandardPreview::pagesAvailable()
{
    report::ReportPreviewWindow::pagesAvailable();
    button(QStringLiteral("Guardar"))->setEnabled(true);
    // Starts the one-second wait after which an unattended preview saves and closes; a further
    // call restarts the wait.
    Timer1.start();
}

void TQRStandardPreview::showEvent(QShowEvent *event)
{
    report::ReportPreviewWindow::showEvent(event);
    // A window that never gets activated (no window manager) still reads
    // the hand-off file once.
    if (!m_activado)
        QTimer::singleShot(0, this, ui::guarded([this] { FormActivate(); }));
}

void TQRStandardPreview::changeEvent(QEvent *event)
{
    report::ReportPreviewWindow::changeEvent(event);
    // Runs on each activation, so an edited hand-off file is read again when the user comes back
    // to the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guardEvent([this] { FormActivate(); });
}

void TQRStandardPreview::FormActivate()
{
    // Set even when there is no hand-off file, so later shows skip the show-time fallback.
    m_activado = true;
    if (!QFileInfo::exists(ficheroConfiguracion()))
        return;
    const IniFile ini(ficheroConfiguracion());
    // Empty when the key is absent; PuedeGuardar defaults to true.
    FFichero = ini.readString(kConfiguracion, QStringLiteral("NombreArchivo"));
    PuedeGuardar = leerBooleano(ini, QStringLiteral("PuedeGuardar"), true);
    // Only a hand-off file that asks for it closes the preview by itself.
    GenerarPDF = leerBooleano(ini, QStringLiteral("GenerarPDF"), false);
}

void TQRStandardPreview::Timer1Timer()
{
    // Fires once; with GenerarPDF unset the preview simply stays open for the user.
    Timer1.stop();
    if (!GenerarPDF)
        return;
    // The window closes whether or not the export wrote anything.
    GuardarFichero();
    close();
}

bool TQRStandardPreview::GuardarFichero()
{
    // The filter is chosen by the file's suffix, e.g. "informe.pdf" looks up "pdf"; an empty name
    // or an unknown suffix writes nothing and returns false.
    const auto filtro = report::exportFilterForExtension(QFileInfo(FFichero).suffix());
    if (FFichero.isEmpty() || !filtro)
        return false;
    report::exportReport(report(), FFichero, *filtro);
    return true;
}

bool TQRStandardPreview::permisoGuardar()
{
    if (PuedeGuardar)
        return true;
    avisoSinPermiso();
    return false;
}

void TQRStandardPreview::SaveClick()
{
    // Cleared first, so after a cancelled dialog, a .QRP save or a type with no filter FFichero
    // stays empty and SendMailClick knows nothing was exported.
    FFichero.clear();
    const IniFile ini(ficheroConfiguracion());
    PuedeGuardar = leerBooleano(ini, QStringLiteral("PuedeGuardar"), true);
    if (!permisoGuardar())
        return;

    // With no stored index the default "2" gives position 3, so the dialog proposes "*.PDF"; a
    // stored 4 gives position 5 and "*.XLS".
    const int indice = ini.readString(kConfiguracion, QStringLiteral("IndiceFiltroQRDefecto"), QStringLiteral("2")).toInt();
    const int posicion = posicionPropuesta(indice);
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Guardar informe");
    request.filter = kFiltro;
    request.filterIndex = posicion;
    request.fileName = QStringLiteral("*") + QLatin1String(kTipos[posicion - 1].extension);
    const auto respuesta = ui::runFileDialog(request, this);
    if (!respuesta || respuesta->fileName.isEmpty())
        return;

    QString nombre = respuesta->fileName;
    QString tipo;
    const QString sufijo = QFileInfo(nombre).suffix();
    // A typed suffix decides the type whatever filter was chosen: "datos.xls" under the PDF filter
    // is written as .XLS. Without a suffix, the chosen filter's extension is appended, e.g. filter
    // 6 turns "datos" into "datos.TXT".
    if (!sufijo.isEmpty()) {
        tipo = QLatin1Char('.') + sufijo.toUpper();
    } else {
        const int p = respuesta->filterIndex;
        tipo = p >= 1 && p <= 8 ? QLatin1String(kTipos[p - 1].extension) : QStringLiteral(".QRP");
        nombre += tipo;
    }
    for (const Indicada &i : kIndicadas)
        if (tipo == QLatin1String(i.tipo))
            ExtensionIndicada = i.valor;
    // The three letters after the dot name the export filter: ".HTML" gives "HTM", ".CSV" gives
    // "CSV".
    const QString extensionFiltro = tipo.mid(1, 3);

    ui::setScreenCursor(Qt::WaitCursor);
    // Restores the cursor on every return below; the explicit reset before the notice lets it show
    // with the normal cursor.
    struct Cursor {
        ~Cursor() { ui::resetScreenCursor(); }
    } cursor;
    // A .QRP is written by the report's own save, with no notice, and leaves FFichero empty.
    if (tipo == QLatin1String(".QRP")) {
        report().save(nombre);
        return;
    }
    const auto filtro = report::exportFilterForExtension(extensionFiltro);
    if (!filtro)
        return;
    report::exportReport(report(), nombre, *filtro);
    ui::resetScreenCursor();
    statusBar()->showMessage(QStringLiteral("Informe guardado: ") + nombre);
    ui::showMessage(QStringLiteral("Informe guardado en: ") + QStringLiteral("\r\n") + nombre);
    FFichero = nombre;
}

void TQRStandardPreview::SendMailClick()
{
    if (QFileInfo::exists(ficheroConfiguracion()))
        PuedeGuardar = leerBooleano(IniFile(ficheroConfiguracion()), QStringLiteral("PuedeGuardar"), true);
    if (!permisoGuardar())
        return;
    // With a file already named, from the hand-off file or an earlier save, it is exported again
    // to refresh it; otherwise SaveClick asks the user, and the send goes on only if that left a
    // file name.
    const bool guardado = !FFichero.isEmpty() ? GuardarFichero() : (SaveClick(), !FFichero.isEmpty());
    // Nothing to send: the save was cancelled or its type has no filter.
    if (!guardado)
        return;
    IniFile ini(ficheroConfiguracion());
    ini.writeString(kConfiguracion, QStringLiteral("RutaAdjunto"), FFichero);
    // Storing the type makes the next Guardar propose it, through posicionPropuesta.
    ini.writeString(kConfiguracion, QStringLiteral("IndiceFiltroQRDefecto"), QString::number(ExtensionIndicada));
    GuardarListaDireccionesEMail(ini, QStringLiteral("No se ha enviado el informe"));
    const QString gestor = RutaGestorEmails();
    // The sender starts in the program folder with no arguments; if it cannot start, the notice
    // names the path that was tried.
    if (!programs::startDetached(gestor, {}, places::programFolder()))
        Aviso(QStringLiteral("No se puede iniciar el gestor de correo ") + gestor);
}

void TQRStandardPreview::print()
{
    // A refused print shows the notice and never reaches the platform's print.
    if (!PuedeImprimir()) {
        Aviso(kSinPermisoImprimir);
        return;
    }
    report::ReportPreviewWindow::print();
}
