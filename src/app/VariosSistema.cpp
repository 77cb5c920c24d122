#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/Varios.h"
#include "components/qvFormContainer.h"
#include "platform/ui/Desktop.h"
#include "platform/system/Places.h"

#include <QPrinterInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

QString impresoraElegida;

} // namespace

// --- Printers ---

QString ImpresoraSeleccionadaProceso()
{
    return impresoraElegida.isEmpty() ? QPrinterInfo::defaultPrinterName() : impresoraElegida;
}

bool SetDefaultPrinter(int PrinterNumber)
{
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    if (PrinterNumber < 0 || PrinterNumber >= impresoras.size())
        return false;
    impresoraElegida = impresoras[PrinterNumber];
    return true;
}

void SeleccionarImpresoraPorDefecto(int Impresora)
{
    if (!SetDefaultPrinter(Impresora))
        AvisoError(QStringLiteral("Aviso"),
                   QStringLiteral("Fallo al establecer la impresora: %1").arg(Impresora), false);
}

bool EsWindowsNT()
{
    // Choosing a printer works one way everywhere now.
    return true;
}

// --- Help, windows and files ---

void Ayuda(const QString &FicheroAyuda)
{
    // The suite keeps the browser choice here; the desktop's browser opens
    // the page now, but the value is still created as the suite expects.
    const QString navegador = QStringLiteral("Navegador");
    if (LeerClaveRegistroWindows(ClaveRegistroPrograma, navegador).isNull())
        GuardarClaveRegistro(ClaveRegistroPrograma, navegador, 0, rdInteger);

    // One local file, blanks in the path included.
    const QString pagina = places::programFolder() + QStringLiteral("Ayuda/") + FicheroAyuda;
    if (!desktop::openDocument(pagina))
        AvisoError(QStringLiteral("Error"), QStringLiteral("No es posible visualizar el fichero de Ayuda ..."), false);
}

void IrAtras(QWidget *f)
{
    try {
        if (!ContenedorPrincipal) {
            if (f)
                f->close();
            delete f;
            return;
        }
        ContenedorPrincipal->DestroyForm(f);
        if (QWidget *anterior = ContenedorPrincipal->FormCount() > 0 ? ContenedorPrincipal->LastForm() : nullptr) {
            try {
                // A list/record window says how it is aligned; others fill the container.
                const QVariant alineamiento = anterior->property("AlineamientoFormulario");
                ContenedorPrincipal->ShowFormEx(anterior, false,
                                                alineamiento.isValid() ? TFormContainerAlign(alineamiento.toInt())
                                                                       : fcfaClient);
            } catch (const std::exception &) {
                // The previous window stays as it was.
            }
        }
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("\t\n\t\nError en Ir atr\u00E1s"), QString::fromUtf8(e.what()));
    }
}

QString FotocopiaTemporal()
{
    // A folder only this user can enter, removed when the program ends.
    static const std::unique_ptr<QTemporaryDir> carpeta = std::make_unique<QTemporaryDir>();
    if (!carpeta->isValid())
        throw std::runtime_error(("No se puede crear la carpeta temporal: " + carpeta->errorString()).toStdString());
    return carpeta->filePath(QStringLiteral("FotocopiaTemporal.qrp"));
}

void MenuVentanas()
{
}
