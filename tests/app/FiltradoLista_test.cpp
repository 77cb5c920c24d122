// Filtering a list query on a fixture database, as an ordinary user: each
// kind of condition the builder makes returns the rows an independent
// filter here returns; written conditions that reach past the list are
// refused and leave the list as it was.
#include "app/ConstructorFiltro.h"
#include "app/DialogoFiltrar.h"
#include "app/FiltradoLista.h"
#include "app/Varios.h"
#include "components/qvDBGrid.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Five rows, four for user 1 and one for user 2, which the list's parameter keeps out. The dates
// read month first: 1/5/2021 is 5 January, so the 5 to 7 January range takes rows 1 and 2 and
// leaves out 4 January 23:59:59 and 8 January 00:00. Row 2's empty note and row 3's NULL are both
// found by a null text condition.
const char *kFilas =
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA, FECHAALTA, OBSERVACIONES)"
    " VALUES (1, 'O''Brien 50% --x', 0, 1, '1/5/2021 10:00:00', 'nota');"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA, FECHAALTA, OBSERVACIONES)"
    " VALUES (2, 'Madrid', 1, 1, '1/7/2021 23:59:00', '');"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA, FECHAALTA, OBSERVACIONES)"
    " VALUES (3, 'MADRIGAL', 0, 1, '1/8/2021 00:00:00', NULL);"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA, FECHAALTA, OBSERVACIONES)"
    " VALUES (4, 'madriles', 1, 1, '1/4/2021 23:59:59', 'x');"
    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA, FECHAALTA, OBSERVACIONES)"
    " VALUES (5, 'Madrid', 0, 2, '1/6/2021 00:00:00', NULL);";

// Each test gets a fixture database with kFilas inserted, a list query of user 1's filters read
// through a grid, and the list's unfiltered SQL kept in sinFiltro.
class FiltradoListaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows are inserted before the connection is opened, so the list reads them.
        company.run(QString::fromUtf8(kFilas), TempDatabase::adminName());
        company.open(db);
        tr.setDatabase(&db);
        tr.params() = TempDatabase::transactionParams();
        lista.setObjectName(QStringLiteral("qFiltrosLista"));
        lista.setDatabase(&db);
        lista.setTransaction(&tr);
        // The WHERE line holding the parameter is the base condition that filters are added to;
        // AListWithoutABaseConditionLineIsNotFiltered shows that a list without one is refused.
        lista.setSql(QStringList{
            QStringLiteral("SELECT IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, FECHAALTA, OBSERVACIONES"),
            QStringLiteral("FROM FILTROSBUSQUEDAS"), QStringLiteral("WHERE (USUARIOALTA = :ParUsuario)"),
            QStringLiteral("ORDER BY FILTROSBUSQUEDAS.IDFILTROSBUSQUEDAS ASC;")});
        lista.paramByName(QStringLiteral("ParUsuario")).setAsInteger(1);
        lista.open();
        fuente.setDataSet(&lista);
        grid.setGuardarColumnas(false);
        grid.setDataSource(&fuente);
        // Tab-separated entries whose first part is the field and third part its title; the dialog
        // shows the title, as "Nombre" for entry 1.
        grid.setSelected({QStringLiteral("IDFILTROSBUSQUEDAS\t5\tId\tF"), QStringLiteral("NOMBREFILTRO\t30\tNombre\tF"),
                          QStringLiteral("PRIVADO\t5\tPrivado\tF"), QStringLiteral("FECHAALTA\t10\tAlta\tF"),
                          QStringLiteral("OBSERVACIONES\t20\tNotas\tF")});
        grid.CargarListaInicial();
        // The SQL before any filter, against which clearing is checked.
        sinFiltro = lista.sql();
    }

    // Walks the list from its first record to the end and collects the ids, so it moves the
    // cursor.
    std::set<int> ids()
    {
        std::set<int> salida;
        for (lista.first(); !lista.eof(); lista.next())
            salida.insert(lista.fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger());
        return salida;
    }

    bool aplicar(const QStringList &lineas)
    {
        // The parameter name and value are passed so the rebuilt query keeps reading user 1's rows
        // only.
        return AplicarLineasFiltro(lista, lineas, QStringLiteral("ParUsuario"), 1);
    }

    // Qualifies a column with the table name, the form the builder and the list's field origins
    // use.
    static QString o(const char *columna) { return QStringLiteral("FILTROSBUSQUEDAS.") + QString::fromLatin1(columna); }

    TempDatabase company;
    fb::Database db;
    fb::Transaction tr;
    TqvIBQuery lista;
    ds::DataSource fuente;
    TqvDBGrid grid;
    QStringList sinFiltro;
    ScriptedDialogs dialogs;
};

