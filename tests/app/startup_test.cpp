// The start-up sequence of the main window against an embedded company
// database: arguments, connections, company record, dispatch, menu.
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "platform/system/Places.h"
#include "platform/system/Termination.h"
#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StartUpTest : public ::testing::Test {
protected:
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
    void TearDown() override { places::setProgramFolder({}); }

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
    EXPECT_EQ(dialogs.kinds(), modal.isEmpty() ? QStringList() : QStringList{modal});
    // A Modelo 390 window ends the program when it closes.
    EXPECT_EQ(termination::terminationRequested(), !modal.isEmpty());
    TqvFormContainer *container = run.window->qvFormContainer;
    if (c.modelo349) {
        ASSERT_NE(FormMantenimientoModelo349, nullptr);
        EXPECT_EQ(container->ActiveForm(), FormMantenimientoModelo349);
    } else {
        EXPECT_EQ(container->FormCount(), 0);
    }
    EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpDispatchTest,
    ::testing::Values(DispatchCase{"Modelo349", 1, "2016", "X", "", true},
                      DispatchCase{"Layout2012", 2, "2012", "X", "TFormModelo390_2012", false},
                      DispatchCase{"Layout2011", 2, "2011", "X", "TFormModelo390_2011", false},
                      DispatchCase{"Current2016", 2, "2016", "X", "TFormModelo390", false},
                      DispatchCase{"Current2013", 2, "2013", "X", "TFormModelo390", false},
                      DispatchCase{"TrailingBlankIsNot2012", 2, "2012 ", "X", "TFormModelo390", false},
                      DispatchCase{"UtilitiesNoSecond", 3, "2016", "X", "", false},
                      // "x" is not "X": the second database is tried and fails silently.
                      DispatchCase{"UtilitiesLowerCaseX", 3, "2016", "x", "", false},
                      DispatchCase{"OtherOption", 7, "2016", "X", "", false}),
    [](const ::testing::TestParamInfo<DispatchCase> &info) { return std::string(info.param.name); });

TEST_F(StartUpTest, OptionThreeOpensTheSecondDatabaseToo)
{
    TempDatabase second;
    ProgramRun run(args(QStringLiteral("2016"), 3, second.path()));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(run.datosSesion.BaseDatos1.connected());
    EXPECT_EQ(run.datosSesion.BaseDatos.databaseName(), company->path());
    EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
}

TEST_F(StartUpTest, AFailedStepShowsTheErrorAndLeavesNoAdministratorConnection)
{
    QStringList arguments = args(QStringLiteral("2016"), 3);
    arguments[6] = QStringLiteral("tres"); // the option is not a number
    ProgramRun run(arguments);
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Error")});
    EXPECT_FALSE(run.datosSesion.BaseDatos.connected());

    dialogs.clear();
    QStringList missing = args(QStringLiteral("2016"), 3);
    missing[0] = QStringLiteral("/nonexistent/empresa.fdb");
    ProgramRun failed(missing);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Error")});
    EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
    EXPECT_FALSE(failed.datosSesion.BaseDatos.connected());
}

TEST_F(StartUpTest, TemplateMenusCreateEachWindowOnceAndKeepItAlive)
{
    ProgramRun run(args(QStringLiteral("2016"), 3));
    TqvFormContainer *container = run.window->qvFormContainer;
    auto *formularios = run.window->findChild<QAction *>(QStringLiteral("MantenimientoFormularios"));
    auto *listados = run.window->findChild<QAction *>(QStringLiteral("MantenimientoListados"));
    ASSERT_TRUE(formularios && listados);

    formularios->trigger();
    TFormMantenimientoFormularios *first = FormMantenimientoFormularios;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TipoFormularioAbrir, 0);
    formularios->trigger();
    EXPECT_EQ(FormMantenimientoFormularios, first);
    EXPECT_EQ(container->FormCount(), 1);

    listados->trigger();
    EXPECT_EQ(container->ActiveForm(), FormMantenimientoListados);
    formularios->trigger();
    EXPECT_EQ(container->ActiveForm(), first);
    EXPECT_EQ(container->FormCount(), 2);

    run.window->VerMantenimientoListados(3, 44);
    EXPECT_EQ(container->ActiveForm(), FormMantenimientoListados);
}

TEST_F(StartUpTest, ClosingTheModelo349WindowClosesTheMainWindow)
{
    ProgramRun run(args(QStringLiteral("2016"), 1));
    run.window->show();
    ASSERT_NE(FormMantenimientoModelo349, nullptr);
    auto *cerrar = FormMantenimientoModelo349->findChild<QPushButton *>(QStringLiteral("BotonCerrar"));
    ASSERT_NE(cerrar, nullptr);
    EXPECT_EQ(cerrar->toolTip(), QStringLiteral("Cerrar Formulario"));
    cerrar->click();
    EXPECT_FALSE(run.window->isVisible());
}

TEST_F(StartUpTest, BackgroundPictureComesFromTheProgramFolderWhenThere)
{
    QTemporaryDir folder;
    places::setProgramFolder(folder.path());
    {
        ProgramRun run(args(QStringLiteral("2016"), 3));
        EXPECT_TRUE(run.window->qvFormContainer->backgroundPicture().isNull());
    }
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("K6Logotipo2.bmp")), "BMP"));
    ProgramRun run(args(QStringLiteral("2016"), 3));
    EXPECT_EQ(run.window->qvFormContainer->backgroundPicture().size(), QSize(40, 20));
}

} // namespace
