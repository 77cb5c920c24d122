// The start-up sequence of the main window against an embedded company
// database: arguments, connections, company record, dispatch, menu.
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Database.h"
#include "platform/system/Places.h"
#include "platform/system/Termination.h"
#include "platform/ui/EventGuard.h"
#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StartUpTest : public ::testing::Test {
protected:
    // One company database serves the whole suite and is built once. Its decimals are set to 3 as
    // administrator, so the connection test can see Decimales read from the company record.
    static void SetUpTestSuite()
    {
        company = new TempDatabase(fixtures::DemoCompanyOptions{.vatBookEntries = 20, .cashMovements = 0});
        company->run(QStringLiteral("UPDATE EMPRESAS SET NUMDECIMALES_EMP = 3"), TempDatabase::adminName());
    }
    static void TearDownTestSuite()
    {
        delete company;
        company = nullptr;
    }
    // Clears the program folder that some tests point at a temporary folder.
    void TearDown() override { places::setProgramFolder({}); }

    // Builds the nine start-up arguments for the shared company and the test user. From the cases
    // below, the year is the sixth and the option the seventh, and a second-database argument of
    // "X" means no second database is opened.
    static QStringList args(const QString &year, int option, const QString &second = QStringLiteral("X"))
    {
        return ProgramRun::arguments(company->path(), TempDatabase::userName(), QString(), year, option, QString(),
                                     second);
    }

    static TempDatabase *company;
    ScriptedDialogs dialogs;
};

TempDatabase *StartUpTest::company = nullptr;

TEST_F(StartUpTest, WithoutArgumentsTheNoticeShowsAndTheProgramEnds)
{
    ProgramRun run({});
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Error, faltan parametros de entrada"));
    EXPECT_TRUE(termination::terminationRequested());
    EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
}

// Option 3 connects as the test user, not the administrator, and embeds no window; the user id 2
// comes from the arguments and the 3 decimals from the suite's update.
TEST_F(StartUpTest, ConnectsAsTheUserAndLoadsTheCompany)
{
    ProgramRun run(args(QStringLiteral("2016"), 3));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(run.datosSesion.BaseDatos.connected());
    EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
    EXPECT_EQ(ParBaseDatos, company->path());
    EXPECT_EQ(ParIdUsuario, 2);
    EXPECT_EQ(UsuarioActivo, 2);
    EXPECT_EQ(Ejercicio_0, QStringLiteral("2016"));
    EXPECT_EQ(Decimales, 3);
    EXPECT_TRUE(run.datos.tEmpresas.active());
    EXPECT_FALSE(termination::terminationRequested());
    EXPECT_EQ(run.window->qvFormContainer->FormCount(), 0);
}

// One dispatch case: the option, year and second-database arguments, the modal window kind
// expected, and whether the Modelo 349 window is embedded.
struct DispatchCase {
    const char *name;
    int option;
    const char *year;
    const char *second;
    const char *modalWindow; // the modal window run, or "" for none
    bool modelo349;          // the Modelo 349 window is embedded
};

class StartUpDispatchTest : public StartUpTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(StartUpDispatchTest, OpensWhatTheOptionAndYearAsk)
{
    const DispatchCase &c = GetParam();
    ProgramRun run(args(QString::fromUtf8(c.year), c.option, QString::fromUtf8(c.second)));
    const QString modal = QString::fromUtf8(c.modalWindow);
    // A modal window that ran appears in the dialog kinds under its class name, and any other
    // dialog would fail the check.
    EXPECT_EQ(dialogs.kinds(), modal.isEmpty() ? QStringList() : QStringList{modal});
    // A Modelo 390 window ends the program when it closes.
    EXPECT_EQ(termination::terminationRequested(), !modal.isEmpty());
    TqvFormContainer *container = run.window->qvFormContainer;
    if (c.modelo349) {
        ASSERT_NE(FormMantenimientoModelo349, nullptr);
        EXPECT_EQ(container->ActiveForm(), FormMantenimientoModelo349);
    } else {
        // Without the Modelo 349 window nothing is embedded, even when a modal window ran.
        EXPECT_EQ(container->FormCount(), 0);
    }
    EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
    // Every window opens over the main window and its template menu.
    const QList<QAction *> menus = run.window->menuBar()->actions();
    // Whatever the option, the menu bar has one menu with two actions, visible and enabled.
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&Utilidades"));
    ASSERT_NE(menus[0]->menu(), nullptr);
    EXPECT_TRUE(menus[0]->isVisible() && menus[0]->isEnabled());
    EXPECT_EQ(menus[0]->menu()->actions().size(), 2);
}

