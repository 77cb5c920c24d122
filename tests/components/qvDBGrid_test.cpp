// The data grid: column-to-column navigation, and the column layout kept in
// "Rejillas.ini" from one run to the next.
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/system/Places.h"
#include "support/ScriptedDialogs.h"
#include "support/SoloLectura.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Each entry is tab-separated: field name, width in characters, header label, a T/F flag and an
// optional group name. The stored file keeps the same parts joined by ";;", with the field name as
// the key.
const QStringList kColumnas = {
    QStringLiteral("CODIGO\t6\tCódigo\tT"),
    QStringLiteral("NOMBRE\t35\tFormularios\tF"),
    QStringLiteral("IMPORTE\t12\tImporte\tF\tTotales"),
};

// A program run: a window holding a grid over three records, with the
// program folder in a temporary folder that outlives the run.
struct Ejecucion {
    // Members are destroyed in reverse order, so the window and its grid go before the data source
    // and the dataset they point to. The grid can still reach its dataset when it stores its
    // layout on the way out.
    ds::MemoryDataSet datos;
    ds::DataSource fuente;
    QWidget ventana;
    // The grid and the other box are children of the window, which deletes them, so these raw
    // pointers are never freed by hand.
    TqvDBGrid *rejilla = new TqvDBGrid(&ventana);
    QLineEdit *otro = new QLineEdit(&ventana);

    // With abrir false the dataset is filled and then closed, so the grid is bound to a closed
    // dataset.
    explicit Ejecucion(bool abrir = true)
    {
        datos.addField(QStringLiteral("CODIGO"), ds::FieldType::Integer);
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 40);
        datos.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
        datos.open();
        // This adds three records with CODIGO 1 to 3 and NOMBRE "Fila 1" to "Fila 3"; IMPORTE is
        // left unset.
        for (int i = 1; i <= 3; ++i) {
            datos.append();
            datos.fieldByName(QStringLiteral("CODIGO")).setAsInteger(i);
            datos.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("Fila %1").arg(i));
            datos.post();
        }
        // This makes record 1 current, which the mark test asserts before it clicks.
        datos.first();
        if (!abrir)
            datos.close();
        fuente.setDataSet(&datos);
        // The stored section's name joins the window's object name and the grid's:
        // "[FormMantenimientoqvDBGridLista]".
        ventana.setObjectName(QStringLiteral("FormMantenimiento"));
        rejilla->setObjectName(QStringLiteral("qvDBGridLista"));
        // The column list is given before the data source is bound.
        rejilla->setSelected(kColumnas);
        rejilla->setDataSource(&fuente);
        auto *layout = new QVBoxLayout(&ventana);
        layout->addWidget(rejilla);
        layout->addWidget(otro);
        ventana.resize(600, 300);
        // The grid gets the focus only when a test gives it.
        otro->setFocus();
        ventana.show();
        // Focus changes only reach the grid once its window is active, and those changes drive
        // loading and storing.
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // Giving the grid the focus loads the stored layout, and taking it away stores the layout, as
    // the closed-dataset test shows.
    void entrarYSalir()
    {
        rejilla->setFocus();
        otro->setFocus();
    }
};

class RejillaTest : public ::testing::Test {
protected:
    // Points the program folder at this test's temporary folder, so Rejillas.ini is written there.
    // TearDown clears the setting again.
    void SetUp() override { places::setProgramFolder(carpeta.path()); }
    void TearDown() override { places::setProgramFolder(QString()); }

