/*
 * Builds the program's main window and runs its start-up from the suite's arguments. The
 * constructor lays out a scroll area holding the form container, the Utilidades menu and the
 * globals other code reaches the window by, then calls FormCreate. FormCreate validates the
 * arguments, connects as SYSDBA to upgrade the database and then as the user, reads the company,
 * and opens what the menu option asks for. Modelo 390 runs as a modal dialog whose end requests
 * termination; Modelo 349 and the two template maintenances are embedded through verEmbebida,
 * which creates each once and clears its global when it is destroyed.
 */
#include "shell/FormPrincipal.h"

#include "app/DialogoAviso.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "app/PasoInicio.h"
#include "app/qvForm.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "shell/Arguments.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/system/Places.h"
#include "platform/system/Termination.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/SilentAbort.h"
#include "printing/ImprimirFormulario.h"
#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The hourglass for as long as it lives.
class WaitCursor {
public:
    // Override cursors are kept on a stack, so nested WaitCursors restore in reverse order.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A template being edited in its window is not reopened under it.
bool editando(const ds::DataSet &dataSet)
{
    return dataSet.state() == ds::DataSetState::Edit || dataSet.state() == ds::DataSetState::Insert;
}

// A template set read again (another user's templates with it) stays on
// the template it showed, when that is still there: the window that shows
// it comes back on the template its list marks.
void reabrirEnRegistro(ds::DataSet &Set, const QString &Clave, const std::function<void()> &Abrir)
{
    // The key is read before Abrir because reopening may change the current record; an inactive or
    // empty set gives a null key and no locate.
    const QVariant clave = Set.active() && !Set.isEmpty() ? Set.fieldByName(Clave).value() : QVariant();
    Abrir();
    if (!clave.isNull() && Set.active() && !Set.isEmpty())
        Set.locate(Clave, clave);
}

const QColor containerColour(126, 167, 228);   // $E4A77E
const QColor containerFontColour(240, 202, 166); // $A6CAF0

} // namespace