// Option 1 embeds Modelo349. Option 2 picks a form by the year text: 2012 and 2011 get their own
// and other years the current one, so "2012 " with a trailing blank gets the current form. Any
// other whole number, including 0 and negatives, takes the utilities path with no window.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpDispatchTest,
    ::testing::Values(DispatchCase{"Modelo349", 1, "2016", "X", "", true},
                      DispatchCase{"Layout2012", 2, "2012", "X", "TFormModelo390_2012", false},
                      DispatchCase{"Layout2011", 2, "2011", "X", "TFormModelo390_2011", false},
                      DispatchCase{"Current2016", 2, "2016", "X", "TFormModelo390", false},
                      DispatchCase{"Current2013", 2, "2013", "X", "TFormModelo390", false},
                      DispatchCase{"TrailingBlankIsNot2012", 2, "2012 ", "X", "TFormModelo390", false},
                      DispatchCase{"UtilitiesNoSecond", 3, "2016", "X", "", false},
                      // Any other whole number opens the main window with its menu.
                      DispatchCase{"UtilitiesFour", 4, "2016", "X", "", false},
                      DispatchCase{"UtilitiesNine", 9, "2016", "X", "", false},
                      DispatchCase{"UtilitiesZero", 0, "2016", "X", "", false},
                      DispatchCase{"UtilitiesNegative", -1, "2016", "X", "", false},
                      // "x" is not "X": the second database is tried and fails silently.
                      DispatchCase{"UtilitiesLowerCaseX", 3, "2016", "x", "", false},
                      // Blanks around the year are the suite's: the year is 2016.
                      DispatchCase{"BlanksAroundTheYear", 2, " 2016 ", "X", "TFormModelo390", false}),
    [](const ::testing::TestParamInfo<DispatchCase> &info) { return std::string(info.param.name); });

TEST_F(StartUpTest, OptionThreeOpensTheSecondDatabaseToo)
{
    TempDatabase second;
    // A real second path with option 3 connects BaseDatos1, while the main connection stays on the
    // company database as the test user.
    ProgramRun run(args(QStringLiteral("2016"), 3, second.path()));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(run.datosSesion.BaseDatos1.connected());
    EXPECT_EQ(run.datosSesion.BaseDatos.databaseName(), company->path());
    EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
}

TEST_F(StartUpTest, OnlyOptionThreeOpensTheSecondDatabase)
{
    TempDatabase second;
    // The same second path with option 4 leaves BaseDatos1 unconnected.
    ProgramRun run(args(QStringLiteral("2016"), 4, second.path()));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(run.datosSesion.BaseDatos1.connected());
    EXPECT_EQ(run.datosSesion.BaseDatos.databaseName(), company->path());
}

// One bad command line: how many arguments there are, which one is replaced and with what, and the
// exact notice expected.
struct BadArguments {
    const char *name;
    int count;          // arguments given (the first of the nine valid ones)
    int position;       // the one replaced, 0 for none
    const char *value;  // what it holds
    const char *notice; // the notice shown
};

class StartUpBadArgumentsTest : public StartUpTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(StartUpBadArgumentsTest, NameTheArgumentAndEndTheProgram)
{
    const BadArguments &c = GetParam();
    // Traced: a valid list is built, the 1-based position is overwritten, and the list is padded
    // with "X" or cut to count. Ten is the nine valid arguments plus one "X"; One is only the
    // database path.
    QStringList arguments = args(QStringLiteral("2016"), 3);
    if (c.position > 0)
        arguments[c.position - 1] = QString::fromUtf8(c.value);
    while (arguments.size() < c.count)
        arguments << QStringLiteral("X");
    arguments = arguments.mid(0, c.count);
    ProgramRun run(arguments);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.notice));
    EXPECT_TRUE(termination::terminationRequested());
    // Every bad-argument case ends the program with exit code 2, with no connection and no
    // embedded window.
    EXPECT_EQ(termination::exitCode(), 2);
    EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
    EXPECT_EQ(run.window->qvFormContainer->FormCount(), 0);
}

