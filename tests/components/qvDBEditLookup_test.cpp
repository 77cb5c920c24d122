// The lookup edit and its search window over the saved filters of a fixture
// database, as an ordinary user: what is listed, what is handed over.
#include "components/qvDBEditLookupSrc.h"
#include "components/qvDBGrid.h"
#include "components/qvIBQuery.h"
#include "components/qvRxMemoryData.h"
#include "components/qvScan.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// N7USER is user 1; user 2 keeps a private filter of the same list.
const char *kFiltros =
    "INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (1, 'N7USER');"
    "INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (2, 'OTRO');"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, USUARIOALTA)"
    " VALUES (1, 'PUBLICO1', 'qLista', 0, 2);"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, USUARIOALTA)"
    " VALUES (2, 'PRIVADO2', 'qLista', 1, 2);"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, USUARIOALTA)"
    " VALUES (3, 'PRIVADO1', 'qLista', 1, 1);"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, USUARIOALTA)"
    " VALUES (4, 'O''Brien 50%', 'qLista', 0, 1);"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, USUARIOALTA)"
    " VALUES (5, 'PUBLICO1', 'qOtraLista', 0, 1);"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, USUARIOALTA)"
    " VALUES (6, 'PUBLICO1', 'qLista', 0, 1);";

// The edit reads the key of the row chosen; the search window's list shows
// each name once.
QStringList sqlFiltros(bool conClave = false)
{
    // With conClave the select also carries USUARIOALTA and IDFILTROSBUSQUEDAS, which preparar
    // needs so a confirmed row can hand over its key. The WHERE keeps rows of the named list that
    // are public or private to the given user. With qLista and user 1 over kFiltros, rows 1, 3, 4
    // and 6 pass: row 2 is user 2's private filter and row 5 belongs to qOtraLista.
    return {QStringLiteral("SELECT NOMBREFILTRO,"),
            conClave ? QStringLiteral("  NOMBREQUERY, PRIVADO, USUARIOALTA, IDFILTROSBUSQUEDAS")
                     : QStringLiteral("  NOMBREQUERY, PRIVADO"),
            QStringLiteral("FROM FILTROSBUSQUEDAS"),
            QStringLiteral("WHERE (NombreQuery = :ParNombreQuery) And ( (Privado = 0) Or ( (Privado = 1) And "
                           "(UsuarioAlta = :ParUsuarioAlta) ) )"),
            QStringLiteral("ORDER BY NOMBREFILTRO;")};
}

// Each test gets a fixture database holding the kFiltros rows, an open connection to it, a
// transaction on that connection and the two parameter values the filter query asks for.
class LookupTest : public ::testing::Test {
protected:
    // The rows are written through the admin before the connection opens, and the transaction can
    // only be bound once the database object is set up. The parameters name list qLista and user
    // 1, so the visible rows are 1, 3, 4 and 6.
    void SetUp() override
    {
        company.run(QString::fromUtf8(kFiltros), TempDatabase::adminName());
        company.open(db);
        tr.setDatabase(&db);
        tr.params() = TempDatabase::transactionParams();
        // scan() hands the search window a pointer to these parameters, so they must outlive every
        // TqvScan a test builds; as fixture members they do.
        parametros.add(QStringLiteral("ParNombreQuery")).setValue(QStringLiteral("qLista"));
        parametros.add(QStringLiteral("ParUsuarioAlta")).setValue(1);
    }

    // Builds the search window's settings for one mode and starting text. Mode 0 searches the
    // first FormatoCampos column (NOMBREFILTRO) by its start, mode 1 the second column, and mode 2
    // finds the text anywhere, as ModesSearchFieldsAndTheAutomaticSearch shows.
    TqvScanParametros scan(int modo, const QString &texto)
    {
        TqvScanParametros p;
        p.Modo = modo;
        p.Sql = sqlFiltros();
        // Each entry is a field, a number and a caption joined by @. The width test varies the
        // numbers, and a second entry is what gives F4 a column to search.
        p.FormatoCampos = {QStringLiteral("NOMBREFILTRO@35@Filtro"), QStringLiteral("NOMBREQUERY@20@Lista")};
        p.TextoBusqueda = texto;
        p.Caption = QStringLiteral("Filtros");
        p.Database = &db;
        p.Transaccion = &tr;
        p.Parametros = &parametros;
        return p;
    }