TEST_F(FiltradoListaTest, EveryKindOfConditionReturnsTheRowsItMeans)
{
    // Row 5 belongs to user 2, so even the unfiltered list holds ids 1 to 4.
    ASSERT_EQ(ids(), (std::set<int>{1, 2, 3, 4})) << "the master parameter keeps user 2's row out";
    struct Caso {
        const char *nombre;
        std::function<void(TConstructorFiltro &)> construir;
        std::set<int> esperado;
    };
    // A text value is searched as typed, all upper case and all lower case: "madri*" finds
    // MADRIGAL and madriles but not Madrid, and "Madri?" finds only Madrid. The numeric range
    // takes "3,0" with a decimal comma.
    const Caso casos[] = {
        {"text, quotes, % and -- found as they are",
         [](TConstructorFiltro &f) { f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("Nombre"), QStringLiteral("O'Brien 50% --*"), false); },
         {1}},
        {"text with wildcards in three cases",
         [](TConstructorFiltro &f) { f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("Nombre"), QStringLiteral("madri*"), false); },
         {3, 4}},
        {"one-letter wildcard", [](TConstructorFiltro &f) { f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("Madri?"), false); },
         {2}},
        {"two values of a field are alternatives",
         [](TConstructorFiltro &f) {
             // Two values of one field are ORed: "Madrid" finds row 2 (row 5 is user 2's) and
             // "*--*" finds row 1.
             f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("Madrid"), false);
             f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("*--*"), false);
         },
         {1, 2}},
        {"Distinto negates the three cases together",
         [](TConstructorFiltro &f) { f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("Madri*"), true); },
         {1}},
        {"null text", [](TConstructorFiltro &f) { f.AnadirTexto(o("OBSERVACIONES"), QStringLiteral("Notas"), QString(), false); },
         {2, 3}},
        {"logical", [](TConstructorFiltro &f) { f.AnadirLogico(o("PRIVADO"), QStringLiteral("Privado"), true); }, {2, 4}},
        {"numeric range",
         [](TConstructorFiltro &f) { f.AnadirNumerico(o("IDFILTROSBUSQUEDAS"), QStringLiteral("Id"), QStringLiteral("2"), QStringLiteral("3,0")); },
         {2, 3}},
        {"numeric upper bound",
         [](TConstructorFiltro &f) { f.AnadirNumerico(o("IDFILTROSBUSQUEDAS"), QStringLiteral("Id"), QString(), QStringLiteral("1")); },
         {1}},
        {"whole days",
         [](TConstructorFiltro &f) { f.AnadirFechas(o("FECHAALTA"), QStringLiteral("Alta"), QDate(2021, 1, 5), QDate(2021, 1, 7)); },
         {1, 2}},
        {"fields joined by AND",
         [](TConstructorFiltro &f) {
             // Different fields are ANDed: "*adri*" in its three cases finds 2, 3 and 4, and
             // PRIVADO false keeps 1 and 3, which leaves 3.
             f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("*adri*"), false);
             f.AnadirLogico(o("PRIVADO"), QStringLiteral("P"), false);
         },
         {3}},
    };
    // Each case is applied on its own; applying replaces the filter before it, otherwise {3, 4}
    // after {1} would come out empty.
    for (const Caso &caso : casos) {
        TConstructorFiltro f;
        caso.construir(f);
        ASSERT_TRUE(aplicar(f.ClausulaWhere)) << caso.nombre << ": " << dialogs.kinds().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ids(), caso.esperado) << caso.nombre << "\n" << lista.sql().join(QLatin1Char('\n')).toStdString();
    }
    // No case raised any notice.
    EXPECT_TRUE(dialogs.shown().empty());
    // Clearing restores the unfiltered SQL and leaves the list closed.
    ASSERT_TRUE(LimpiarFiltro(&grid, QStringLiteral("ParUsuario"), 1));
    EXPECT_EQ(lista.sql(), sinFiltro);
    EXPECT_FALSE(lista.active()) << "the caller reopens";
}