// The year must be four digits between 2000 and 2099, so a sign or a fifth digit is refused. The
// user id and the option must be whole numbers, and a database argument of only a blank counts as
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpBadArgumentsTest,
    ::testing::Values(
        BadArguments{"None", 0, 0, "", "Error, faltan parametros de entrada"},
        BadArguments{"One", 1, 0, "", "Error, faltan parametros de entrada: se esperan 9 y se han recibido 1"},
        BadArguments{"Three", 3, 0, "", "Error, faltan parametros de entrada: se esperan 9 y se han recibido 3"},
        BadArguments{"Eight", 8, 0, "", "Error, faltan parametros de entrada: se esperan 9 y se han recibido 8"},
        BadArguments{"Ten", 10, 0, "", "Error, sobran parametros de entrada: se esperan 9 y se han recibido 10"},
        BadArguments{"NoDatabase", 9, 1, " ", "El parámetro 1 (base de datos) está vacío"},
        BadArguments{"UserIdText", 9, 2, "dos",
                     "El parámetro 2 (identificador del usuario) no es un número entero válido: \"dos\""},
        BadArguments{"UserIdEmpty", 9, 2, "",
                     "El parámetro 2 (identificador del usuario) no es un número entero válido: \"\""},
        BadArguments{"Year1899", 9, 6, "1899",
                     "El parámetro 6 (ejercicio) no es un año válido: \"1899\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"Year1999", 9, 6, "1999",
                     "El parámetro 6 (ejercicio) no es un año válido: \"1999\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"Year2100", 9, 6, "2100",
                     "El parámetro 6 (ejercicio) no es un año válido: \"2100\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"YearEmpty", 9, 6, "",
                     "El parámetro 6 (ejercicio) no es un año válido: \"\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"YearWords", 9, 6, "dosmil",
                     "El parámetro 6 (ejercicio) no es un año válido: \"dosmil\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"YearFiveDigits", 9, 6, "20160",
                     "El parámetro 6 (ejercicio) no es un año válido: \"20160\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"YearSigned", 9, 6, "+201",
                     "El parámetro 6 (ejercicio) no es un año válido: \"+201\" (se espera un año de cuatro cifras "
                     "entre 2000 y 2099)"},
        BadArguments{"OptionText", 9, 7, "tres",
                     "El parámetro 7 (opción del menú) no es un número entero válido: \"tres\""},
        BadArguments{"OptionEmpty", 9, 7, "",
                     "El parámetro 7 (opción del menú) no es un número entero válido: \"\""},
        BadArguments{"OptionLetter", 9, 7, "x",
                     "El parámetro 7 (opción del menú) no es un número entero válido: \"x\""},
        BadArguments{"OptionDecimal", 9, 7, "3.5",
                     "El parámetro 7 (opción del menú) no es un número entero válido: \"3.5\""}),
    [](const ::testing::TestParamInfo<BadArguments> &info) { return std::string(info.param.name); });

TEST_F(StartUpTest, TheFirstAndLastAcceptedYearsStartTheProgram)
{
    // Both ends of the year range start normally; the dialog record is cleared on each pass so the
    // first run's dialogs do not count in the second.
    for (const char *year : {"2000", "2099"}) {
        dialogs.clear();
        ProgramRun run(args(QString::fromLatin1(year), 3));
        EXPECT_TRUE(dialogs.shown().empty()) << year;
        EXPECT_FALSE(termination::terminationRequested());
        EXPECT_EQ(Ejercicio_0, QString::fromLatin1(year));
    }
}