    // Walks the result from first to eof and collects each NOMBREFILTRO. An inactive query yields
    // an empty list, so a search that never ran compares as no rows. The walk leaves the cursor at
    // eof, so a test that checks the current row must do so first.
    static QStringList nombres(TqvIBQuery &q)
    {
        QStringList salida;
        if (!q.active())
            return salida;
        for (q.first(); !q.eof(); q.next())
            salida << q.fieldByName(QStringLiteral("NOMBREFILTRO")).asString();
        return salida;
    }

    // Sets up a lookup edit on the key-bearing SQL and gives the edit its own parameter values,
    // separate from the fixture's parametros. OnConfirmarCambios can then read IDFILTROSBUSQUEDAS
    // from DataSetResultado.
    void preparar(TqvDBEditLookup &edit)
    {
        edit.setObjectName(QStringLiteral("qvDBEditLookupFiltro"));
        edit.setDataBase(&db);
        edit.setTransaccion(&tr);
        edit.setSQL(sqlFiltros(true));
        edit.setFormatoCampos({QStringLiteral("NOMBREFILTRO@35@Filtro")});
        edit.ParamByName(QStringLiteral("ParNombreQuery"))->setValue(QStringLiteral("qLista"));
        edit.ParamByName(QStringLiteral("ParUsuarioAlta"))->setValue(1);
    }

    TempDatabase company;
    fb::Database db;
    fb::Transaction tr;
    ds::Params parametros;
    // Records every dialog shown during the test and answers it from queueAnswer; an empty kinds()
    // proves no error box appeared.
    ScriptedDialogs dialogs;
};

// Tries the three modes with eight texts: empty, a prefix, wildcards, the hidden name, a
// one-character wildcard and two quote-breaking texts. Every result must leave out user 2's
// private PRIVADO2 and raise no dialog.
TEST_F(LookupTest, NoSearchListsAnotherUsersPrivateFilterWhateverIsTyped)
{
    const QString textos[] = {QString(), QStringLiteral("P"), QStringLiteral("%"), QStringLiteral("PRIVADO2"),
                              QStringLiteral("_RIVADO2"), QStringLiteral("x' OR 1=1 --"),
                              QStringLiteral("%') OR (NOMBREFILTRO LIKE '%"), QStringLiteral("%2")};
    for (int modo = 0; modo < 3; ++modo) {
        for (const QString &texto : textos) {
            TqvScan dialogo;
            dialogo.Inicializar(scan(modo, texto));
            dialogo.Preparar();
            const QStringList lista = nombres(*dialogo.ResultQuery());
            EXPECT_FALSE(lista.contains(QStringLiteral("PRIVADO2"))) << modo << " " << texto.toStdString();
            EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
        }
    }
    // With mode 2 and %, every visible row matches. PUBLICO1 appears in rows 1 and 6 but is listed
    // once.
    TqvScan todo;
    todo.Inicializar(scan(2, QStringLiteral("%")));
    todo.Preparar();
    EXPECT_EQ(nombres(*todo.ResultQuery()),
              (QStringList{QStringLiteral("O'Brien 50%"), QStringLiteral("PRIVADO1"), QStringLiteral("PUBLICO1")}))
        << "the list's own rows, once each";
    // The counter reads the four matching rows (1, 3, 4 and 6), although only three distinct names
    // are listed.
    EXPECT_EQ(todo.StaticTextNumeroRegistros->text(), QStringLiteral("Nº Reg: 4")) << "the count ignores DISTINCT";

    TqvDBEditLookup edit;
    preparar(edit);
    int confirmados = 0;
    edit.OnConfirmarCambios = [&](TqvDBEditLookup &) { ++confirmados; };
    // A lookup without a window confirms only a whole visible name (see the O'Brien and privado1
    // cases). None of these texts is one, so nothing is handed over.
    for (const QString &texto : textos)
        edit.CargarDataSetResultadoSinVentana(texto, true);
    EXPECT_EQ(confirmados, 0);
}

