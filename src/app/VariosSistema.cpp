#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/Varios.h"
#include "components/qvFormContainer.h"
#include "platform/system/Places.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

QString impresoraElegida;

// The settings of a key "\Software\<organisation>\<application>[\group...]"
// among the machine's settings: the registry's machine root on Windows, an
// ini file of the system's configuration elsewhere. nullptr for any other
// form of key.
std::unique_ptr<QSettings> abrirClave(const QString &Path)
{
    const QStringList partes = Path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (partes.size() < 3 || partes[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0)
        return nullptr;
#ifdef Q_OS_WIN
    const QSettings::Format formato = QSettings::NativeFormat;
#else
    const QSettings::Format formato = QSettings::IniFormat;
#endif
    auto ajustes = std::make_unique<QSettings>(formato, QSettings::SystemScope, partes[1], partes[2]);
    // Only this key's own values, not a wider fallback.
    ajustes->setFallbacksEnabled(false);
    if (partes.size() > 3)
        ajustes->beginGroup(partes.mid(3).join(QLatin1Char('/')));
    return ajustes;
}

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

// --- Settings ---

QVariant LeerClaveRegistroWindows(const QString &Path, const QString &Clave)
{
    const std::unique_ptr<QSettings> ajustes = abrirClave(Path);
    if (!ajustes || !ajustes->contains(Clave))
        return {};
    const QVariant valor = ajustes->value(Clave);
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valor.toInt();
    case QMetaType::QString: {
        // An ini file keeps no kinds: a whole number there was written as one.
#ifndef Q_OS_WIN
        bool entero = false;
        const int numero = valor.toString().toInt(&entero);
        if (entero)
            return numero;
#endif
        return valor.toString();
    }
    default:
        return {};
    }
}

void GuardarClaveRegistro(const QString &Path, const QString &Clave, const QVariant &Valor, TRegDataType Tipo)
{
    const std::unique_ptr<QSettings> ajustes = abrirClave(Path);
    if (!ajustes || !ajustes->isWritable())
        return;
    ajustes->setValue(Clave, Tipo == rdInteger ? QVariant(Valor.toInt()) : QVariant(Valor.toString()));
    ajustes->sync();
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
    if (!QFileInfo(pagina).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(pagina)))
        AvisoError(QStringLiteral("Error"), QStringLiteral("No es posible visualizar el fichero de Ayuda ..."), false);
}

void IrAtras(QWidget *f)
{
    try {
        if (!ContenedorPrincipal) {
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