TEST_F(StartUpTest, AFailedConnectionNamesItAndLeavesNoConnection)
{
    QStringList missing = args(QStringLiteral("2016"), 3);
    // A path that does not exist fails the administrator connection. The one notice names the path
    // and the login, then gives the engine's own text, and unlike bad arguments the program is not
    // ended.
    missing[0] = QStringLiteral("/nonexistent/empresa.fdb");
    ProgramRun failed(missing);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    const QString text = dialogs.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Aviso\r\nError al conectar con la base de datos "
                                               "/nonexistent/empresa.fdb como administrador (SYSDBA):\r\n")))
        << text.toStdString();
    EXPECT_GT(text.size(), 100) << "the engine's text follows";
    EXPECT_FALSE(failed.datosSesion.BaseDatos.connected());
    // The main window opens with its menu, as after any failed step.
    EXPECT_FALSE(termination::terminationRequested());
}

TEST_F(StartUpTest, ADatabaseOfAnotherSchemaIsOneNoticeNamingTheStep)
{
    QTemporaryDir folder;
    // A fresh database with no tables connects but has no version table, and the single notice
    // names the update step and that table.
    const QString empty = folder.filePath(QStringLiteral("otra.fdb"));
    fb::Database::create(empty, TempDatabase::adminName(), QString());
    QStringList arguments = args(QStringLiteral("2016"), 3);
    arguments[0] = empty;
    ProgramRun run(arguments);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Aviso\r\nError al actualizar la base de datos %1:\r\nLa base de "
                                                      "datos %1 no tiene la tabla de versiones BDN7: no es una base "
                                                      "de datos de empresa de Nubra7")
                                           .arg(empty));
    EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
}

TEST_F(StartUpTest, TemplateMenusCreateEachWindowOnceAndKeepItAlive)
{
    ProgramRun run(args(QStringLiteral("2016"), 3));
    TqvFormContainer *container = run.window->qvFormContainer;
    auto *formularios = run.window->findChild<QAction *>(QStringLiteral("MantenimientoFormularios"));
    auto *listados = run.window->findChild<QAction *>(QStringLiteral("MantenimientoListados"));
    ASSERT_TRUE(formularios && listados);

    // The first trigger creates the forms window with form type 0; a second trigger reuses it and
    // adds no window.
    formularios->trigger();
    TFormMantenimientoFormularios *first = FormMantenimientoFormularios;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TipoFormularioAbrir, 0);
    formularios->trigger();
    EXPECT_EQ(FormMantenimientoFormularios, first);
    EXPECT_EQ(container->FormCount(), 1);

    // Switching between the two windows only changes the active one; there are still two.
    listados->trigger();
    EXPECT_EQ(container->ActiveForm(), FormMantenimientoListados);
    formularios->trigger();
    EXPECT_EQ(container->ActiveForm(), first);
    EXPECT_EQ(container->FormCount(), 2);

    // Opening the list window with arguments while it exists brings it forward.
    run.window->VerMantenimientoListados(3, 44);
    EXPECT_EQ(container->ActiveForm(), FormMantenimientoListados);

    // A form template being edited survives a visit to the other window.
    run.datos.tFormularios.append();
    run.datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("A MEDIAS"));
    // The pending insert is checked after returning to the forms window: both the state and the
    // typed name are kept, and the insert is then cancelled so no row is posted.
    formularios->trigger();
    EXPECT_EQ(run.datos.tFormularios.state(), ds::DataSetState::Insert);
    EXPECT_EQ(run.datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("A MEDIAS"));
    run.datos.tFormularios.cancel();
}

TEST_F(StartUpTest, TheEmbeddedModelo349WindowIsVisibleAndFillsTheContainerOnceTheMainWindowShows)
{
    ProgramRun run(args(QStringLiteral("2016"), 1));
    ASSERT_NE(FormMantenimientoModelo349, nullptr);
    // The geometry is only right once the window is exposed and pending events have run; the width
    // check shows the container was really laid out.
    run.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
    QCoreApplication::processEvents();
    TqvFormContainer *container = run.window->qvFormContainer;
    EXPECT_TRUE(FormMantenimientoModelo349->isVisible());
    EXPECT_GT(container->width(), 500);
    EXPECT_EQ(FormMantenimientoModelo349->geometry(), container->rect());
}