TEST_F(FiltradoListaTest, WrittenConditionsThatReachPastTheListAreRefusedAndTheListStays)
{
    TConstructorFiltro f;
    // The starting filter leaves rows 3 and 4; each refused text below must leave exactly that.
    f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("madri*"), false);
    ASSERT_TRUE(aplicar(f.ClausulaWhere));
    const QStringList filtrada = lista.sql();
    // Subqueries, a second statement, another table, an OR outside a group, comments, a UNION,
    // parameters and an unknown column are all refused, including ones hidden behind a quoted
    // literal.
    const char *textos[] = {
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO IN (SELECT NOMBREFILTRO FROM FILTROSBUSQUEDAS))",
        " AND (1 = 1); DELETE FROM FILTROSBUSQUEDAS",
        " AND (USUARIOS.USUARIO_USU = 'x')",
        " OR 1 = 1",
        " AND FILTROSBUSQUEDAS.PRIVADO = 0 -- ",
        // What a literal may hold is refused outside one.
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'Beta;1'); DELETE FROM FILTROSBUSQUEDAS",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'Beta;1');",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'x') -- ')",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'x') /* ') */",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'x') UNION SELECT 1 FROM RDB$DATABASE",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'x''); DELETE FROM FILTROSBUSQUEDAS",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = :ParUsuario)",
        " AND (FILTROSBUSQUEDAS.NOMBREFILTRO = ?)",
        " AND (FILTROSBUSQUEDAS.NOMBREQUERY = 'x')",
    };
    // Each refusal shows one notice containing "no es válida" and keeps both the filtered SQL and
    // its rows.
    for (const char *texto : textos) {
        dialogs.clear();
        EXPECT_FALSE(aplicar({QString::fromUtf8(texto)})) << texto;
        ASSERT_EQ(dialogs.shown().size(), 1u) << texto;
        EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("no es válida"))) << texto;
        EXPECT_EQ(lista.sql(), filtrada);
        EXPECT_EQ(ids(), (std::set<int>{3, 4})) << texto;
    }

    // A condition of the list's own columns that reads as another's.
    dialogs.clear();
    // The OR is inside its own parentheses, so the user parameter still applies; the result
    // replaces the madri* filter, hence all four of user 1's rows.
    EXPECT_TRUE(aplicar({QStringLiteral(" AND (FILTROSBUSQUEDAS.PRIVADO = 0 OR FILTROSBUSQUEDAS.PRIVADO = 1)")}));
    EXPECT_EQ(ids(), (std::set<int>{1, 2, 3, 4})) << "an OR stays inside its group: user 2's row stays out";

    // One the database refuses: one message, the list as it was.
    dialogs.clear();
    // Valid in form, but the database cannot compare the date with that text; the list stays on
    // the previous filter, all four rows.
    EXPECT_FALSE(aplicar({QStringLiteral(" AND (FILTROSBUSQUEDAS.FECHAALTA > 'no es una fecha')")}));
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(ids(), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(FiltradoListaTest, AnyCharacterInsideALiteralIsFound)
{
    company.run(QString::fromUtf8(
                    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA)"
                    " VALUES (11, 'Beta;1', 0, 1);"
                    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA)"
                    " VALUES (12, 'a--b /*c*/', 0, 1);"
                    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA)"
                    " VALUES (13, 'dice \"hola\" y '' :Par ?', 0, 1);"
                    "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, USUARIOALTA)"
                    " VALUES (14, ''') UNION SELECT 1 FROM RDB$DATABASE;', 0, 1);"),
                TempDatabase::adminName());
    // Typed in the dialog's text page ("*" and "?" are wildcards; a double
    // quote stands for any one character), or written as a condition.
    struct Caso {
        const char *texto;
        bool escrito; // written as it stands, else typed as a value
        std::set<int> esperado;
    };
    // Typed values go through the builder, where "*", "?" and a double quote are wildcards;
    // written conditions carry single- or double-quoted literals with their quotes doubled inside.
    const Caso dentro[] = {
        {"Beta;*", false, {11}},
        {"a--b /*c*/", false, {12}},
        {"*--*", false, {1, 12}},
        {"dice \"hola\" y ' :Par ?", false, {13}},
        {"*50%*", false, {1}},
        {"') UNION SELECT 1 FROM RDB$DATABASE;", false, {14}},
        {" AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'Beta;1')", true, {11}},
        {" AND (FILTROSBUSQUEDAS.NOMBREFILTRO = \"a--b /*c*/\")", true, {12}},
        {" AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'dice \"hola\" y '' :Par ?')", true, {13}},
        {" AND (FILTROSBUSQUEDAS.NOMBREFILTRO = \"dice \"\"hola\"\" y ' :Par ?\")", true, {13}},
        {" AND (FILTROSBUSQUEDAS.NOMBREFILTRO = ''') UNION SELECT 1 FROM RDB$DATABASE;')", true, {14}},
    };
    // Typed entries are turned into the builder's WHERE lines; written ones are applied as they
    // stand.
    for (const Caso &caso : dentro) {
        QStringList lineas{QString::fromUtf8(caso.texto)};
        if (!caso.escrito) {
            TConstructorFiltro f;
            f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("Nombre"), lineas.front(), false);
            lineas = f.ClausulaWhere;
        }
        dialogs.clear();
        // On failure the message includes the dialogs raised and the first one's text.
        ASSERT_TRUE(aplicar(lineas)) << caso.texto << ": " << dialogs.kinds().join(QLatin1Char(',')).toStdString()
                                     << (dialogs.shown().empty() ? QString() : dialogs.shown().front().text).toStdString();
        EXPECT_EQ(ids(), caso.esperado) << caso.texto;
    }
}