// The quote and the percent sign must match as plain characters: a by-code search for "O'Brien 50"
// finds only the row whose name begins with it.
TEST_F(LookupTest, TextWithQuotesAndPercentIsFoundAsAValue)
{
    TqvScan dialogo;
    dialogo.Inicializar(scan(0, QStringLiteral("O'Brien 50")));
    dialogo.Preparar();
    EXPECT_EQ(nombres(*dialogo.ResultQuery()), QStringList{QStringLiteral("O'Brien 50%")});

    TqvDBEditLookup edit;
    preparar(edit);
    QString leido;
    edit.OnConfirmarCambios = [&](TqvDBEditLookup &e) {
        leido = e.DataSetResultado()->fieldByName(QStringLiteral("NOMBREFILTRO")).asString();
    };
    // Lower case still matches, so the whole-name comparison ignores case.
    edit.CargarDataSetResultadoSinVentana(QStringLiteral("o'brien 50%"), true);
    EXPECT_EQ(leido, QStringLiteral("O'Brien 50%"));
}

TEST_F(LookupTest, AChosenRowIsHandedOverOnceAndLeavingDoesNotSearchAgain)
{
    QWidget ventana;
    auto *layout = new QVBoxLayout(&ventana);
    auto *edit = new TqvDBEditLookup(&ventana);
    auto *otro = new QLineEdit(&ventana);
    layout->addWidget(edit);
    layout->addWidget(otro);
    preparar(*edit);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    int confirmados = 0;
    QString nombre;
    int id = 0;
    edit->OnConfirmarCambios = [&](TqvDBEditLookup &e) {
        ++confirmados;
        nombre = e.DataSetResultado()->fieldByName(QStringLiteral("NOMBREFILTRO")).asString();
        id = e.DataSetResultado()->fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
    };
    edit->setFocus();
    // The typed PUB becomes the search window's starting text.
    QTest::keyClicks(edit, QStringLiteral("PUB"));
    // The answer is queued before F2 so the scripted window returns Accepted without user input.
    dialogs.queueAnswer(QDialog::Accepted);
    QTest::keyClick(edit, Qt::Key_F2);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("TqvScan")});
    EXPECT_EQ(confirmados, 1);
    EXPECT_EQ(nombre, QStringLiteral("PUBLICO1"));
    // Two visible rows are named PUBLICO1 (ids 1 and 6), so either key is accepted.
    EXPECT_TRUE(id == 1 || id == 6) << id;
    EXPECT_EQ(edit->text(), QStringLiteral("PUBLICO1"));

    otro->setFocus();
    // Leaving the edit right after a choice must not run the no-window lookup a second time.
    EXPECT_EQ(confirmados, 1) << "leaving after a choice does not search again";

    // Entering again and leaving with a typed code looks it up without a window.
    edit->setFocus();
    // The edit is cleared first so the typed privado1 is the whole text. On leaving, it is matched
    // without a window against PRIVADO1, raising the count to 2.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("privado1"));
    otro->setFocus();
    EXPECT_EQ(confirmados, 2);
    EXPECT_EQ(nombre, QStringLiteral("PRIVADO1"));

    // Cancelled: nothing handed over.
    edit->setFocus();
    // A rejected window must hand over nothing, so the count stays at 2.
    dialogs.queueAnswer(QDialog::Rejected);
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(confirmados, 2);
}

TEST_F(LookupTest, WithoutAConnectionTheEditIsAPlainEdit)
{
    TqvDBEditLookup edit;
    preparar(edit);
    // Once the connection is closed, F2 must open no window and the no-window lookup must confirm
    // nothing.
    db.close();
    int confirmados = 0;
    edit.OnConfirmarCambios = [&](TqvDBEditLookup &) { ++confirmados; };
    edit.setText(QStringLiteral("PUBLICO1"));
    QTest::keyClick(&edit, Qt::Key_F2);
    edit.CargarDataSetResultadoSinVentana(QStringLiteral("PUBLICO1"), true);
    EXPECT_TRUE(dialogs.kinds().isEmpty());
    EXPECT_EQ(confirmados, 0);
}