TEST_F(StartUpTest, ClosingTheModelo349WindowClosesTheMainWindow)
{
    ProgramRun run(args(QStringLiteral("2016"), 1));
    run.window->show();
    ASSERT_NE(FormMantenimientoModelo349, nullptr);
    // The navigator's close button of the return window.
    QToolButton *cerrar = FormMantenimientoModelo349->wwDBNavegadorCerrarFormulario;
    ASSERT_NE(cerrar, nullptr);
    cerrar->click();
    EXPECT_FALSE(run.window->isVisible());
}

TEST_F(StartUpTest, BackgroundPictureComesFromTheProgramFolderWhenThere)
{
    QTemporaryDir folder;
    places::setProgramFolder(folder.path());
    {
        // The first run sits in its own block so its window is gone before the picture is written.
        // Without K6Logotipo2.bmp the background is empty; with a 40 by 20 picture it has that
        // size.
        ProgramRun run(args(QStringLiteral("2016"), 3));
        EXPECT_TRUE(run.window->qvFormContainer->backgroundPicture().isNull());
    }
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("K6Logotipo2.bmp")), "BMP"));
    ProgramRun run(args(QStringLiteral("2016"), 3));
    EXPECT_EQ(run.window->qvFormContainer->backgroundPicture().size(), QSize(40, 20));
}

// A file that is no Firebird database (an empty one, a short one, a text)
// is named in Spanish as no company database, the engine's text after it;
// the program does not go on with it.
TEST_F(StartUpTest, AFileThatIsNoDatabaseIsNamedSo)
{
    QTemporaryDir carpeta;
    // Three files that are not databases: an empty one, five bytes of text, and 20000 bytes of
    // 'a'. The first two get the engine's short-file text and the third its not-valid text, and
    // each notice holds the Spanish sentence naming the path.
    const struct {
        const char *nombre;
        QByteArray contenido;
        const char *motor;
    } casos[] = {
        {"vacio.fdb", QByteArray(), "File size is less than expected"},
        {"corto.fdb", QByteArray("hola\n"), "File size is less than expected"},
        {"texto.fdb", QByteArray(20000, 'a'), "is not a valid database"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = carpeta.filePath(QString::fromLatin1(c.nombre));
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenido);
        }
        // Cleared on each pass so that each file's notice is the only one checked.
        dialogs.clear();
        QStringList arguments = args(QStringLiteral("2016"), 2);
        arguments[0] = ruta;
        ProgramRun run(arguments);
        ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
        const QString texto = dialogs.shown()[0].text;
        EXPECT_TRUE(texto.contains(QStringLiteral(":\r\nEl fichero %1 no es una base de datos de la empresa.\r\n").arg(ruta)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromLatin1(c.motor))) << texto.toStdString();
        EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
    }
}

// The year " 2016" is the year 2016: its return is confirmed into the
// fixed-width file of 2016.
TEST_F(StartUpTest, TheYearWithBlanksConfirmsAReturnOfThatYear)
{
    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    // Settings go to a temporary folder and hold a developer id, and the output folder is
    // temporary too, before the run that confirms a return and writes there.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
    GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                         rdString);
    places::setAeatFolder(aeat.path());
    // The action drives the modal form: it starts a new return, confirms it under ui::guardEvent,
    // closes the form and returns 1. The confirmation's notice follows as the second dialog.
    dialogs.queueAction([](const ui::DialogRequest &) {
        FormModelo390->show();
        FormModelo390->qvBotonNuevaLiquidacionClick();
        ui::guardEvent([] { FormModelo390->qvBotonConfirmarDeclaracionClick(); });
        FormModelo390->close();
        return 1;
    });
    ProgramRun run(args(QStringLiteral(" 2016"), 2));
    places::setAeatFolder(QString());
    EXPECT_EQ(Ejercicio_0, QStringLiteral("2016"));
    ASSERT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("TFormModelo390"), QStringLiteral("Aviso")}));
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("fichero guardado en")))
        << dialogs.shown()[1].text.toStdString();
    const QStringList ficheros = QDir(aeat.path()).entryList(QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    // Exactly one file is written, its name starting with OPE. and ending with the 390 form and
    // the year.
    EXPECT_TRUE(ficheros[0].startsWith(QStringLiteral("OPE.")) && ficheros[0].endsWith(QStringLiteral(".390.2016")))
        << ficheros[0].toStdString();
}

} // namespace