TEST_F(FiltradoListaTest, AStatementTheDatabaseRefusesIsReportedOnce)
{
    // Field origins name the table; a list that calls it by another name
    // cannot use them, and the database says so when the statement is
    // prepared.
    lista.close();
    // The table is called F here, while the field origins still name FILTROSBUSQUEDAS.
    lista.setSql(QStringList{QStringLiteral("SELECT F.IDFILTROSBUSQUEDAS, F.NOMBREFILTRO"),
                             QStringLiteral("FROM FILTROSBUSQUEDAS F"),
                             QStringLiteral("WHERE (F.USUARIOALTA = :ParUsuario)"),
                             QStringLiteral("ORDER BY F.IDFILTROSBUSQUEDAS;")});
    lista.paramByName(QStringLiteral("ParUsuario")).setAsInteger(1);
    lista.open();
    // The condition below passes the column check, since its column is among the origins, and only
    // the database refuses it when the statement is prepared.
    ASSERT_TRUE(OrigenesLista(lista).contains(o("NOMBREFILTRO")));
    const QStringList antes = lista.sql();
    dialogs.clear();
    EXPECT_FALSE(aplicar({QStringLiteral(" AND (FILTROSBUSQUEDAS.NOMBREFILTRO = 'Madrid')")}));
    // A single "Aviso", naming the column.
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("NOMBREFILTRO")))
        << dialogs.shown().front().text.toStdString();
    EXPECT_EQ(lista.sql(), antes);
    EXPECT_EQ(ids(), (std::set<int>{1, 2, 3, 4}));
    // The list's controls are enabled again after the failed attempt.
    EXPECT_FALSE(lista.controlsDisabled());
}