    // A missing file reads as an empty array, so a comparison with expected bytes fails instead of
    // erroring.
    QByteArray rejillasIni() const
    {
        QFile file(carpeta.filePath(QStringLiteral("Rejillas.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void escribirIni(const QByteArray &contenido) const
    {
        QFile file(carpeta.filePath(QStringLiteral("Rejillas.ini")));
        // A fatal assertion in this void helper ends only the helper; the test goes on after it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenido);
    }

    // Each test gets a fresh, empty folder, which is removed when the fixture is destroyed.
    QTemporaryDir carpeta;
};

TEST_F(RejillaTest, LayoutSavedOnExitComesBackInTheNextRun)
{
    {
        Ejecucion primera;
        primera.rejilla->setFocus();
        // The user narrows a column and drags the last one to the front.
        QHeaderView *cabecera = primera.rejilla->horizontalHeader();
        // A pixel width of 20 average characters plus 4 reads back as 20. For example, with a
        // 7-pixel average this gives 144 pixels, and (144 - 4) / 7 = 20.
        cabecera->resizeSection(1, 20 * primera.rejilla->fontMetrics().averageCharWidth() + 4);
        // Moving visual section 2 to the front puts IMPORTE first, and the file is written in that
        // visual order.
        cabecera->moveSection(2, 0);
        primera.otro->setFocus();
    }
    // The expected bytes hold "Código" as the single byte 0xF3, so the file is written in Latin-1,
    // with CRLF line ends.
    EXPECT_EQ(rejillasIni(), QByteArray("[FormMantenimientoqvDBGridLista]\r\n"
                                        "IMPORTE=12;;Importe;;F;;Totales\r\n"
                                        "CODIGO=6;;C\xF3" "digo;;T\r\n"
                                        "NOMBRE=20;;Formularios;;F\r\n"));
    // The second run starts from the file alone; focus in and out loads the layout, then stores it
    // again.
    Ejecucion segunda;
    segunda.entrarYSalir();
    const QStringList esperado = {kColumnas.at(2), kColumnas.at(0), QStringLiteral("NOMBRE\t20\tFormularios\tF")};
    EXPECT_EQ(segunda.rejilla->Selected(), esperado);
    // Logical column 0 is now Importe: the load rebuilds the columns in the stored order rather
    // than only moving header sections.
    EXPECT_EQ(segunda.rejilla->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Importe"));
}

// A program installed read-only for every user: the layouts go to the
// user's data folder and are read from there at the next start, without a
// word; where that folder refuses too, the user is told once in a run, with
// both folders' reasons, however many grids and starts of a window follow.
struct CarpetaDatos {
    // The name becomes the test's name suffix.
    const char *nombre;
    // This says whether the user's data folder accepts files.
    bool escribible;
};

class RejillaSoloLecturaTest : public RejillaTest, public ::testing::WithParamInterface<CarpetaDatos> {};

TEST_P(RejillaSoloLecturaTest, TheLayoutGoesToTheUsersDataFolderOrIsToldOnce)
{
    // The program folder is a subfolder, so SoloLectura can mount it read-only inside the
    // fixture's folder.
    const QString programa = carpeta.filePath(QStringLiteral("programa"));
    QTemporaryDir datos;
    const SoloLectura programaSoloLectura(programa);
    // The test is skipped, not failed, where no read-only mount can be made.
    if (!programaSoloLectura.montada())
        GTEST_SKIP() << "no read-only file system can be mounted here: " << programaSoloLectura.error();
    // The data folder is made read-only only in the case where neither folder may keep the file.
    std::optional<SoloLectura> datosSoloLectura;
    if (!GetParam().escribible)
        datosSoloLectura.emplace(datos.path());
    places::setProgramFolder(programa);
    places::setUserDataFolder(datos.path());
    const QString enPrograma = QDir(programa).filePath(QStringLiteral("Rejillas.ini"));
    const QString enDatos = QDir(datos.path()).filePath(QStringLiteral("Rejillas.ini"));
    // Collects every dialog raised from here on; its text and kinds are checked below.
    ScriptedDialogs dialogs;
    // Into the grid and out of it with the mouse, as a user does.
    const auto entrar = [](Ejecucion &run) {
        // The point (20, 10) lies in the first row's first cell.
        QTest::mouseClick(run.rejilla->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    };
    const auto salir = [](Ejecucion &run) { QTest::mouseClick(run.otro, Qt::LeftButton); };

    // A second start checks two things: that the layout is read back from the data folder, and
    // that the notice is not repeated.
    for (int arranque = 1; arranque <= 2; ++arranque) {
        SCOPED_TRACE(arranque);
        Ejecucion run;
        entrar(run);
        // The first start's narrowed column is back.
        if (arranque == 2 && GetParam().escribible)
            EXPECT_EQ(run.rejilla->Selected().at(1), QStringLiteral("NOMBRE\t20\tFormularios\tF"));
        // The column is narrowed in each start, so every exit has a layout to store.
        run.rejilla->horizontalHeader()->resizeSection(1, 20 * run.rejilla->fontMetrics().averageCharWidth() + 4);
        salir(run);
        // A second entry and exit in the same run must not raise a second notice.
        entrar(run);
        salir(run);
    }
    // In both cases nothing is ever written beside the program.
    EXPECT_FALSE(QFile::exists(enPrograma));
    if (GetParam().escribible) {
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        QFile ini(enDatos);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ini.readAll().contains("NOMBRE=20;;Formularios;;F\r\n"));
        return;
    }
    EXPECT_FALSE(QFile::exists(enDatos));
    // There must be exactly one notice across two starts and four exits.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
    const QString texto = dialogs.shown()[0].text;
    // The one notice carries each folder's reason for refusing, in the form
    // SoloLectura::AvisoGrabar gives.
    for (const QString &ruta : {enPrograma, enDatos})
        EXPECT_TRUE(texto.contains(SoloLectura::AvisoGrabar(ruta)))
            << texto.toStdString();
}

// The parameter names contain no spaces, so gtest takes them as they are.
INSTANTIATE_TEST_SUITE_P(Carpetas, RejillaSoloLecturaTest,
                         ::testing::Values(CarpetaDatos{"TheUsersDataFolderKeepsIt", true},
                                           CarpetaDatos{"NoFolderKeepsIt", false}),
                         [](const ::testing::TestParamInfo<CarpetaDatos> &info) { return std::string(info.param.nombre); });

// Of the two copies, the one written last is read: a program folder that
// takes files again is not hidden by an older copy in the data folder.
TEST_F(RejillaTest, TheCopyWrittenLastIsRead)
{
    QTemporaryDir datos;
    places::setUserDataFolder(datos.path());
    QFile enDatos(QDir(datos.path()).filePath(QStringLiteral("Rejillas.ini")));
    ASSERT_TRUE(enDatos.open(QIODevice::WriteOnly));
    // The data folder's copy titles NOMBRE "Datos", and the program folder's copy titles it
    // "Programa", so the title read tells which copy was used.
    enDatos.write("[FormMantenimientoqvDBGridLista]\r\nCODIGO=6;;C;;T\r\nNOMBRE=9;;Datos;;F\r\nIMPORTE=12;;I;;F\r\n");
    enDatos.close();
    struct Caso {
        const char *nombre;
        int segundos; // the program folder's copy's age against the data folder's
        const char *titulo;
    };
    // At -60 seconds the program's copy is older and the data copy ("Datos") wins; at +60 seconds
    // the program's copy ("Programa") wins.
    const Caso casos[] = {{"older beside the program", -60, "Datos"}, {"newer beside the program", 60, "Programa"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rewritten in each case, because writing truncates the file and resets its time before
        // the next change.
        escribirIni("[FormMantenimientoqvDBGridLista]\r\nCODIGO=6;;C;;T\r\nNOMBRE=9;;Programa;;F\r\nIMPORTE=12;;I;;F\r\n");
        QFile enPrograma(carpeta.filePath(QStringLiteral("Rejillas.ini")));
        ASSERT_TRUE(enPrograma.open(QIODevice::ReadWrite));
        // The time is set relative to the data copy's own time, so the result does not depend on
        // the clock.
        ASSERT_TRUE(enPrograma.setFileTime(QFileInfo(enDatos).lastModified().addSecs(c.segundos),
                                           QFileDevice::FileModificationTime));
        enPrograma.close();
        Ejecucion run;
        // Loads the layout directly, without a focus change.
        run.rejilla->CargarListaColumnas();
        EXPECT_EQ(run.rejilla->Selected().at(1), QStringLiteral("NOMBRE\t9\t%1\tF").arg(QLatin1String(c.titulo)));
    }
}

TEST_F(RejillaTest, ColumnsGainedSinceTheLayoutWasStoredAreAppended)
{
    escribirIni("[FormMantenimientoqvDBGridLista]\r\nNOMBRE=10;;Nombre;;F\r\n");
    Ejecucion run;
    // With filtering off and the initial list taken, the stored NOMBRE comes first. The grid's
    // other columns are then appended in their initial order, CODIGO then IMPORTE.
    run.rejilla->setFiltrarRejillas(false);
    run.rejilla->CargarListaInicial();
    run.rejilla->setFocus();
    EXPECT_EQ(run.rejilla->Selected(),
              (QStringList{QStringLiteral("NOMBRE\t10\tNombre\tF"), kColumnas.at(0), kColumnas.at(2)}));
}

TEST_F(RejillaTest, GroupNameAndOtherSectionsSurviveAStore)
{
    // A comment line, another section and a blank line come before this grid's section.
    escribirIni("; rejillas\r\n[Otra]\r\nA=1;;a;;F\r\n\r\n");
    Ejecucion run;
    run.rejilla->GuardarListaColumnas();
    // Everything already in the file is kept byte for byte, and the new section is added at the
    // end in the grid's column order.
    EXPECT_EQ(rejillasIni(), QByteArray("; rejillas\r\n[Otra]\r\nA=1;;a;;F\r\n\r\n"
                                        "[FormMantenimientoqvDBGridLista]\r\n"
                                        "CODIGO=6;;C\xF3" "digo;;T\r\n"
                                        "NOMBRE=35;;Formularios;;F\r\n"
                                        "IMPORTE=12;;Importe;;F;;Totales\r\n"));
}

TEST_F(RejillaTest, AStoredSectionOfAnotherSizeIsReplacedByTheGridsColumns)
{
    // A one-column section against a three-column grid is dropped, and the grid keeps all of
    // kColumnas.
    escribirIni("[FormMantenimientoqvDBGridLista]\r\nNOMBRE=10;;Nombre;;F\r\n");
    Ejecucion run;
    run.rejilla->setFocus();
    EXPECT_EQ(run.rejilla->Selected(), kColumnas);
}

TEST_F(RejillaTest, AValueWithoutDelimiterStopsTheLoadWithTheNotice)
{
    // The line "CODIGO=6" has no ";;". The NOMBRE line before it is well formed, yet none of the
    // section is applied.
    escribirIni("[FormMantenimientoqvDBGridLista]\r\nNOMBRE=10;;Nombre;;F\r\nCODIGO=6\r\nIMPORTE=1;;I;;F\r\n");
    ScriptedDialogs dialogs;
    Ejecucion run;
    run.rejilla->CargarListaColumnas();
    // Exactly one dialog is raised, a message.
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("No se encuentra el delimitador de la clave"));
    EXPECT_EQ(run.rejilla->Selected(), kColumnas);
}

TEST_F(RejillaTest, ClosedDatasetLoadsNothingButStillStoresOnExit)
{
    escribirIni("[FormMantenimientoqvDBGridLista]\r\nNOMBRE=10;;Nombre;;F\r\n");
    // Passing false leaves the dataset closed.
    Ejecucion run(false);
    run.rejilla->setFocus();
    // With the dataset closed, focus in loads nothing from the file.
    EXPECT_EQ(run.rejilla->Selected(), kColumnas);
    run.otro->setFocus();
    // Leaving the grid still writes the grid's full column list.
    EXPECT_TRUE(rejillasIni().contains("IMPORTE=12;;Importe;;F;;Totales"));
}

TEST_F(RejillaTest, WithoutGuardarColumnasFocusChangesLeaveTheFileAlone)
{
    Ejecucion run;
    // With storing turned off, focus changes create no file at all.
    run.rejilla->setGuardarColumnas(false);
    run.entrarYSalir();
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("Rejillas.ini"))));
}

TEST_F(RejillaTest, CambiarDisplayLabelKeepsFlagAndGroup)
{
    Ejecucion run;
    run.rejilla->setGuardarColumnas(false);
    // Only the label changes; the width, the F flag and the "Totales" group stay.
    run.rejilla->CambiarDisplayLabel(QStringLiteral("IMPORTE"), QStringLiteral("Total"));
    EXPECT_EQ(run.rejilla->Selected().at(2), QStringLiteral("IMPORTE\t12\tTotal\tF\tTotales"));
    // Field names match by case, so "importe" changes nothing, and an unknown name is ignored.
    run.rejilla->CambiarDisplayLabel(QStringLiteral("importe"), QStringLiteral("No"));
    run.rejilla->CambiarDisplayLabel(QStringLiteral("NADA"), QStringLiteral("No"));
    EXPECT_EQ(run.rejilla->Selected().at(2), QStringLiteral("IMPORTE\t12\tTotal\tF\tTotales"));
}

TEST_F(RejillaTest, InitialListIsTakenOnceAndViewsChooseFromIt)
{
    Ejecucion run;
    // The first call takes the grid's columns as the initial list. The second call, after the
    // columns changed, keeps that first list.
    run.rejilla->CargarListaInicial();
    run.rejilla->setSelected({kColumnas.at(1)});
    run.rejilla->CargarListaInicial();
    ASSERT_NE(run.rejilla->ListaInicialColumnas(), nullptr);
    EXPECT_EQ(*run.rejilla->ListaInicialColumnas(), kColumnas);
    // The view picks columns by their index in the initial list. The result keeps the initial
    // order (CODIGO, IMPORTE), not the order given ({2, 0}).
    run.rejilla->CambioVisor(4, {2, 0});
    EXPECT_EQ(run.rejilla->Selected(), (QStringList{kColumnas.at(0), kColumnas.at(2)}));
    EXPECT_EQ(run.rejilla->Visor(), 4);
    // A view with no indexes leaves the grid with no columns at all.
    run.rejilla->CambioVisor(5, {});
    EXPECT_EQ(run.rejilla->model()->columnCount(), 0);
}

struct Navegacion {
    // This says whether moving past the last column goes on to the next row.
    bool moveByRow;
    int key;
    Qt::KeyboardModifiers modifiers;
    int desdeFila, desdeColumna;
    int aFila, aColumna;
    // This says whether OnKeyDown should see the key.
    bool onKeyDown;
};

class RejillaNavegacion : public RejillaTest, public ::testing::WithParamInterface<Navegacion> {};

TEST_P(RejillaNavegacion, Keys)
{
    const Navegacion &n = GetParam();
    Ejecucion run;
    run.rejilla->setGuardarColumnas(false);
    run.rejilla->setMoveByRow(n.moveByRow);
    bool oido = false;
    // QTest presses Shift first: only the key itself counts.
    run.rejilla->OnKeyDown = [&](int &key, Qt::KeyboardModifiers) { oido = oido || key == n.key; };
    run.rejilla->setFocus();
    // The current cell is set after the focus, so the key starts from the chosen row and column.
    run.rejilla->setCurrentIndex(run.rejilla->model()->index(n.desdeFila, n.desdeColumna));
    QTest::keyClick(run.rejilla, Qt::Key(n.key), n.modifiers);
    EXPECT_EQ(run.rejilla->currentIndex().row(), n.aFila);
    EXPECT_EQ(run.rejilla->currentIndex().column(), n.aColumna);
    // The dataset's record number is one-based and follows the grid's current row.
    EXPECT_EQ(run.datos.recNo(), n.aFila + 1);
    EXPECT_EQ(oido, n.onKeyDown);
    // Whatever happens, the focus stays on the grid.
    EXPECT_EQ(QApplication::focusWidget(), run.rejilla);
}

// In the first three cases the grid moves within the row and OnKeyDown never sees the key. In the
// remaining cases OnKeyDown sees it, whether the grid moves on to the next row or stays put.
INSTANTIATE_TEST_SUITE_P(
    Rejilla, RejillaNavegacion,
    ::testing::Values(
        Navegacion{true, Qt::Key_Return, Qt::NoModifier, 0, 0, 0, 1, false},
        Navegacion{true, Qt::Key_Tab, Qt::NoModifier, 0, 1, 0, 2, false},
        Navegacion{true, Qt::Key_Backtab, Qt::ShiftModifier, 0, 2, 0, 1, false},
        // At the end of a row: on to the next one, or stay.
        Navegacion{true, Qt::Key_Return, Qt::NoModifier, 0, 2, 1, 0, true},
        Navegacion{false, Qt::Key_Return, Qt::NoModifier, 0, 2, 0, 2, true},
        Navegacion{false, Qt::Key_Tab, Qt::NoModifier, 1, 2, 1, 2, true},
        Navegacion{false, Qt::Key_Backtab, Qt::ShiftModifier, 1, 0, 1, 0, true},
        Navegacion{false, Qt::Key_Down, Qt::NoModifier, 1, 0, 1, 0, true},
        Navegacion{true, Qt::Key_Down, Qt::NoModifier, 1, 0, 2, 0, true}));

TEST_F(RejillaTest, EnterInTheCellEditorWritesTheFieldAndMovesToTheNextColumn)
{
    Ejecucion run;
    run.rejilla->setGuardarColumnas(false);
    run.rejilla->setFocus();
    run.rejilla->setCurrentIndex(run.rejilla->model()->index(1, 1));
    // A printable key opens the cell editor with that character in it, so "x" then "yz" gives
    // "xyz".
    QTest::keyClick(run.rejilla, Qt::Key_X);
    auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QTest::keyClicks(editor, QStringLiteral("yz"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The record read here is row 1's, since the current cell put the dataset on record 2.
    EXPECT_EQ(run.datos.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("xyz"));
    // Return writes the field, moves from column 1 to column 2, and hands the focus back to the
    // grid.
    EXPECT_EQ(run.rejilla->currentIndex().column(), 2);
    EXPECT_EQ(QApplication::focusWidget(), run.rejilla);
}

} // namespace

namespace {

// The grid marks its dataset's current record after every click: a click
// the dataset accepts marks the clicked row, one it refuses (the record
// cannot be left) leaves the mark on the record's row, whether the grid
// takes one row or several, with or without Shift or Ctrl; and a move of
// the dataset from elsewhere takes the mark along.
struct MarcaCaso {
    const char *nombre;
    // This sets whether the grid takes one row or several.
    QAbstractItemView::SelectionMode modo;
    Qt::KeyboardModifiers teclas;
    // This says whether the dataset refuses to leave record 1.
    bool rechazado;
};

class RejillaMarca : public RejillaTest, public ::testing::WithParamInterface<MarcaCaso> {};

TEST_P(RejillaMarca, TheMarkIsTheDataSetsCurrentRow)
{
    const MarcaCaso &c = GetParam();
    ScriptedDialogs dialogos;
    Ejecucion e;
    e.rejilla->setSelectionMode(c.modo);
    // Throwing DataSetError before the scroll makes the dataset refuse the move.
    e.datos.onBeforeScroll = [&c](ds::DataSet &) {
        if (c.rechazado)
            throw ds::DataSetError(QStringLiteral("no"));
    };
    // Rows and cells marked: every selected cell's row, and the current one.
    auto marcadas = [&e] {
        QSet<int> filas;
        for (const QModelIndex &i : e.rejilla->selectionModel()->selectedIndexes())
            filas << i.row();
        filas << e.rejilla->currentIndex().row();
        return filas;
    };
    // The test starts on record 1 (row 0), as the constructor left it.
    ASSERT_EQ(e.datos.recNo(), 1);
    const QModelIndex tercera = e.rejilla->model()->index(2, 1);
    // The click lands on the centre of row 2, column 1.
    QTest::mouseClick(e.rejilla->viewport(), Qt::LeftButton, c.teclas, e.rejilla->visualRect(tercera).center());
    const int fila = e.datos.recNo() - 1;
    EXPECT_EQ(fila, c.rechazado ? 0 : 2);
    // A refused click, one-row mode or a click with no keys held must leave only the current
    // record's row marked. The remaining combination only checks that the row is among the marks.
    if (c.rechazado || c.modo == QAbstractItemView::SingleSelection || c.teclas == Qt::NoModifier)
        EXPECT_EQ(marcadas(), QSet<int>{fila});
    else
        EXPECT_TRUE(marcadas().contains(fila));

    // A move of the dataset made elsewhere (a navigator) takes the mark.
    e.datos.onBeforeScroll = nullptr;
    // CODIGO 2 is the second record, so the mark must move to row 1 alone.
    e.datos.locate(QStringLiteral("CODIGO"), 2);
    EXPECT_EQ(marcadas(), QSet<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RejillaMarca,
    ::testing::Values(MarcaCaso{"one row, taken", QAbstractItemView::SingleSelection, Qt::NoModifier, false},
                      MarcaCaso{"one row, refused", QAbstractItemView::SingleSelection, Qt::NoModifier, true},
                      MarcaCaso{"several rows, taken", QAbstractItemView::ExtendedSelection, Qt::NoModifier, false},
                      MarcaCaso{"several rows, refused", QAbstractItemView::ExtendedSelection, Qt::NoModifier, true},
                      MarcaCaso{"several rows, Shift, refused", QAbstractItemView::ExtendedSelection,
                                Qt::ShiftModifier, true},
                      MarcaCaso{"several rows, Ctrl, refused", QAbstractItemView::ExtendedSelection,
                                Qt::ControlModifier, true}),
    [](const ::testing::TestParamInfo<MarcaCaso> &info) {
        // Spaces and commas are removed to make a name gtest accepts, so "one row, taken" becomes
        // "onerowtaken".
        QString nombre = QString::fromLatin1(info.param.nombre);
        nombre.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        return nombre.toStdString();
    });

} // namespace