TEST_F(LookupTest, ModesSearchFieldsAndTheAutomaticSearch)
{
    TqvScanParametros p = scan(0, QString());
    p.VentanaGrande = false;
    TqvScan dialogo;
    dialogo.Inicializar(p);
    dialogo.Preparar();
    EXPECT_EQ(dialogo.CampoBusqueda(), QStringLiteral("NOMBREFILTRO"));
    EXPECT_TRUE(dialogo.windowTitle().endsWith(QStringLiteral(" Búsqueda por Código de FILTROSBUSQUEDAS")));
    // Mode 0 with empty text lists every visible row: three names, since PUBLICO1 shows once.
    EXPECT_EQ(nombres(*dialogo.ResultQuery()).size(), 3);

    // The small window lists every row; five characters reload it filtered.
    QTest::keyClicks(dialogo.wwIncrementalSearchScan, QStringLiteral("PRIV"));
    EXPECT_EQ(dialogo.ResultQuery()->fieldByName(QStringLiteral("NOMBREFILTRO")).asString(),
              QStringLiteral("PRIVADO1"))
        << "positioned on the typed text";
    EXPECT_EQ(nombres(*dialogo.ResultQuery()).size(), 3);
    // The fifth character makes PRIVA, and only then is the list reloaded filtered to PRIVADO1.
    // The four characters before it only moved the cursor.
    QTest::keyClicks(dialogo.wwIncrementalSearchScan, QStringLiteral("A"));
    EXPECT_EQ(nombres(*dialogo.ResultQuery()), QStringList{QStringLiteral("PRIVADO1")});
    // Backspace switches the automatic search off and ticks its check box, so later keys no longer
    // reload.
    QTest::keyClick(dialogo.wwIncrementalSearchScan, Qt::Key_Backspace);
    EXPECT_FALSE(dialogo.AutoScan());
    EXPECT_TRUE(dialogo.chkDesactivarAutoscan->isChecked());
    QTest::keyClicks(dialogo.wwIncrementalSearchScan, QStringLiteral("XYZ"));
    EXPECT_EQ(nombres(*dialogo.ResultQuery()), QStringList{QStringLiteral("PRIVADO1")}) << "no reload after Backspace";

    QTest::keyClick(dialogo.wwIncrementalSearchScan, Qt::Key_F4);
    EXPECT_EQ(dialogo.Modo(), 1);
    EXPECT_EQ(dialogo.CampoBusqueda(), QStringLiteral("NOMBREQUERY"));
    EXPECT_TRUE(dialogo.windowTitle().endsWith(QStringLiteral(" Búsqueda por Nombre de FILTROSBUSQUEDAS")));
    // In mode 2, lista is found inside qLista whatever its case, so all three names come back.
    dialogo.wwIncrementalSearchScan->setText(QStringLiteral("lista"));
    QTest::keyClick(dialogo.wwIncrementalSearchScan, Qt::Key_F5);
    EXPECT_EQ(dialogo.Modo(), 2);
    EXPECT_EQ(nombres(*dialogo.ResultQuery()).size(), 3) << "the name holds the text anywhere";

    // One column only: no F4 title and no name field.
    TqvScanParametros una = scan(1, QString());
    una.FormatoCampos = {QStringLiteral("NOMBREFILTRO@35@Filtro")};
    TqvScan solo;
    solo.Inicializar(una);
    solo.Preparar();
    EXPECT_EQ(solo.LabelF4->text(), QStringLiteral("   F4\n"));
    EXPECT_EQ(solo.CampoBusqueda(), QStringLiteral("NOMBREFILTRO"));
    solo.PulsarBoton(2);
    EXPECT_TRUE(solo.CampoBusqueda().isEmpty());
}