TEST_F(FiltradoListaTest, ARefusedFilterKeepsTheDialogOpenOnWhatWasComposed)
{
    std::vector<int> resultados;
    QStringList entradasRechazadas;
    dialogs.queueAction([&](const ui::DialogRequest &r) {
        auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        // A value holding ";" goes in as the user types it.
        d->ElegirCampo(1);
        d->EditTexto->clear();
        QTest::keyClicks(d->EditTexto, QStringLiteral("Madri*;"));
        QTest::keyClick(d->EditTexto, Qt::Key_Return);
        d->ElegirCampo(1);
        d->EditTexto->clear();
        QTest::keyClicks(d->EditTexto, QStringLiteral("Madri*"));
        QTest::keyClick(d->EditTexto, Qt::Key_Return);
        // Written text that reaches past the list, then text the database
        // refuses: each told once, and the dialog stays on what it holds.
        QStringList escritas = d->ClausulaWhere();
        // A written line with a second statement, refused before the database sees it.
        escritas << QStringLiteral(" AND (FILTROSBUSQUEDAS.PRIVADO = 0); DELETE FROM FILTROSBUSQUEDAS");
        d->setClausulaWhere(escritas);
        entradasRechazadas = d->Entradas();
        // A refused Aceptar leaves the dialog open, with Rejected as its result, and the written
        // lines and entries untouched.
        d->BotonAceptar->click();
        resultados.push_back(d->result());
        EXPECT_EQ(d->ClausulaWhere(), escritas);
        // The same slot now holds a condition only the database refuses.
        escritas.last() = QStringLiteral(" AND (FILTROSBUSQUEDAS.FECHAALTA > 'no es una fecha')");
        d->setClausulaWhere(escritas);
        d->BotonAceptar->click();
        resultados.push_back(d->result());
        EXPECT_EQ(d->ClausulaWhere(), escritas);
        EXPECT_EQ(d->Entradas(), entradasRechazadas);
        EXPECT_EQ(d->ListBoxFiltro->count(), 2);
        // Mended, it closes with the filter applied.
        escritas.removeLast();
        d->setClausulaWhere(escritas);
        d->BotonAceptar->click();
        resultados.push_back(d->result());
        return d->result();
    });
    QStringList filtro;
    ASSERT_TRUE(FiltrarInformacion(&grid, QStringLiteral("ParUsuario"), 1, filtro, filtro));
    EXPECT_EQ(resultados, (std::vector<int>{QDialog::Rejected, QDialog::Rejected, QDialog::Accepted}));
    // One notice per refused Aceptar, none for the accepted one.
    ASSERT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("TFormDialogoFiltrar"), QStringLiteral("Aviso"),
                                            QStringLiteral("Aviso")}));
    // The first notice names the ";" the written line carries.
    EXPECT_TRUE(dialogs.shown().at(1).text.contains(QStringLiteral("no admite \";\"")));
    // Each entry reads as title, value in parentheses, then a space.
    EXPECT_EQ(entradasRechazadas, (QStringList{QStringLiteral("Nombre (Madri*;) "), QStringLiteral("Nombre (Madri*) ")}));
    // "Madri*" as typed finds Madrid (2), upper case MADRIGAL (3), lower case madriles (4); the
    // ";" value adds nothing.
    EXPECT_EQ(ids(), (std::set<int>{2, 3, 4})) << "either value, with or without \";\", in three cases";
    // Both values of the one field come back as a single line of the filter.
    EXPECT_EQ(filtro.size(), 1);
}

