// Settings, help pages, back navigation, the temporary report copy and the
// printer choice of the shared routines.
#include "app/Varios.h"
#include "components/qvFormContainer.h"
#include "platform/system/Places.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinterInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The machine's settings in a temporary folder for one test.
class SettingsFolder {
public:
    // While the object lives, system-scope INI settings are read from and written to the temporary
    // folder; the destructor sets a fixed system path back, not whatever was set before.
    SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_dir.path()); }
    ~SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("/etc/xdg")); }
    // The file the program's settings key lands in, under an organisation subfolder and a program
    // subfolder.
    QString file() const { return m_dir.filePath(QStringLiteral("Quorvia/Nubra7 SQL.ini")); }

private:
    QTemporaryDir m_dir;
};

TEST(Registro, ValuesComeBackOfTheirKind)
{
    SettingsFolder carpeta;
    const QString clave = ClaveRegistroPrograma;
    EXPECT_TRUE(LeerClaveRegistroWindows(clave, "Navegador").isNull());
    // Each value reads back with the kind it was stored as: an int QVariant for rdInteger and a
    // string for rdString; an unknown name gives a null QVariant.
    GuardarClaveRegistro(clave, "Navegador", 1, rdInteger);
    GuardarClaveRegistro(clave, "Ruta", "C:\\Nubra7", rdString);
    EXPECT_EQ(LeerClaveRegistroWindows(clave, "Navegador"), QVariant(1));
    EXPECT_EQ(LeerClaveRegistroWindows(clave, "Ruta"), QVariant(QStringLiteral("C:\\Nubra7")));
    EXPECT_TRUE(QFileInfo::exists(carpeta.file()));
    EXPECT_TRUE(LeerClaveRegistroWindows(clave, "Otro").isNull());
    // Only keys of the form \Software\<organisation>\<program>.
    EXPECT_TRUE(LeerClaveRegistroWindows("\\Quorvia", "Navegador").isNull());
}

// Receives the pages the desktop is asked to open.
class Escritorio : public QObject {
    Q_OBJECT
public:
    // Registering a handler for the file scheme sends QDesktopServices URL requests for local
    // files to abrir, which is named by string and so must stay a slot; the destructor removes the
    // handler.
    Escritorio() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    ~Escritorio() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> abiertas;

public slots:
    void abrir(const QUrl &url) { abiertas << url; }
};

TEST(Ayuda, OpensThePageOfTheHelpFolderThroughTheDesktop)
{
    SettingsFolder ajustes;
    QTemporaryDir programa;
    // The program folder ends in '/', and the help pages live in its Ayuda subfolder; the page
    // only needs to exist.
    const QString carpeta = programa.filePath(QStringLiteral("Nubra 7 SQL/"));
    ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral("Ayuda")));
    QFile pagina(carpeta + QStringLiteral("Ayuda/Modelo 349.htm"));
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    places::setProgramFolder(carpeta);

    ScriptedDialogs dialogos;
    Escritorio escritorio;
    Ayuda(QStringLiteral("Modelo 349.htm"));
    ASSERT_EQ(escritorio.abiertas.size(), 1);
    EXPECT_EQ(escritorio.abiertas[0].toLocalFile(), QFileInfo(pagina).absoluteFilePath());
    EXPECT_TRUE(dialogos.shown().empty());
    // The browser setting is created when missing.
    EXPECT_EQ(LeerClaveRegistroWindows(ClaveRegistroPrograma, "Navegador"), QVariant(0));

    // A missing page opens nothing and shows one error dialog instead.
    Ayuda(QStringLiteral("NoExiste.htm"));
    EXPECT_EQ(escritorio.abiertas.size(), 1);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].kind, "AvisoError");
    EXPECT_EQ(dialogos.shown()[0].text, "Error");
    EXPECT_EQ(dialogos.shown()[0].details, "No es posible visualizar el fichero de Ayuda ...");
    places::setProgramFolder({});
}

TEST(IrAtras, ClosesTheWindowAndShowsTheOneBefore)
{
    QWidget principal;
    auto *contenedor = new TqvFormContainer(&principal);
    contenedor->resize(400, 300);
    ContenedorPrincipal = contenedor;

    auto *lista = new QWidget;
    lista->resize(100, 80);
    lista->setProperty("AlineamientoFormulario", int(fcfaCenter));
    auto *otra = new QWidget;
    otra->resize(100, 80);
    auto *ficha = new QWidget;
    // The windows are shown in order, so each close returns to the window shown before it; closed
    // windows are deleted later, which is why the posted deferred deletions are sent after each
    // IrAtras.
    contenedor->ShowFormEx(lista, false, fcfaTopLeft);
    contenedor->ShowFormEx(otra, false, fcfaNone);
    contenedor->ShowFormEx(ficha, false, fcfaClient);
    QPointer<QWidget> cerrada = ficha;

    IrAtras(ficha);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cerrada.isNull());
    EXPECT_EQ(contenedor->ActiveForm(), otra);
    // Without an alignment of its own the window fills the container.
    EXPECT_EQ(otra->geometry(), contenedor->rect());

    IrAtras(otra);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contenedor->ActiveForm(), lista);
    // lista was shown top-left but has its own centre alignment: (400 - 100) / 2 = 150 and (300 -
    // 80) / 2 = 110.
    EXPECT_EQ(lista->pos(), QPoint(150, 110));

    IrAtras(lista);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contenedor->FormCount(), 0);
    EXPECT_EQ(contenedor->ActiveForm(), nullptr);
    // Resets the global container so later tests do not reach this destroyed one.
    ContenedorPrincipal = nullptr;
}

TEST(FotocopiaTemporal, IsOneFileOfThisUserForTheWholeRun)
{
    // A second call gives the same path. The file sits outside the program folder, in a folder
    // that group and others can neither read nor write.
    const QString fichero = FotocopiaTemporal();
    EXPECT_EQ(FotocopiaTemporal(), fichero);
    const QFileInfo info(fichero);
    EXPECT_EQ(info.fileName(), "FotocopiaTemporal.qrp");
    EXPECT_NE(info.absolutePath() + '/', places::programFolder());
    const QFileInfo carpeta(info.absolutePath());
    ASSERT_TRUE(carpeta.isDir());
    EXPECT_EQ(carpeta.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST(Impresoras, OnlyAPrinterOfTheSystemListCanBeChosen)
{
    ScriptedDialogs dialogos;
    const int cuantas = int(QPrinterInfo::availablePrinterNames().size());
    // Indices below 0 or at the count of system printers are refused, and the process printer
    // stays the system default. Asking to select such an index shows one error naming the failure.
    // When a printer exists, the last index is accepted.
    EXPECT_FALSE(SetDefaultPrinter(-1));
    EXPECT_FALSE(SetDefaultPrinter(cuantas));
    EXPECT_EQ(ImpresoraSeleccionadaProceso(), QPrinterInfo::defaultPrinterName());
    SeleccionarImpresoraPorDefecto(cuantas);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].kind, "AvisoError");
    EXPECT_TRUE(dialogos.shown()[0].details.startsWith("Fallo al establecer la impresora: "));
    if (cuantas > 0) {
        EXPECT_TRUE(SetDefaultPrinter(cuantas - 1));
        EXPECT_EQ(ImpresoraSeleccionadaProceso(), QPrinterInfo::availablePrinterNames().back());
    }
}

} // namespace

#include "VariosSistema_test.moc"