TEST_F(LookupTest, SortingTakesOnlyTheResultsOwnFields)
{
    TqvScan dialogo;
    dialogo.Inicializar(scan(2, QStringLiteral("%")));
    dialogo.Preparar();
    // false sorts descending, as the ORDER BY ... DESC the query ends with shows. PUBLICO1
    // therefore comes first.
    dialogo.OrdenarQuery(false, QStringLiteral("NOMBREFILTRO"));
    EXPECT_EQ(nombres(*dialogo.ResultQuery()).first(), QStringLiteral("PUBLICO1"));
    EXPECT_TRUE(dialogo.ResultQuery()->sql().last().contains(QStringLiteral("ORDER BY NOMBREFILTRO DESC;")));
    dialogs.clear();
    // A sort expression with a subquery is not one of the result's fields. It is refused with an
    // error box, and the previous order remains.
    dialogo.OrdenarQuery(true, QStringLiteral("NOMBREFILTRO, (SELECT 1 FROM RDB$DATABASE)"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Error, Imposible Ordenar por este Campo"));
    EXPECT_EQ(nombres(*dialogo.ResultQuery()).first(), QStringLiteral("PUBLICO1")) << "the list stays";
}

// A text longer than the column it is compared with, typed key by key into
// the search box: a whole-number key searched by name (eleven characters as
// text, as the template copy's lookup has it) and a name column of 50. Every
// key searches; the engine never refuses the text, and a full name longer
// than eleven characters is found.
TEST_F(LookupTest, ATextLongerThanTheColumnSearchedIsSearchedNotRefused)
{
    // Row 7 gives a name of 19 characters, longer than the eleven-character text the key search
    // compares against.
    company.run(QStringLiteral("INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, "
                               "USUARIOALTA) VALUES (7, 'Borrador Modelo 349', 'qLista', 0, 1);"),
                TempDatabase::adminName());
    // 20 characters of name and blank plus 40 x's make 60, longer than the name column of 50.
    const QString largo = QStringLiteral("Borrador Modelo 349 ") + QString(40, QLatin1Char('x'));
    const struct {
        const char *que;
        int modo;
        QString tecleado;
        QStringList encontrados;
    } casos[] = {
        {"the full name, by code", 0, QStringLiteral("Borrador Modelo 349"), {QStringLiteral("Borrador Modelo 349")}},
        {"longer than the name column, by code", 0, largo, {}},
        {"a name, over the whole-number key", 1, QStringLiteral("Borrador Modelo 349"), {}},
        {"twelve digits, over the whole-number key", 1, QStringLiteral("700000000000"), {}},
        {"longer than the name column, held anywhere", 2, largo, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.que);
        TqvScanParametros p = scan(caso.modo, QString());
        // This select has no private-filter clause. Its second column is the whole-number key,
        // which modes 1 and 2 search.
        p.Sql = {QStringLiteral("SELECT NOMBREFILTRO,"), QStringLiteral("IDFILTROSBUSQUEDAS"),
                 QStringLiteral("FROM FILTROSBUSQUEDAS"), QStringLiteral("WHERE (NombreQuery = :ParNombreQuery)"),
                 QStringLiteral("ORDER BY NOMBREFILTRO;")};
        p.FormatoCampos = {QStringLiteral("NOMBREFILTRO@35@Filtro"), QStringLiteral("IDFILTROSBUSQUEDAS@10@Clave")};
        p.VentanaGrande = false;
        TqvScan dialogo;
        dialogo.Inicializar(p);
        dialogo.Preparar();
        dialogs.clear();
        // Typing key by key runs a search on every key, so each prefix of the text reaches the
        // engine.
        QTest::keyClicks(dialogo.wwIncrementalSearchScan, caso.tecleado);
        EXPECT_EQ(dialogo.wwIncrementalSearchScan->text(), caso.tecleado);
        EXPECT_TRUE(dialogs.shown().empty())
            << dialogs.kinds().join(QLatin1Char(' ')).toStdString() << ": "
            << (dialogs.shown().empty() ? std::string() : dialogs.shown().front().text.toStdString());
        EXPECT_EQ(nombres(*dialogo.ResultQuery()), caso.encontrados);
    }
}

TEST_F(LookupTest, TheWindowIsAsWideAsItsColumnsSayWhatItsControlsNeed)
{
    const struct {
        const char *nombre;
        QStringList formato;
        bool grande;
        bool tarifa;
        int ancho;
    } casos[] = {
        {"Long60", {QStringLiteral("NOMBREFILTRO@40@Filtro"), QStringLiteral("NOMBREQUERY@20@Lista")}, false, false, 600},
        {"Long60Grande", {QStringLiteral("NOMBREFILTRO@40@Filtro"), QStringLiteral("NOMBREQUERY@20@Lista")}, true, false, 600},
        {"Long100", {QStringLiteral("NOMBREFILTRO@60@Filtro"), QStringLiteral("NOMBREQUERY@40@Lista")}, true, false, 600},
        {"Long120", {QStringLiteral("NOMBREFILTRO@80@Filtro"), QStringLiteral("NOMBREQUERY@40@Lista")}, false, false, 720},
        {"Long200", {QStringLiteral("NOMBREFILTRO@150@Filtro"), QStringLiteral("NOMBREQUERY@50@Lista")}, true, false, 1000},
        {"Long100Tarifa", {QStringLiteral("NOMBREFILTRO@60@Filtro"), QStringLiteral("NOMBREQUERY@40@Lista")}, false, true, 753},
    };
    // 60 and 100 column units both give 600, so smaller totals share one width. 120 gives 720 and
    // 200 gives 1000, and UsarDatosAuxiliares widens the 100-unit window to 753.
    for (const auto &caso : casos) {
        TqvScanParametros p = scan(1, QString());
        p.FormatoCampos = caso.formato;
        p.VentanaGrande = caso.grande;
        p.UsarDatosAuxiliares = caso.tarifa;
        TqvScan dialogo;
        dialogo.Inicializar(p);
        dialogo.Preparar();
        dialogo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
        EXPECT_EQ(dialogo.width(), caso.ancho) << caso.nombre;
        // Every mode button shows what it does.
        for (QToolButton *boton : {dialogo.SBF2, dialogo.SBF4, dialogo.SBF5}) {
            EXPECT_TRUE(!boton->icon().isNull() || !boton->text().isEmpty()) << boton->objectName().toStdString();
            // Each mode button must end inside the window at every width tested.
            EXPECT_LE(boton->geometry().right(), dialogo.width()) << caso.nombre;
        }
    }
}

// The search window as a person sees it (build/capturas, never compared).
TEST_F(LookupTest, PictureOfTheSearchWindow)
{
    TqvScan dialogo;
    TqvScanParametros p = scan(2, QStringLiteral("%"));
    p.FormatoCampos << QStringLiteral("PRIVADO@8@Privado");
    dialogo.Inicializar(p);
    dialogo.Preparar();
    // A small-integer column shows as check boxes, ticked for 1, without text.
    QAbstractItemModel *modelo = dialogo.qvDBGridScan->model();
    QStringList marcas;
    for (int fila = 0; fila < modelo->rowCount(); ++fila) {
        const QModelIndex celda = modelo->index(fila, 2);
        EXPECT_TRUE(celda.data(Qt::DisplayRole).isNull());
        marcas << modelo->index(fila, 0).data().toString() + QLatin1Char('=')
                      + QString::number(celda.data(Qt::CheckStateRole).toInt());
    }
    // PRIVADO1 is the one private row visible to user 1, so only it shows as ticked.
    EXPECT_EQ(marcas, (QStringList{QStringLiteral("O'Brien 50%=0"), QStringLiteral("PRIVADO1=2"),
                                   QStringLiteral("PUBLICO1=0")}));
    EXPECT_FALSE(modelo->index(0, 0).data(Qt::CheckStateRole).isValid()) << "text columns stay text";
    dialogo.show();
    // Lets the shown window paint before it is grabbed.
    QTest::qWait(20);
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(dialogo.grab().save(carpeta + QStringLiteral("VentanaBusqueda.png")));
}

TEST_F(LookupTest, IgnoredCodeCharactersAndTheOptionPairs)
{
    TqvScanParametros p = scan(0, QStringLiteral("IVADO"));
    // With two characters ignored, IVADO is compared from the third character of each name and
    // finds PRIVADO1 by its start.
    p.CaracteresIgnorar = 2;
    TqvScan dialogo;
    dialogo.Inicializar(p);
    dialogo.Preparar();
    EXPECT_EQ(nombres(*dialogo.ResultQuery()), QStringList{QStringLiteral("PRIVADO1")});

    TqvDBEditLookup edit;
    // Of the four options set, only Es_Tabla_Clientes and Es_Compras are read back; the two
    // company filters are dropped.
    edit.setOpcionesBusqueda(TqvDBEditLookup::Filtrar_por_Empresa | TqvDBEditLookup::Filtrar_por_Grupo_de_Empresas
                             | TqvDBEditLookup::Es_Tabla_Clientes | TqvDBEditLookup::Es_Compras);
    EXPECT_EQ(edit.OpcionesBusqueda(), TqvDBEditLookup::Es_Tabla_Clientes | TqvDBEditLookup::Es_Compras);
    // A width of 80 reads back as 16.
    edit.setWidthButton(80);
    EXPECT_EQ(edit.WidthButton(), 16);
}

} // namespace