// A list that is not read through a select cannot take the filter's
// condition: "&Aceptar" says so, the dialog stays on what was composed, and
// the list keeps every row.
TEST_F(FiltradoListaTest, AListThatCannotBeFilteredIsToldAndTheDialogStays)
{
    ds::MemoryDataSet memoria;
    // The origin makes the column look filterable, but the rows live in memory, so the list has no
    // query to take the condition.
    memoria.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 30).setOrigin(QStringLiteral("T.NOMBRE"));
    memoria.open();
    for (const char *nombre : {"Madrid", "Lugo"}) {
        memoria.append();
        memoria.fieldByName(QStringLiteral("NOMBRE")).setAsString(QLatin1String(nombre));
        memoria.post();
    }
    ds::DataSource fuenteMemoria;
    fuenteMemoria.setDataSet(&memoria);
    TqvDBGrid rejilla;
    rejilla.setGuardarColumnas(false);
    rejilla.setDataSource(&fuenteMemoria);
    rejilla.setSelected({QStringLiteral("NOMBRE\t30\tNombre\tF")});
    rejilla.CargarListaInicial();
    // Puts the grid on its only column, NOMBRE.
    rejilla.setSelectedIndex(0);
    bool abierto = false;
    QStringList entradas;
    dialogs.queueAction([&](const ui::DialogRequest &r) {
        auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->ElegirCampo(0);
        d->EditTexto->clear();
        QTest::keyClicks(d->EditTexto, QStringLiteral("Madrid"));
        QTest::keyClick(d->EditTexto, Qt::Key_Return);
        entradas = d->Entradas();
        d->BotonAceptar->click();
        // Still open means the click did not accept the dialog.
        abierto = d->result() != QDialog::Accepted;
        EXPECT_EQ(d->Entradas(), entradas);
        return int(QDialog::Rejected);
    });
    QStringList filtro;
    EXPECT_FALSE(FiltrarInformacion(&rejilla, QString(), 0, filtro, filtro));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(entradas.size(), 1);
    ASSERT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("TFormDialogoFiltrar"), QStringLiteral("Aviso")}));
    EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("Esta lista no se puede filtrar."));
    // Both rows remain.
    EXPECT_EQ(memoria.recordCount(), 2);
}