TFormPrincipal::TFormPrincipal(TDatos &datos, TDatosSesion &sesion, const QStringList &arguments,
                               QWidget *parent)
    : QMainWindow(parent), m_datos(datos), m_sesion(sesion)
{
    // Other units reach the main window through this global; the destructor clears it only while
    // it still points here.
    FormPrincipal = this;
    setWindowTitle(QStringLiteral(" Modulo 349"));
    setObjectName(QStringLiteral("FormPrincipal"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    PanelBotones = new QFrame(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    PanelBotones->setFrameShape(QFrame::Panel);
    PanelBotones->setFrameShadow(QFrame::Sunken);
    ScrollBox = new QScrollArea(PanelBotones);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setProperty("Tag", 9999);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    qvFormContainer = new TqvFormContainer;
    qvFormContainer->setObjectName(QStringLiteral("qvFormContainer"));
    QPalette containerPalette = qvFormContainer->palette();
    containerPalette.setColor(QPalette::Window, containerColour);
    containerPalette.setColor(QPalette::WindowText, containerFontColour);
    qvFormContainer->setPalette(containerPalette);
    QFont containerFont(QStringLiteral("Tahoma"));
    containerFont.setPointSize(10);
    qvFormContainer->setFont(containerFont);
    ScrollBox->setWidget(qvFormContainer);
    ContenedorPrincipal = qvFormContainer;
    // Lets other windows open the form maintenance on a given type and form through this window.
    MantenimientoFormulariosPrincipal = [this](int Tipo, int Formulario) { VerMantenimientoFormularios(Tipo, Formulario); };
    auto *panelLayout = new QVBoxLayout(PanelBotones);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(ScrollBox);
    setCentralWidget(PanelBotones);
    statusBar()->hide();

    QMenu *utilidades = menuBar()->addMenu(QStringLiteral("&Utilidades"));
    MantenimientoFormularios = utilidades->addAction(QStringLiteral("Mantenimiento Formularios"));
    MantenimientoFormularios->setObjectName(QStringLiteral("MantenimientoFormularios"));
    connect(MantenimientoFormularios, &QAction::triggered, this,
            ui::guarded([this](bool) { MantenimientoFormulariosClick(); }));
    MantenimientoListados = utilidades->addAction(QStringLiteral("Mantenimiento Listados"));
    MantenimientoListados->setObjectName(QStringLiteral("MantenimientoListados"));
    connect(MantenimientoListados, &QAction::triggered, this,
            ui::guarded([this](bool) { MantenimientoListadosClick(); }));

    // The menu bar's height is added so about 755 pixels remain for the central panel.
    resize(1026, 755 + menuBar()->sizeHint().height());
    // Centred on the primary screen's free area; with no screen the window keeps its default
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Called last, once the container exists, since start-up may embed a window in it or set its
    // background.
    FormCreate(arguments);
}

void CerrarProgramaPorSenal()
{
    // Each window's closeEvent may refuse; one visible window left, other than a popup or tooltip,
    // means no termination is requested.
    QApplication::closeAllWindows();
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return;
    termination::requestTermination();
}

TFormPrincipal::~TFormPrincipal()
{
    if (FormPrincipal == this)
        FormPrincipal = nullptr;
    // Cleared only when they still point at this window's parts, so another window that took them
    // over keeps them.
    if (ContenedorPrincipal == qvFormContainer)
        ContenedorPrincipal = nullptr;
    MantenimientoFormulariosPrincipal = nullptr;
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    bool cerrar = true;
    // cerrar is false while the check runs, so a refused confirmation or any early exit from the
    // guarded block ignores the close; only windows the container holds are asked.
    ui::guardEvent([&] {
        cerrar = false;
        for (TFormMantenimiento *ventana : qvFormContainer->findChildren<TFormMantenimiento *>())
            if (qvFormContainer->ContainsForm(ventana) && !ventana->ConfirmarCambiosAlCerrar())
                return;
        cerrar = true;
    });
    if (cerrar)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void TFormPrincipal::FormCreate(const QStringList &values)
{
    const Arguments arguments(values);
    // With no arguments at all, the notice is shown and termination requested, but the background
    // is still loaded.
    if (arguments.empty()) {
        Aviso(QStringLiteral("Error, faltan parametros de entrada"));
        termination::requestTermination(Arguments::RefusedExitCode);
        CargarFondo();
        return;
    }
    try {
        arguments.check();
    } catch (const ErrorArgumentos &e) {
        // Nothing can work on arguments the program does not understand.
        Aviso(QString::fromStdString(e.what()));
        // The refusal exit code tells the suite its arguments were rejected; the window gets no
        // background.
        termination::requestTermination(Arguments::RefusedExitCode);
        return;
    }
    try {
        StartUp(arguments);
    } catch (const std::exception &e) {
        // Whatever failed, the window never goes on with the administrator's
        // connection: it is closed unless the user's replaced it.
        if (!m_conexionUsuario)
            m_sesion.BaseDatos.close();
        // A SilentAbort thrown from the error report stops here, while any other exception from it
        // leaves FormCreate; either way CargarFondo is skipped.
        try {
            ErrorNoBaseDatos(e);
        } catch (const ui::SilentAbort &) {
            // The notice was the report; the main window opens all the same.
        }
        return;
    }
    CargarFondo();
}

void TFormPrincipal::StartUp(const Arguments &arguments)
{
    // Arguments read: 1 database, 2 user id, 3 user name, 4 user password, 6 year, 7 menu option,
    // 8 SYSDBA password, 9 second database or "X"; 5 is not read here. check has already passed 2
    // and 7, so integer cannot throw for them.
    ParBaseDatos = arguments.text(1);
    ParIdUsuario = arguments.integer(2);
    m_ejercicioArgumento = arguments.text(6);
    // The year kept for the rest of the program has no blanks; m_ejercicioArgumento keeps the text
    // as typed.
    Ejercicio_0 = m_ejercicioArgumento.trimmed();
    m_opcionMenu = arguments.integer(7);
    Password_SYSDBA = arguments.text(8);
    ParBaseDatosN1 = arguments.text(9);
    UsuarioActivo = ParIdUsuario;
    m_datos.setUsuarioActivo(UsuarioActivo);

    // Only menu option 3 with a ninth argument other than "X" touches a second database, and it
    // happens first because ConectarSegundaBaseDatos borrows BaseDatos, which the SYSDBA
    // connection below then replaces.
    if (ParBaseDatosN1 != QLatin1String("X") && m_opcionMenu == 3)
        ConectarSegundaBaseDatos();

    const QString usuario = arguments.text(3);
    // Order matters: SYSDBA connects and upgrades the database, then that connection is replaced
    // by the user's own with the password from argument 4.
    PasoInicio(QStringLiteral("Error al conectar con la base de datos %1 como administrador (SYSDBA)").arg(ParBaseDatos),
               [&] { Conectar(ParBaseDatos, QStringLiteral("SYSDBA"), Password_SYSDBA); });
    PasoInicio(QStringLiteral("Error al actualizar la base de datos %1").arg(ParBaseDatos),
               [&] { m_sesion.ActualizarBD(); });
    PasoInicio(QStringLiteral("Error al conectar con la base de datos %1 como el usuario %2").arg(ParBaseDatos, usuario),
               [&] { Conectar(ParBaseDatos, usuario, arguments.text(4)); });
    // Set only once the user's connection is open; a failure before this makes FormCreate close
    // the administrator's connection.
    m_conexionUsuario = true;
    PasoInicio(QStringLiteral("Error al leer la empresa de la base de datos %1").arg(ParBaseDatos),
               [&] { Decimales = m_datos.AbrirEmpresa(); });

    // Options 1 and 2 open their model; any other leaves the main window with its Utilidades menu.
    if (m_opcionMenu == 1)
        VerModelo349();
    else if (m_opcionMenu == 2)
        VerModelo390();
}

void TFormPrincipal::Conectar(const QString &baseDatos, const QString &usuario, const QString &password)
{
    fb::Database &db = m_sesion.BaseDatos;
    // Closed before the parameters change, so each call opens a fresh connection; the old
    // parameters are cleared rather than added to.
    db.close();
    db.params().clear();
    db.params() << QStringLiteral("user_name=") + usuario << QStringLiteral("password=") + password
                << QStringLiteral("lc_ctype=ISO8859_1");
    db.setDatabaseName(baseDatos);
    try {
        db.open();
    } catch (const fb::Error &e) {
        // Only the not-a-database error is reworded, with the file name ahead of the engine's
        // text; every other error propagates unchanged.
        if (!e.isNotADatabase())
            throw;
        throw e.withMessage(QStringLiteral("El fichero %1 no es una base de datos de la empresa.\r\n").arg(baseDatos)
                            + e.engineMessage());
    }
}

void TFormPrincipal::ConectarSegundaBaseDatos()
{
    // A second database is upgraded too; nothing of it may stop the start-up.
    try {
        // The main BaseDatos is borrowed for the upgrade; StartUp's next Conectar closes it and
        // reconnects it to the first database. BaseDatos1 is left open on the second database as
        // SYSDBA.
        Conectar(ParBaseDatosN1, QStringLiteral("SYSDBA"), Password_SYSDBA);
        m_sesion.ActualizarBD();
        fb::Database &db1 = m_sesion.BaseDatos1;
        db1.close();
        db1.params().clear();
        db1.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + Password_SYSDBA;
        db1.setDatabaseName(ParBaseDatosN1);
        db1.open();
    } catch (const std::exception &) {
    }
}

void TFormPrincipal::CargarFondo()
{
    QPixmap picture;
    // A missing or unreadable logo leaves a null pixmap, i.e. no background picture.
    if (!picture.load(places::programFolder() + QStringLiteral("K6Logotipo2.bmp")))
        picture = QPixmap();
    qvFormContainer->setBackgroundPicture(picture);
}

void TFormPrincipal::VerModelo390()
{
    std::unique_ptr<QDialog> window;
    QString kind;
    // The year text picks the form: "2012" and "2011" have their own versions, every other year
    // gets the general one.
    if (m_ejercicioArgumento == QLatin1String("2012")) {
        FormModelo390_2012 = new TFormModelo390_2012;
        window.reset(FormModelo390_2012);
        kind = QStringLiteral("TFormModelo390_2012");
    } else if (m_ejercicioArgumento == QLatin1String("2011")) {
        FormModelo390_2011 = new TFormModelo390_2011;
        window.reset(FormModelo390_2011);
        kind = QStringLiteral("TFormModelo390_2011");
    } else {
        FormModelo390 = new TFormModelo390;
        window.reset(FormModelo390);
        kind = QStringLiteral("TFormModelo390");
    }
    // Declared after window, so it is destroyed first: the globals are cleared and termination
    // requested before the dialog is deleted, also when the seam or exec throws.
    struct Finish {
        ~Finish()
        {
            FormModelo390 = nullptr;
            FormModelo390_2011 = nullptr;
            FormModelo390_2012 = nullptr;
            termination::requestTermination();
        }
    } finish;
    ui::DialogRequest request;
    request.kind = kind;
    request.caption = window->windowTitle();
    request.run = [&]() { return window->exec(); };
    // Whatever the result, the program is set to end when this returns.
    ui::showDialog(request);
}

namespace {

// Creates an embedded window on first demand and shows it in the container.
template <typename Form, typename Reopen, typename Prepare>
void verEmbebida(TqvFormContainer *container, Form *&unitVariable, Reopen reopen, Prepare prepare)
{
    // Asking for the window already shown in a non-empty container does nothing, so nothing is
    // read again.
    WaitCursor wait;
    if (container->ActiveForm() == unitVariable && unitVariable && container->FormCount() > 0)
        return;
    // The window shown is left before anything of the other one is read:
    // what is typed in it is stored, or the switch is not made.
    if (!container->DejarFormularioActivo())
        return;
    // Runs only after the active window has been left, so the data is never read again under a
    // window with unsaved typing.
    reopen();
    // A window the container no longer holds is replaced by a new one.
    if (!unitVariable || !container->ContainsForm(unitVariable)) {
        Form *form = nullptr;
        try {
            form = new Form(container);
            prepare(*form);
        } catch (const std::exception &e) {
            // The form, possibly partly built, goes to the error report; the global stays null so
            // the next request tries again.
            ErrorNoBaseDatos(e, form);
            unitVariable = nullptr;
            return;
        }
        unitVariable = form;
        // The global, captured by reference, is cleared on destruction only if it still names this
        // window and not a newer one.
        QObject::connect(form, &QObject::destroyed, [&unitVariable, form]() {
            if (unitVariable == form)
                unitVariable = nullptr;
        });
    }
    // AlineamientoFormulario decides how the window is placed in the container.
    container->ShowFormEx(unitVariable, false, unitVariable->AlineamientoFormulario);
}

} // namespace

void TFormPrincipal::VerModelo349()
{
    // Modelo 349 reads nothing again and needs no preparation.
    verEmbebida(qvFormContainer, FormMantenimientoModelo349, [] {}, [](TFormMantenimientoModelo349 &) {});
}

void TFormPrincipal::VerMantenimientoFormularios(int TipoFormulario, int Formulario)
{
    verEmbebida(qvFormContainer, FormMantenimientoFormularios,
                [this] {
                    // A set being edited or inserted into is not read again, so the changes in
                    // progress are kept.
                    if (!editando(m_datos.tFormularios))
                        reabrirEnRegistro(m_datos.tFormularios, QStringLiteral("IDFORMULARIOS"),
                                          [this] { m_datos.AbrirDsFormularios(); });
                },
                [=](TFormMantenimientoFormularios &form) {
                    // The targets reach only a newly created window; an existing one is shown as
                    // it stands.
                    form.TipoFormularioAbrir = TipoFormulario;
                    form.FormularioAbrir = Formulario;
                });
}

void TFormPrincipal::VerMantenimientoListados(int TipoListado, int Listado)
{
    verEmbebida(qvFormContainer, FormMantenimientoListados,
                [this] {
                    if (!editando(m_datos.tListados))
                        reabrirEnRegistro(m_datos.tListados, QStringLiteral("IDLISTADOS"),
                                          [this] { m_datos.AbrirDsListados(); });
                },
                [=](TFormMantenimientoListados &form) {
        // As for forms, TipoListado and Listado apply only when the window is created.
        form.TipoListadoAbrir = TipoListado;
        form.ListadoAbrir = Listado;
    });
}

void TFormPrincipal::MantenimientoFormulariosClick()
{
    // From the menu both targets are zero.
    VerMantenimientoFormularios(0, 0);
}

void TFormPrincipal::MantenimientoListadosClick()
{
    VerMantenimientoListados(0, 0);
}