// A condition written in expert mode that only the database finds wrong:
// the program's explanation first, the engine's text as the last line, and
// the dialog stays on what was written.
TEST_F(FiltradoListaTest, AConditionTheDatabaseRefusesIsExplainedBeforeTheEnginesText)
{
    const QString escrita = QStringLiteral(" AND (FILTROSBUSQUEDAS.PRIVADO = 1.2.3.4)");
    QStringList clausula;
    dialogs.queueAction([&](const ui::DialogRequest &r) {
        auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        // Expert mode opens the memo the second queued answer drives; Aceptar then tries the
        // written text.
        QTest::mouseClick(d->BotonModoExperto, Qt::LeftButton);
        QTest::mouseClick(d->BotonAceptar, Qt::LeftButton);
        clausula = d->ClausulaWhere();
        return d->result();
    });
    // The memo of expert mode: the condition typed in, then "Aceptar".
    dialogs.queueAction([&](const ui::DialogRequest &r) {
        // Queued for after r.run() starts the memo's event loop, so the memo is the active modal
        // widget when the text is typed and its button clicked.
        QTimer::singleShot(0, [&] {
            QWidget *memo = QApplication::activeModalWidget();
            ASSERT_NE(memo, nullptr);
            QTest::keyClicks(memo->findChild<QPlainTextEdit *>(), escrita);
            QTest::mouseClick(memo->findChild<QPushButton *>(), Qt::LeftButton);
        });
        return r.run();
    });
    QStringList filtro;
    EXPECT_FALSE(FiltrarInformacion(&grid, QStringLiteral("ParUsuario"), 1, filtro, filtro));
    ASSERT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("TFormDialogoFiltrar"), QStringLiteral("Memo"),
                                            QStringLiteral("Aviso")}));
    // The notice's text is split into lines: the title first, then the program's explanation, and
    // the engine's message last.
    const QStringList lineas = dialogs.shown().at(2).text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lineas.size(), 3);
    EXPECT_EQ(lineas.at(0), QStringLiteral("Aviso"));
    EXPECT_EQ(lineas.at(1), QStringLiteral("La condición del filtro no es válida: la base de datos no la admite."));
    EXPECT_TRUE(lineas.last().contains(QStringLiteral("Token unknown"))) << lineas.last().toStdString();
    // The dialog still holds the written condition.
    EXPECT_EQ(clausula, QStringList{escrita});
    EXPECT_EQ(lista.sql(), sinFiltro);
    EXPECT_EQ(ids(), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(FiltradoListaTest, TheDialogBuildsTheFilterTheListGets)
{
    // Entry 1 is Nombre, which the dialog must preselect.
    grid.setSelectedIndex(1);
    dialogs.queueAction([](const ui::DialogRequest &r) {
        auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Filtrar Información de: FiltrosLists."));
        EXPECT_EQ(d->EditCampoSeleccionado->text(), QStringLiteral("Nombre")) << "the grid's active field";
        d->EditTexto->setText(QStringLiteral("O'Brien*"));
        // Distinto negates the text value: NOT O'Brien* leaves 2, 3 and 4.
        d->RadioDistinto->setChecked(true);
        d->AplicarCampo();
        d->ElegirCampo(0);
        // Id from 3 with no upper bound keeps 3 and 4, so together with the Nombre line the list
        // shows 3 and 4.
        d->EditDesde->setText(QStringLiteral("3"));
        d->EditHasta->clear();
        d->AplicarCampo();
        return int(QDialog::Accepted);
    });
    QStringList filtro;
    ASSERT_TRUE(FiltrarInformacion(&grid, QStringLiteral("ParUsuario"), 1, filtro, filtro));
    EXPECT_EQ(ids(), (std::set<int>{3, 4}));
    // One line per field, the negated Nombre line first.
    ASSERT_EQ(filtro.size(), 2);
    EXPECT_TRUE(filtro.at(0).startsWith(QStringLiteral(" AND NOT( (FILTROSBUSQUEDAS.NOMBREFILTRO like")));

    // Cancelled: the list keeps its filter.
    dialogs.queueAnswer(QDialog::Rejected);
    QStringList otro;
    EXPECT_FALSE(FiltrarInformacion(&grid, QStringLiteral("ParUsuario"), 1, otro, otro));
    EXPECT_EQ(ids(), (std::set<int>{3, 4}));

    // Sorting takes only the list's own columns.
    OrdenarQuery(false, o("NOMBREFILTRO"), &lista, 1, QStringLiteral("ParUsuario"));
    EXPECT_EQ(lista.sql().last(), QStringLiteral("ORDER BY FILTROSBUSQUEDAS.NOMBREFILTRO DESC;"));
    dialogs.clear();
    // A column that is not the list's own is refused with one notice, and the ORDER BY line stays
    // as it was.
    OrdenarQuery(true, QStringLiteral("1; DELETE FROM FILTROSBUSQUEDAS"), &lista, 1, QStringLiteral("ParUsuario"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Imposible Ordenar por Este Campo"));
    EXPECT_EQ(lista.sql().last(), QStringLiteral("ORDER BY FILTROSBUSQUEDAS.NOMBREFILTRO DESC;"));
}

TEST_F(FiltradoListaTest, AListWithoutABaseConditionLineIsNotFiltered)
{
    lista.close();
    // No WHERE line, so there is nowhere for a filter to go.
    lista.setSql(QStringList{QStringLiteral("SELECT IDFILTROSBUSQUEDAS, NOMBREFILTRO"),
                             QStringLiteral("FROM FILTROSBUSQUEDAS"), QStringLiteral("ORDER BY 1;")});
    lista.open();
    const QStringList antes = lista.sql();
    TConstructorFiltro f;
    f.AnadirTexto(o("NOMBREFILTRO"), QStringLiteral("N"), QStringLiteral("x"), false);
    // An empty parameter name and 0, as this list has no parameter.
    EXPECT_FALSE(AplicarLineasFiltro(lista, f.ClausulaWhere, QString(), 0));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Imposible Inicializar el Filtro"));
    EXPECT_EQ(lista.sql(), antes);
    EXPECT_TRUE(lista.active());
    // The failed filter leaves the list open, unchanged and with its controls enabled.
    EXPECT_FALSE(lista.controlsDisabled());
}

} // namespace
