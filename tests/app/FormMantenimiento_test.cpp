// The list/record maintenance window over a fixture table, embedded in a
// form container as the main window has it: navigation, insert, edit, save
// on page change, delete with its question, search, page switching by
// buttons and keys, the close rule and the container's activation.
#include "FormMantenimientoCuentas.h"

#include "app/DBNavegador.h"
#include "app/DialogoFiltrar.h"
#include "app/ExportacionExcell.h"
#include "app/FiltrosGuardados.h"
#include "app/FormSeleccionColumnas.h"
#include "app/GuardaEventos.h"
#include "app/PanelListasEmparejadas.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBGrid.h"
#include "components/qvDBLookupCombo.h"
#include "components/qvFiltroTecleo.h"
#include "components/qvFormContainer.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedDialogs.h"
#include "support/TecleoConAviso.h"
#include "support/TempDatabase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using Cuentas = TFormMantenimientoCuentas;

// The list grid shows the columns given (field, title, kind), in their order,
// each at least as wide as given: it widens a column whose title or value
// its bold current row would cut.
testing::AssertionResult columnasAlMenos(const QStringList &Vistas, const QStringList &Dadas)
{
    // Each entry is a tab-separated "field, width, title, kind" line. Field, title and kind must
    // match exactly; the width shown must be at least the one given. So
    // "NOMBRE_CTA\t45\tNombre\tF" passes against "NOMBRE_CTA\t30\tNombre\tF", but a width of 20
    // would fail. A count mismatch fails and prints both lists joined by '|'.
    if (Vistas.size() != Dadas.size())
        return testing::AssertionFailure() << Vistas.join(QLatin1Char('|')).toStdString() << " / "
                                           << Dadas.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < Vistas.size(); ++i) {
        const QStringList vista = Vistas.at(i).split(QLatin1Char('\t'));
        const QStringList dada = Dadas.at(i).split(QLatin1Char('\t'));
        // mid(2) compares every part from the title on, so an extra or missing part also fails; a
        // width that does not parse reads as 0.
        if (vista.size() != dada.size() || vista.value(0) != dada.value(0) || vista.mid(2) != dada.mid(2)
            || vista.value(1).toInt() < dada.value(1).toInt())
            return testing::AssertionFailure() << Vistas.at(i).toStdString() << " / " << Dadas.at(i).toStdString();
    }
    return testing::AssertionSuccess();
}

// Fixture: a fresh company database holds three accounts, and the window is shown in a form
// container inside an active top-level widget. A second connection (otherDb/otherTr) reads only
// committed data and, in the line tests, holds row locks as another user would.
class FormMantenimientoTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Key order and code order differ on purpose. Sorted by code the list reads Primero (key
        // 2), Segundo (key 3), Tercero (key 1); the record page, ordered by key, reads Tercero,
        // Primero, Segundo.
        const char *cuentas[][3] = {{"1", "430000003", "Tercero"}, {"2", "430000001", "Primero"},
                                    {"3", "430000002", "Segundo"}};
        QString script;
        for (const auto &c : cuentas)
            script += QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA) "
                                     "VALUES (%1, \"%2\", \"%3\");")
                          .arg(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2]));
        // The generator is set to 10 so keys handed out by inserts cannot collide with the
        // fixture's keys 1 to 3.
        script += QStringLiteral("SET GENERATOR GENIDCUENTASAUXILIARES TO 10;");
        // The rows are written as the admin user before either connection opens, so both
        // connections see them.
        company.run(script, TempDatabase::adminName());
        company.open(db);
        tr.setDatabase(&db);
        tr.params() = TempDatabase::transactionParams();
        company.open(otherDb);
        otherTr.setDatabase(&otherDb);
        otherTr.params() = TempDatabase::transactionParams();

        principal = std::make_unique<QWidget>();
        principal->resize(1024, 700);
        auto *layout = new QVBoxLayout(principal.get());
        layout->setContentsMargins(0, 0, 0, 0);
        contenedor = new TqvFormContainer(principal.get());
        layout->addWidget(contenedor);
        // The top-level widget must be shown and active before the form arrives, because the tests
        // check focus, and a window that is not active has no focus widget.
        principal->show();
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        // Global container used by the code under test; TearDown clears it before the widget tree
        // that holds the container is destroyed.
        ContenedorPrincipal = contenedor;

        form = new Cuentas(db, tr);
        // Showing the form through the container, as the main window does, runs the container's
        // activation that the tests depend on.
        contenedor->ShowFormEx(form, false, form->AlineamientoFormulario);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        ContenedorPrincipal = nullptr;
        // Destroying the top-level widget destroys the container and any form still shown in it.
        principal.reset();
    }

    // What another connection sees: committed work only.
    QVariant committed(const QString &sql)
    {
        // Reads through the second connection and commits its transaction after every read, so the
        // next read starts afresh and sees commits made since. No rows gives a null QVariant.
        fb::Statement st(&otherDb, &otherTr);
        st.setSql(sql);
        st.execute();
        const QVariant value = st.rows().empty() ? QVariant() : st.rows().front().value(0);
        otherTr.commit();
        return value;
    }

    QString nombreGuardado(int id)
    {
        return committed(QStringLiteral("SELECT NOMBRE_CTA FROM CUENTASAUXILIARES WHERE IDCUENTASAUXILIARES_CTA = %1")
                             .arg(id))
            .toString();
    }

    // Page helpers compare the page control's current page; claveLista and claveFicha read the key
    // of the list's current record and of the record page's current record.
    bool enLista() const { return form->PageControl->currentWidget() == form->TabSheetLista; }
    bool enFicha() const { return form->PageControl->currentWidget() == form->TabSheetFicha; }
    int claveLista() const { return form->qCuentas.fieldByName(Cuentas::Clave).asInteger(); }
    int claveFicha() const { return form->tCuentas.fieldByName(Cuentas::Clave).asInteger(); }
    QToolButton *boton(TDBNavegador::Boton b) const { return form->wwDBNavegador->boton(b); }

    void pulsar(QAbstractButton *b)
    {
        // Fails the test when the button is disabled, because clicking a disabled button does
        // nothing and the test would go on as if it had worked.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        b->click();
        // Lets the events posted by the click run before the test checks the result.
        QCoreApplication::processEvents();
    }

    void tecla(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focus widget, as a user's keys do; the form takes them when nothing has
        // focus.
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QTest::keyClick(foco, key, mods);
        QCoreApplication::processEvents();
    }

    void irAFichaConTab()
    {
        // Switching through the tab bar behaves like a user's click on the "Ficha" tab.
        form->PageControl->tabBar()->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

    TempDatabase company;
    fb::Database db;
    fb::Transaction tr;
    fb::Database otherDb;
    fb::Transaction otherTr;
    // Records each dialog request (kind, caption, text, details) and answers from queued values or
    // actions; any test that shows a dialog without a queued answer can still check what was
    // shown.
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> principal;
    TqvFormContainer *contenedor = nullptr;
    // Guarded pointer, so the close tests can see the form deleted.
    QPointer<Cuentas> form;
};

// The list sorted by code starts on 430000001 (Primero). The label is built from the ORDER BY line
// and the field's display label, and no dialog appears while the window opens.
TEST_F(FormMantenimientoTest, OpensOnItsListPageSortedAsTheQuerySays)
{
    EXPECT_TRUE(form->Visualizado());
    EXPECT_TRUE(enLista());
    EXPECT_EQ(form->ModoMantenimiento, 1);
    EXPECT_EQ(form->wwDBNavegador->DataSource(), &form->dsCuentasQuery);
    EXPECT_EQ(form->qvDBGridLista->DataSource(), &form->dsCuentasQuery);
    EXPECT_EQ(form->qvDBGridLista->model()->rowCount(), 3);
    EXPECT_EQ(form->qCuentas.fieldByName(QStringLiteral("CODIGO_CTA")).asString(), QStringLiteral("430000001"));
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("C\u00F3digo Ascendente"));
    EXPECT_TRUE(form->wwDBNavegadorExportacionExcell->isEnabled());
    EXPECT_EQ(form->property("AlineamientoFormulario").toInt(), int(fcfaClient));
    EXPECT_EQ(form->PageControl->tabText(0), QStringLiteral("   &Lista"));
    EXPECT_EQ(form->PageControl->tabText(1), QStringLiteral("   &Ficha"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
}

TEST_F(FormMantenimientoTest, NavigatorMovesThroughTheListAndFollowsBofAndEof)
{
    // The list opens on its first record, so First and Prior start disabled.
    EXPECT_FALSE(boton(TDBNavegador::nbFirst)->isEnabled());
    EXPECT_FALSE(boton(TDBNavegador::nbPrior)->isEnabled());
    // In code order the keys go 2, 3, 1: Next lands on key 3 (430000002), Last on key 1, Prior
    // back on 3, First on 2.
    pulsar(boton(TDBNavegador::nbNext));
    EXPECT_EQ(form->qCuentas.fieldByName(QStringLiteral("CODIGO_CTA")).asString(), QStringLiteral("430000002"));
    pulsar(boton(TDBNavegador::nbLast));
    EXPECT_EQ(claveLista(), 1);
    EXPECT_FALSE(boton(TDBNavegador::nbNext)->isEnabled());
    EXPECT_FALSE(boton(TDBNavegador::nbLast)->isEnabled());
    pulsar(boton(TDBNavegador::nbPrior));
    EXPECT_EQ(claveLista(), 3);
    pulsar(boton(TDBNavegador::nbFirst));
    EXPECT_EQ(claveLista(), 2);
    // The grid follows the list.
    EXPECT_EQ(form->qvDBGridLista->currentIndex().row(), 0);
}

// Every way to the record page takes the list's current record there.
struct Camino {
    const char *nombre;
    std::function<void(FormMantenimientoTest &)> ir;
};

class CaminoAFicha : public FormMantenimientoTest, public ::testing::WithParamInterface<Camino> {};

// Every way from the list to the record page must carry the list's current record (key 3, Segundo)
// across. It must also switch the navigator to dsCuentas, disable export and focus EditCodigo.
// Alt+L then brings the list back positioned on the record left on the record page.
TEST_P(CaminoAFicha, ShowsTheListRecordOnTheRecordPageAndComesBackWithAltL)
{
    pulsar(boton(TDBNavegador::nbNext)); // key 3, "430000002"
    ASSERT_EQ(claveLista(), 3);
    GetParam().ir(*this);
    // A short wait lets queued and timer events finish before the page is checked.
    QTest::qWait(10);

    ASSERT_TRUE(enFicha());
    EXPECT_EQ(form->ModoMantenimiento, 0);
    EXPECT_EQ(claveFicha(), 3);
    EXPECT_EQ(form->EditNombre->text(), QStringLiteral("Segundo"));
    EXPECT_EQ(form->wwDBNavegador->DataSource(), &form->dsCuentas);
    EXPECT_FALSE(form->wwDBNavegadorExportacionExcell->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->EditCodigo);

    // Moving on the record page and going back finds the record in the list.
    pulsar(boton(TDBNavegador::nbLast));
    ASSERT_EQ(claveFicha(), 3);
    pulsar(boton(TDBNavegador::nbFirst));
    ASSERT_EQ(claveFicha(), 1);
    tecla(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(enLista());
    EXPECT_EQ(form->ModoMantenimiento, 1);
    EXPECT_EQ(claveLista(), 1);
    EXPECT_EQ(form->cambiosDeControl, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->qvDBGridLista);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
}

// Each path's nombre becomes the instantiated test's name.
INSTANTIATE_TEST_SUITE_P(
    Caminos, CaminoAFicha,
    ::testing::Values(
        Camino{"BotonFicha",
               [](FormMantenimientoTest &t) {
                   t.form->BitBtnDetalles->click();
                   QCoreApplication::processEvents();
               }},
        Camino{"AltF", [](FormMantenimientoTest &t) { t.tecla(Qt::Key_F, Qt::AltModifier); }},
        Camino{"Pestana", [](FormMantenimientoTest &t) { t.irAFichaConTab(); }},
        Camino{"DobleClic",
               [](FormMantenimientoTest &t) {
                   // The current cell's centre is used so the double click opens the record the
                   // list already has as current.
                   TqvDBGrid *grid = t.form->qvDBGridLista;
                   const QRect celda = grid->visualRect(grid->currentIndex());
                   // A double click is a click followed by the second press.
                   QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
                   QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
                   QCoreApplication::processEvents();
               }}),
    [](const ::testing::TestParamInfo<Camino> &info) { return std::string(info.param.nombre); });

// Insert is started with the focus on the list grid so the test can see the insert move it to
// EditCodigo. The new key is already set while inserting (from the generator). Alt+L posts and
// commits it, and the reopened list holds four rows with the new code first.
TEST_F(FormMantenimientoTest, InsertFocusesTheRecordPageAndIsSavedWhenTheListPageIsShown)
{
    irAFichaConTab();
    form->qvDBGridLista->setFocus();
    pulsar(boton(TDBNavegador::nbInsert));
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form->EditCodigo);
    EXPECT_TRUE(boton(TDBNavegador::nbPost)->isEnabled());
    QTest::keyClicks(form->EditCodigo, QStringLiteral("430000000"));
    QTest::keyClicks(form->EditNombre, QStringLiteral("Nuevo"));
    // Read while still inserting: the key comes from the generator when the insert starts, and the
    // fixture set the generator to 10.
    const int nueva = claveFicha();
    ASSERT_GT(nueva, 10);

    tecla(Qt::Key_L, Qt::AltModifier);

    ASSERT_TRUE(enLista());
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Browse);
    EXPECT_EQ(nombreGuardado(nueva), QStringLiteral("Nuevo"));
    // The list was re-read after the commit: 3 fixture rows plus the new one.
    EXPECT_EQ(form->qCuentas.recordCount(), 4);
    EXPECT_EQ(claveLista(), nueva);
    EXPECT_EQ(form->qCuentas.recNo(), 1); // "430000000" sorts first
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
}

// The record page opens on the list's first record, key 2 (Primero). Typing leaves the database
// untouched until the page changes, which posts and commits, and the reopened list shows the new
// name.
TEST_F(FormMantenimientoTest, EditedRecordIsPostedAndCommittedOnPageChange)
{
    irAFichaConTab();
    ASSERT_EQ(claveFicha(), 2);
    pulsar(boton(TDBNavegador::nbEdit));
    ASSERT_EQ(form->tCuentas.state(), ds::DataSetState::Edit);
    form->EditNombre->selectAll();
    QTest::keyClicks(form->EditNombre, QStringLiteral("Cambiado"));
    EXPECT_EQ(nombreGuardado(2), QStringLiteral("Primero")); // nothing reaches the database while editing

    // Going straight to tab 0 rather than Alt+L checks that the tab bar alone triggers the save.
    form->PageControl->tabBar()->setCurrentIndex(0);
    QCoreApplication::processEvents();

    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Browse);
    EXPECT_EQ(nombreGuardado(2), QStringLiteral("Cambiado"));
    EXPECT_EQ(form->qCuentas.fieldByName(QStringLiteral("NOMBRE_CTA")).asString(), QStringLiteral("Cambiado"));
}

// A navigator button clicked while a box of the record page is being typed
// in: the box is left first, so what was typed is posted (or moved away
// from, posted); a value the box refuses stops the button, whose refusal is
// the box's, and the cancel button still throws the typing away.
TEST_F(FormMantenimientoTest, NavigatorButtonsLeaveTheBoxBeingTypedInFirst)
{
    irAFichaConTab();
    ASSERT_EQ(claveFicha(), 2);
    // The mouse click sends a real press and release through the button, unlike pulsar's click().
    const auto clic = [](QToolButton *b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    };
    form->EditNombre->setFocus();
    form->EditNombre->selectAll();
    QTest::keyClicks(form->EditNombre, QStringLiteral("Cambiado"));
    clic(boton(TDBNavegador::nbPost));
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Browse);
    EXPECT_EQ(nombreGuardado(2), QStringLiteral("Cambiado"));
    // Posting from the navigator leaves the focus in the box that was being typed in.
    EXPECT_EQ(QApplication::focusWidget(), form->EditNombre);

    // Typed and moved on with "next": the record left is posted with it.
    form->EditNombre->selectAll();
    QTest::keyClicks(form->EditNombre, QStringLiteral("Otra vez"));
    // On the record page Next moves in key order, so from key 2 it goes to key 3.
    clic(boton(TDBNavegador::nbNext));
    EXPECT_EQ(nombreGuardado(2), QStringLiteral("Otra vez"));
    EXPECT_NE(claveFicha(), 2);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();

    // An amount the field cannot read: told once, nothing posted, the
    // focus back in the box, which takes back the value before (as leaving
    // it with Tab does).
    const int clave = claveFicha();
    const QString antes = form->EditDebe->text();
    form->EditDebe->setFocus();
    form->EditDebe->selectAll();
    // "1e" is typed into a Float field.
    QTest::keyClicks(form->EditDebe, QStringLiteral("1e"));
    clic(boton(TDBNavegador::nbPost));
    // The one dialog is the box's refusal; the post does not go ahead, so tCuentas stays in Edit
    // on the same record.
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Edit);
    EXPECT_EQ(claveFicha(), clave);
    EXPECT_EQ(QApplication::focusWidget(), form->EditDebe);
    EXPECT_EQ(form->EditDebe->text(), antes);

    // Cancel throws the typing away without leaving the box first: no
    // refusal stops it.
    form->EditDebe->selectAll();
    QTest::keyClicks(form->EditDebe, QStringLiteral("1e"));
    clic(boton(TDBNavegador::nbCancel));
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Browse);
    // After cancel, the box shows the field's own display text again instead of the typed value.
    EXPECT_EQ(form->EditDebe->text(), form->tCuentas.fieldByName(QStringLiteral("INICIALDEBE_CTA")).displayText());
    // Still the single dialog from before: cancel raised no refusal of its own.
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// respuesta is the queued answer to the delete question (1 yes, 0 no); borrado is whether the row
// must be gone afterwards.
struct Borrado {
    const char *nombre;
    int respuesta;
    bool borrado;
};

class BorradoConPregunta : public FormMantenimientoTest, public ::testing::WithParamInterface<Borrado> {};

// The last record in key order is key 3, code 430000002. After the question, the committed count
// tells whether the delete was done and committed. The list, re-read on Alt+L, must agree.
TEST_P(BorradoConPregunta, DeletesOnlyWhenTheQuestionIsAnsweredYes)
{
    irAFichaConTab();
    pulsar(boton(TDBNavegador::nbLast));
    ASSERT_EQ(claveFicha(), 3);
    dialogs.queueAnswer(GetParam().respuesta);

    pulsar(boton(TDBNavegador::nbDelete));

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().kind, QStringLiteral("MessageDlg"));
    // The question names the record by the list's first text column.
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("\u00BFEliminar el registro \"430000002\"?"));
    // Counted through the second connection, so only a committed delete makes it 0.
    const bool guardada =
        committed(QStringLiteral("SELECT COUNT(*) FROM CUENTASAUXILIARES WHERE IDCUENTASAUXILIARES_CTA = 3")).toInt()
        == 1;
    EXPECT_EQ(guardada, !GetParam().borrado);
    EXPECT_EQ(form->tCuentas.recordCount(), GetParam().borrado ? 2 : 3);

    tecla(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(form->qCuentas.recordCount(), GetParam().borrado ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Respuestas, BorradoConPregunta,
                         ::testing::Values(Borrado{"Si", 1, true}, Borrado{"No", 0, false}),
                         [](const ::testing::TestParamInfo<Borrado> &info) { return std::string(info.param.nombre); });

// aboutToShow is emitted by hand so the menu updates its actions without popping up. On the list
// page, adding is off and export is on; on the record page the reverse holds. The first entry
// carries the window title.
TEST_F(FormMantenimientoTest, ContextMenuFollowsThePageAndItsShortcutsWork)
{
    form->MenuEdicion->aboutToShow();
    EXPECT_FALSE(form->AnadirRegistro->isEnabled());
    EXPECT_TRUE(form->ExportarlistaaExcell1->isEnabled());
    EXPECT_EQ(form->MenuEdicion->actions().constFirst()->text(), form->windowTitle());

    irAFichaConTab();
    form->MenuEdicion->aboutToShow();
    EXPECT_TRUE(form->AnadirRegistro->isEnabled());
    EXPECT_TRUE(form->ModificarRegistro->isEnabled());
    EXPECT_FALSE(form->ExportarlistaaExcell1->isEnabled());

    // The test expects Ctrl+M to put tCuentas into Edit on the record page, and the navigator's
    // cancel to end it.
    tecla(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Edit);
    pulsar(boton(TDBNavegador::nbCancel));
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Browse);
}

// The sort-corner button opens the column chooser and then asks the direction. Case one cancels
// the chooser and must change nothing. One chosen column sorts by it and labels it. Two columns
// sort by both and leave the label empty. The chosen fields must become OrdenColumnasDefecto.
TEST_F(FormMantenimientoTest, SortCornerButtonChoosesTheSortColumnsAndAsksTheDirection)
{
    // The list is moved off its first record so that the case's sort can move it.
    pulsar(boton(TDBNavegador::nbNext));
    const int antes = claveLista();
    struct {
        const char *nombre;
        QStringList campos; // chosen in the sort chooser by their titles; none cancels it
        int respuesta;      // to the direction question: 1 ascending
        QStringList esperado;
        QString etiqueta;
    } casos[] = {
        {"cancelled: nothing changes", {}, 1, {"Primero", "Segundo", "Tercero"}, "C\u00F3digo Ascendente"},
        {"one column, descending", {"NOMBRE_CTA"}, 0, {"Tercero", "Segundo", "Primero"}, "Nombre Descendente"},
        {"two columns: no label", {"INICIALDEBE_CTA", "CODIGO_CTA"}, 1, {"Primero", "Segundo", "Tercero"}, ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        dialogs.clear();
        dialogs.queueAction([&](const ui::DialogRequest &request) {
            auto *dialogo = qobject_cast<TFormSeleccionColumnas *>(request.dialog);
            // Returning 0 cancels the chooser; other dialogs, and the case with no columns, end up
            // here.
            if (!dialogo || caso.campos.isEmpty())
                return 0;
            EXPECT_EQ(request.caption, QStringLiteral("Seleccione Orden de Columnas"));
            for (const QString &campo : caso.campos) {
                // The titles are read again on every pass because moving a column out of
                // "available" shifts the indexes of the rest.
                const QStringList titulos = dialogo->Listas->listas().titulos(dialogo->Listas->listas().disponibles());
                dialogo->Listas->listas().seleccionarDisponible(
                    titulos.indexOf(form->qCuentas.fieldByName(campo).displayLabel()));
                dialogo->Listas->listas().llevar();
            }
            return 1;
        });
        // The direction question is queued only when columns are chosen; a cancelled chooser must
        // ask nothing more, which the else branch checks.
        if (!caso.campos.isEmpty())
            dialogs.queueAnswer(caso.respuesta);
        form->qvDBGridListaSeleccionColumnas->click();
        QCoreApplication::processEvents();
        QStringList nombres;
        for (form->qCuentas.first(); !form->qCuentas.eof(); form->qCuentas.next())
            nombres << form->qCuentas.fieldByName(QStringLiteral("NOMBRE_CTA")).asString();
        EXPECT_EQ(nombres, caso.esperado);
        EXPECT_EQ(form->LabelCampodeOrdenacion->text(), caso.etiqueta);
        if (!caso.campos.isEmpty()) {
            EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Ordenaci\u00F3n de los datos"));
            // The static sort setting is expected to keep the fields in the order they were moved.
            EXPECT_EQ(Cuentas::OrdenColumnasDefecto, caso.campos);
        } else {
            EXPECT_EQ(dialogs.shown().size(), 1u) << "no question without sort columns";
        }
        // The earlier record is located again so each case starts from the same place.
        form->qCuentas.locate(Cuentas::Clave, antes);
    }
}

// Saved filters of the list, stored by the other user (3) and seen by the
// window's user (2): private ones stay out, a public default one applies on
// entering the list.
class FormMantenimientoFiltrosTest : public FormMantenimientoTest {
public:
    void SetUp() override
    {
        FormMantenimientoTest::SetUp();
        // Set after the form exists; the filters are read when the list is entered again, which
        // volverALista does.
        UsuarioActivo = 2;
        // Row 1 is private and belongs to user 3, so it is hidden from user 2. Row 2 is public,
        // default, sorts by name and has columns. Row 3 is public and not default. Row 4 belongs
        // to the list "qOtra".
        const char *filtros[][7] = {
            // id, name, private, default, creator, condition, sort
            {"1", "AAA privado de 3", "1", "1", "3", " AND (CUENTASAUXILIARES.NOMBRE_CTA = \"Primero\")", ""},
            {"2", "Sin Segundo", "0", "1", "3", " AND (CUENTASAUXILIARES.NOMBRE_CTA <> \"Segundo\")", "NOMBRE_CTA"},
            {"3", "Solo Segundo", "0", "0", "3", " AND (UPPER(CUENTASAUXILIARES.NOMBRE_CTA) LIKE \"SEG%\")", ""},
            {"4", "Otra lista", "0", "1", "2", " AND (CUENTASAUXILIARES.NOMBRE_CTA = \"Primero\")", ""},
        };
        QString script;
        for (const auto &f : filtros)
            script += QStringLiteral("INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, PRIVADO, "
                                     "FILTRODEFECTO, USUARIOALTA, NOMBREQUERY, CLAUSULAWHERE, CAMPOSORDENACION, "
                                     "COLUMNASGRIDVISUALIZAR) VALUES (%1, '%2', %3, %4, %5, '%6', '%7', '%8', '%9');")
                          .arg(QLatin1String(f[0]), QLatin1String(f[1]), QLatin1String(f[2]), QLatin1String(f[3]),
                               QLatin1String(f[4]), QLatin1String(f[0][0] == '4' ? "qOtra" : "qCuentas"),
                               QString::fromLatin1(f[5]).replace(QLatin1Char('\''), QStringLiteral("''"))
                                   + QStringLiteral("\r\n"),
                               QLatin1String(f[6]) + QString::fromLatin1(*f[6] ? "\r\n" : ""),
                               QString(f[0][0] == '2' ? kColumnasFiltro : QString()));
        company.run(script, TempDatabase::adminName());
    }

    void TearDown() override
    {
        UsuarioActivo = 0;
        FormMantenimientoTest::TearDown();
    }

    // Back to the list page, as the user does: the list is entered again.
    void volverALista()
    {
        irAFichaConTab();
        form->PageControl->tabBar()->setCurrentIndex(0);
        QCoreApplication::processEvents();
    }

    QStringList nombres()
    {
        QStringList salida;
        for (form->qCuentas.first(); !form->qCuentas.eof(); form->qCuentas.next())
            salida << form->qCuentas.fieldByName(QStringLiteral("NOMBRE_CTA")).asString();
        return salida;
    }

    QStringList enSelector() const
    {
        QStringList salida;
        for (int i = 0; i < form->qvDBLookupComboFiltro->count(); ++i)
            salida << form->qvDBLookupComboFiltro->itemText(i);
        return salida;
    }

    // One line per column, separated by CRLF, in the same "field, width, title, kind" form that
    // columnasAlMenos compares.
    const QString kColumnasFiltro =
        QStringLiteral("NOMBRE_CTA\t30\tNombre\tF\r\nCODIGO_CTA\t12\tC\u00F3digo\tF\r\n");
};

// User 2 enters the list and gets filter 2, the public default stored by user 3. The chooser
// offers only the two public filters of this list. The rows without Segundo are sorted by name,
// with at least the stored columns.
TEST_F(FormMantenimientoFiltrosTest, APublicDefaultFilterOfAnotherUserAppliesOnEnteringTheList)
{
    volverALista();
    EXPECT_EQ(Cuentas::FiltroEncontrado, 2);
    EXPECT_EQ(enSelector(), (QStringList{QStringLiteral("Sin Segundo"), QStringLiteral("Solo Segundo")}))
        << "the other user's private filter and another list's stay out";
    EXPECT_EQ(form->qvDBLookupComboFiltro->currentText(), QStringLiteral("Sin Segundo"));
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Tercero")}));
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Nombre Ascendente"));
    EXPECT_TRUE(columnasAlMenos(form->qvDBGridLista->Selected(), LineasTexto(kColumnasFiltro)));
    EXPECT_FALSE(form->qCuentas.controlsDisabled());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
}

// Every box of the maintenance window takes typing through the one text
// filter; in the saved-filter chooser a character the database cannot hold
// is refused where it is typed or pasted, naming the chooser.
TEST_F(FormMantenimientoFiltrosTest, TheChooserAndEveryBoxRefuseWhatTheDatabaseCannotHold)
{
    // The event guard is installed before the list is entered, and then every box in the window
    // tree is checked for the text filter.
    InstalarGuardaEventos();
    volverALista();
    for (const QWidget *caja : TqvFiltroTecleo::CajasSinFiltro(principal.get()))
        ADD_FAILURE() << caja->metaObject()->className() << " " << caja->objectName().toStdString()
                      << " takes typing without the text filter";
    QLineEdit *linea = form->qvDBLookupComboFiltro->lineEdit();
    const QString antes = linea->text();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    dialogs.clear();
    // The key event carries only text and no key code, so the chooser's line receives it as typed
    // input.
    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    // Keys reach the chooser, which has the focus.
    QApplication::sendEvent(form->qvDBLookupComboFiltro, &tecla);
    // The pasted text holds the second character the test expects the chooser to refuse.
    QApplication::clipboard()->setText(QStringLiteral("5 \u20AC"));
    QTest::keyClick(form->qvDBLookupComboFiltro, Qt::Key_V, Qt::ControlModifier);
    ui::setExceptionReporter({});
    QStringList avisos;
    for (const ui::DialogRequest &r : dialogs.shown())
        avisos << r.text;
    const QString rechazo = QStringLiteral("La casilla \"Filtrado Por\" no admite el carácter \"%1\", que la base de "
                                           "datos no puede guardar: escríbalo sin él.");
    // Exactly two notices, in order: first the typed character, then the pasted one. The line
    // keeps the text it had.
    EXPECT_EQ(avisos.join(QLatin1Char('|')).toStdString(),
              (rechazo.arg(emoji) + QLatin1Char('|') + rechazo.arg(QStringLiteral("\u20AC"))).toStdString());
    EXPECT_EQ(linea->text(), antes);
}

TEST_F(FormMantenimientoFiltrosTest, ACharacterRefusedInTheChooserIsOneNoticeAndKeepsWhatWasTyped)
{
    InstalarGuardaEventos();
    volverALista();
    form->qvDBLookupComboFiltro->setFocus();
    form->qvDBLookupComboFiltro->lineEdit()->clear();
    dialogs.clear();
    // The refusal's notice is a window that takes the focus: no leaving of
    // the chooser, which keeps the name being typed.
    EXPECT_TRUE(TeclearConAviso(form->qvDBLookupComboFiltro, dialogs, QStringLiteral("Filtro\u20AC")));
    ui::setExceptionReporter({});
    QStringList avisos;
    for (const ui::DialogRequest &r : dialogs.shown())
        avisos << r.text;
    EXPECT_EQ(avisos.join(QLatin1Char('|')).toStdString(),
              "La casilla \"Filtrado Por\" no admite el carácter \"\u20AC\", que la base de datos no puede guardar: "
              "escríbalo sin él.");
    EXPECT_EQ(form->qvDBLookupComboFiltro->lineEdit()->text(), QStringLiteral("Filtro"));
}

// Saves a picture of the chooser's open list in the build directory; only the save itself is
// checked.
TEST_F(FormMantenimientoFiltrosTest, Captura)
{
    volverALista();
    form->qvDBLookupComboFiltro->showPopup();
    QTest::qWait(20);
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(principal->grab().save(carpeta + QStringLiteral("/FormMantenimiento_FiltroGuardado.png")));
    form->qvDBLookupComboFiltro->hidePopup();
}

// Choosing "Solo Segundo" applies filter 3, which has neither columns nor sort. "Buscar" with
// filter 2's exact clause selects filter 2 by itself. Closing the popup without a choice restores
// the filter's sort. "Inicial" clears the chooser but keeps the filter id for the next entry.
TEST_F(FormMantenimientoFiltrosTest, ChooserBuscarAndInicialWorkOnTheSavedFilters)
{
    volverALista();
    // A choice in the chooser applies that filter; its list keeps the sort line.
    form->qvDBLookupComboFiltro->showPopup();
    form->qvDBLookupComboFiltro->setCurrentIndex(1);
    // The activated signal is emitted by hand, as a user's choice from the open list emits it.
    emit form->qvDBLookupComboFiltro->activated(1);
    form->qvDBLookupComboFiltro->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cuentas::FiltroEncontrado, 3);
    EXPECT_EQ(nombres(), QStringList{QStringLiteral("Segundo")});
    EXPECT_TRUE(columnasAlMenos(form->qvDBGridLista->Selected(), *form->qvDBGridLista->ListaInicialColumnas()))
        << "saved without columns: the initial ones";
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Nombre Ascendente"))
        << "saved without sort: the list keeps the sort it had";

    // "Buscar" with the condition of a saved filter finds it and applies it whole.
    form->qvDBGridLista->setSelectedIndex(0);
    // The search dialog is given filter 2's exact stored clause, so the window finds that saved
    // filter instead of applying a plain search.
    dialogs.queueAction([](const ui::DialogRequest &r) {
        auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->setClausulaWhere({QStringLiteral(" AND (CUENTASAUXILIARES.NOMBRE_CTA <> \"Segundo\")")});
        return int(QDialog::Accepted);
    });
    form->BitBtnBusqueda->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cuentas::FiltroEncontrado, 2);
    EXPECT_EQ(form->qvDBLookupComboFiltro->currentText(), QStringLiteral("Sin Segundo"));
    EXPECT_TRUE(columnasAlMenos(form->qvDBGridLista->Selected(), LineasTexto(kColumnasFiltro)));
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Tercero")}));

    // The list closed without a choice is sorted again by the filter's sort.
    form->BitBtnOrdenDescendente->click();
    QCoreApplication::processEvents();
    form->qvDBLookupComboFiltro->showPopup();
    form->qvDBLookupComboFiltro->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Nombre Ascendente"));

    // "Inicial" takes the filter away and clears the chooser; the filter's
    // id stays, so entering the list applies it again.
    form->BitBtnIniciales->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(nombres().size(), 3);
    EXPECT_EQ(form->qvDBLookupComboFiltro->currentIndex(), -1);
    EXPECT_EQ(Cuentas::FiltroEncontrado, 2);
    volverALista();
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Tercero")}));
}

// A name typed whole plus Enter applies that filter. An unknown name gets one ShowMessage and
// leaves the earlier filter in place, whether the box is left by Enter or by the focus moving. A
// double click must leave the popup open.
TEST_F(FormMantenimientoFiltrosTest, AFilterNameTypedIntoTheChooserAppliesItAndAnUnknownOneIsRefused)
{
    volverALista();
    ASSERT_EQ(Cuentas::FiltroEncontrado, 2);
    TqvDBLookupCombo *selector = form->qvDBLookupComboFiltro;
    ASSERT_TRUE(selector->isEditable());
    auto teclear = [&](const QString &texto) {
        selector->setFocus();
        selector->lineEdit()->selectAll();
        QTest::keyClicks(selector, texto);
        QTest::keyClick(selector, Qt::Key_Return);
        QCoreApplication::processEvents();
    };

    // An existing name, typed whole, applies that filter with Enter.
    teclear(QStringLiteral("Solo Segundo"));
    EXPECT_EQ(Cuentas::FiltroEncontrado, 3);
    EXPECT_EQ(selector->currentText(), QStringLiteral("Solo Segundo"));
    EXPECT_EQ(nombres(), QStringList{QStringLiteral("Segundo")});
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();

    // An unknown name: the plain refusal, and the chooser keeps its filter.
    teclear(QStringLiteral("Nada de esto"));
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Filtro: Nada de esto\r\n     \u00A1No Existe!"));
    EXPECT_EQ(selector->currentText(), QStringLiteral("Solo Segundo"));
    EXPECT_EQ(Cuentas::FiltroEncontrado, 3);
    EXPECT_EQ(nombres(), QStringList{QStringLiteral("Segundo")});

    // Left by the mouse rather than Enter, a typed name is checked as well.
    dialogs.clear();
    selector->setFocus();
    selector->lineEdit()->selectAll();
    QTest::keyClicks(selector, QStringLiteral("Tampoco"));
    form->qvDBGridLista->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(selector->currentText(), QStringLiteral("Solo Segundo"));

    // A double click drops the list down, and the list stays down after
    // the button is let go: the clicks go through the window system, as a
    // user's do, so the open list sees the release.
    QWindow *ventana = selector->window()->windowHandle();
    const QPoint punto = selector->lineEdit()->mapTo(selector->window(), selector->lineEdit()->rect().center());
    QTest::mouseClick(ventana, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(ventana, Qt::LeftButton, {}, punto);
    // Waiting past the double-click interval makes sure the popup has outlasted the release.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_TRUE(selector->view()->isVisible());
    selector->hidePopup();
    QCoreApplication::processEvents();
}

// Filter 2's stored clause is replaced by one with a subquery. Entering the list must show one
// "Aviso" saying the condition is not valid, and show all three rows from a query free of the
// subquery, still open and with its controls enabled.
TEST_F(FormMantenimientoFiltrosTest, AStoredConditionReachingPastTheListIsRefusedAndTheListShowsWhole)
{
    company.run(QStringLiteral("UPDATE FILTROSBUSQUEDAS SET CLAUSULAWHERE = ' AND (CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA "
                               "IN (SELECT USUARIOALTA FROM FILTROSBUSQUEDAS))' WHERE IDFILTROSBUSQUEDAS = 2;"),
                TempDatabase::adminName());
    volverALista();
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")}) << "one message";
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("no es v\u00E1lida")));
    EXPECT_EQ(nombres().size(), 3);
    EXPECT_FALSE(form->qCuentas.sql().join(QLatin1Char(' ')).contains(QStringLiteral("SELECT USUARIOALTA")));
    EXPECT_TRUE(form->qCuentas.active());
    EXPECT_FALSE(form->qCuentas.controlsDisabled());
}

// Column index 2 is Nombre (id, code, name). "*er*" matches Primero and Tercero but not Segundo.
// The sort buttons act on the selected column. A confirmed click on title 1 sorts by code, and
// "Inicial" then restores all three rows in code order.
TEST_F(FormMantenimientoTest, SearchFiltersInitialClearsAndSortingFollowsTheLabel)
{
    auto nombres = [this]() {
        QStringList salida;
        for (form->qCuentas.first(); !form->qCuentas.eof(); form->qCuentas.next())
            salida << form->qCuentas.fieldByName(QStringLiteral("NOMBRE_CTA")).asString();
        return salida;
    };
    // Search: the dialog opens on the active column and its filter narrows the list.
    form->qvDBGridLista->setSelectedIndex(2);
    dialogs.queueAction([](const ui::DialogRequest &r) {
        auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Filtrar Informaci\u00F3n de: Cuentas."));
        d->EditTexto->setText(QStringLiteral("*er*"));
        d->AplicarCampo();
        return int(QDialog::Accepted);
    });
    form->BitBtnBusqueda->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("TFormDialogoFiltrar")});
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Tercero")}));

    // Sort buttons and a confirmed title click: the label follows.
    form->qvDBGridLista->setSelectedIndex(2);
    form->BitBtnOrdenDescendente->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Tercero"), QStringLiteral("Primero")}));
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Nombre Descendente"));
    form->BitBtnOrdenAscendente->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Tercero")}));
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Nombre Ascendente"));
    dialogs.queueAnswer(1);
    // Emitting sectionClicked by hand goes through the window's confirmation; the queued 1 accepts
    // it.
    form->qvDBGridLista->horizontalHeader()->sectionClicked(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("C\u00F3digo Ascendente"));
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Tercero")}));

    // "Inicial" takes the filter away and keeps the sort.
    form->BitBtnIniciales->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(nombres(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Segundo"), QStringLiteral("Tercero")}));
    EXPECT_TRUE(form->qCuentas.active());
    EXPECT_FALSE(form->qCuentas.controlsDisabled());
}

// A list a filter left empty still searches and sorts by the column
// selected last: the way out is another search, not only "Inicial".
TEST_F(FormMantenimientoTest, AListLeftEmptyByAFilterStillSearchesAndSortsByItsColumn)
{
    const auto buscar = [this](const QString &Texto) {
        dialogs.queueAction([Texto](const ui::DialogRequest &r) {
            auto *d = qobject_cast<TFormDialogoFiltrar *>(r.dialog);
            if (!d)
                return int(QDialog::Rejected);
            d->EditTexto->setText(Texto);
            d->AplicarCampo();
            return int(QDialog::Accepted);
        });
        form->BitBtnBusqueda->click();
        QCoreApplication::processEvents();
    };
    form->qvDBGridLista->setSelectedIndex(2);
    buscar(QStringLiteral("*nadie*"));
    ASSERT_TRUE(form->qCuentas.isEmpty());
    dialogs.clear();
    buscar(QStringLiteral("*er*"));
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("TFormDialogoFiltrar")});
    EXPECT_EQ(form->qCuentas.recordCount(), 2);

    buscar(QStringLiteral("*nadie*"));
    ASSERT_TRUE(form->qCuentas.isEmpty());
    dialogs.clear();
    form->BitBtnOrdenDescendente->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.kinds().join('|').toStdString();
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Nombre Descendente"));
}

// Alt+B opens the search dialog only on the list page. On the record page the same key must show
// nothing, and Alt+C must reach the "&Código:" box, not the list's "Colum." button.
TEST_F(FormMantenimientoTest, ButtonAcceleratorsActOnlyWhileTheirPageIsShown)
{
    // Rejected closes the search dialog without filtering.
    dialogs.queueAnswer(QDialog::Rejected);
    tecla(Qt::Key_B, Qt::AltModifier); // "  &Buscar"
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().kind, QStringLiteral("TFormDialogoFiltrar"));

    irAFichaConTab();
    dialogs.clear();
    tecla(Qt::Key_B, Qt::AltModifier);
    form->EditNombre->setFocus();
    tecla(Qt::Key_C, Qt::AltModifier); // "&Código:" on this page, "  &Colum." on the list
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), form->EditCodigo);
}

// Answer 0 refuses the sort. The grid still selects column 2, but the label, and so the order,
// stays on code.
TEST_F(FormMantenimientoTest, TitleClickAsksBeforeSortingAndARefusalChangesNothing)
{
    dialogs.queueAnswer(0);
    form->qvDBGridLista->horizontalHeader()->sectionClicked(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Confirmar Ordenaci\u00F3n"));
    EXPECT_EQ(dialogs.shown().front().text,
              QStringLiteral("\n\r\u00BF Desea Ordenar por el campo: Nombre Ascendentemente ?"));
    EXPECT_EQ(form->qvDBGridLista->SelectedIndex(), 2);
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("C\u00F3digo Ascendente"));
}

// Clicked with the mouse, as the user does: the press on a title selects
// nothing, so the record current before the click is the one after it,
// whether the sort is refused or done.
TEST_F(FormMantenimientoTest, TitleClickedWithTheMouseKeepsTheCurrentRecordWhetherRefusedOrConfirmed)
{
    TqvDBGrid *grid = form->qvDBGridLista;
    // Clicks a row in its code column; the row also becomes the list's current record.
    auto clicFila = [&](int fila) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(fila, 1)).center());
        QCoreApplication::processEvents();
    };
    // Clicks a title's centre in the header viewport, with the answer to the confirmation queued
    // first.
    auto clicTitulo = [&](int columna, int respuesta) {
        dialogs.queueAnswer(respuesta);
        QHeaderView *titulos = grid->horizontalHeader();
        const QPoint centro(titulos->sectionViewportPosition(columna) + titulos->sectionSize(columna) / 2,
                            titulos->height() / 2);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, centro);
        QCoreApplication::processEvents();
    };

    // Sorted by code: Primero (2), Segundo (3), Tercero (1). Row 3 current,
    // the name's title clicked, "Cancelar".
    clicFila(2);
    ASSERT_EQ(claveLista(), 1);
    clicTitulo(2, 0);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ConfirmarProceso")});
    EXPECT_EQ(claveLista(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("C\u00F3digo Ascendente"));
    QTest::mouseClick(form->BitBtnDetalles, Qt::LeftButton);
    QTest::qWait(10);
    ASSERT_TRUE(enFicha());
    EXPECT_EQ(claveFicha(), 1);
    EXPECT_EQ(form->EditNombre->text(), QStringLiteral("Tercero"));

    // Back on the list, row 2 (Segundo, key 3) current; sorted by the key,
    // confirmed: Segundo stays current, now on row 3.
    tecla(Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(enLista());
    clicFila(1);
    ASSERT_EQ(claveLista(), 3);
    dialogs.clear();
    // Sorting by key (column 0) puts keys 1, 2, 3 on rows 0, 1, 2, so key 3 moves to row 2 while
    // staying current.
    clicTitulo(0, 1);
    ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ConfirmarProceso")});
    EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QStringLiteral("Identificador Ascendente"));
    EXPECT_EQ(claveLista(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 0);
}

// Each case replaces only the list query's last line. A trailing semicolon and lower case still
// give the label. No direction gives the title alone. Two columns, or a field without the table
// prefix, give an empty label. A last line without ORDER BY gives "Información no Disponible".
TEST_F(FormMantenimientoTest, SortLabelReadsTheLastLineOfTheListQuery)
{
    struct {
        const char *linea;
        const char *etiqueta;
    } casos[] = {
        {"ORDER BY CUENTASAUXILIARES.NOMBRE_CTA DESC;", "Nombre Descendente"},
        {"ORDER BY cuentasauxiliares.codigo_cta ASC", "C\u00F3digo Ascendente"},
        {"ORDER BY CUENTASAUXILIARES.CODIGO_CTA", "C\u00F3digo"},
        {"ORDER BY CUENTASAUXILIARES.CODIGO_CTA, CUENTASAUXILIARES.NOMBRE_CTA", ""},
        {"ORDER BY NOMBRE_CTA ASC", ""},
        {" AND 1 = 1", "Informaci\u00F3n no Disponible"},
    };
    for (const auto &caso : casos) {
        QStringList sql = form->qCuentas.sql();
        sql.last() = QString::fromUtf8(caso.linea);
        // The query is closed before its SQL is swapped and opened again, so the label is read
        // from a query that has run the new line.
        form->qCuentas.close();
        form->qCuentas.setSql(sql);
        form->qCuentas.open();
        form->MostrarOrdenacion(&form->qCuentas);
        EXPECT_EQ(form->LabelCampodeOrdenacion->text(), QString::fromUtf8(caso.etiqueta)) << caso.linea;
    }
}

TEST_F(FormMantenimientoTest, ClosingWithAFailedPostKeepsTheWindowOnItsRecordPage)
{
    irAFichaConTab();
    pulsar(boton(TDBNavegador::nbEdit));
    // Key 2 belongs to another account: the update fails.
    form->tCuentas.fieldByName(Cuentas::Clave).setValue(3);

    pulsar(form->wwDBNavegadorCerrarFormulario);

    // At least two dialogs: the database error first, then the refusal to close with pending
    // changes.
    ASSERT_GE(dialogs.shown().size(), 2u) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    const ui::DialogRequest &ultimo = dialogs.shown().back();
    EXPECT_EQ(ultimo.kind, QStringLiteral("Aviso"));
    EXPECT_EQ(ultimo.caption, QStringLiteral("Aviso"));
    EXPECT_EQ(ultimo.text, QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ..."));
    EXPECT_NE(dialogs.shown().front().text, ultimo.text); // the error came first
    EXPECT_TRUE(enFicha());
    EXPECT_EQ(form->tCuentas.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(contenedor->ContainsForm(form));

    // Cancelled, the window closes and leaves the container.
    pulsar(boton(TDBNavegador::nbCancel));
    pulsar(form->wwDBNavegadorCerrarFormulario);
    // The close deletes the form later; flushing deferred deletes makes the QPointer null now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(contenedor->FormCount(), 0);
}

// Another widget is shown first and the form after it, so the container has a form to return to.
// The record edited on the record page is posted and committed when the list page is shown.
// Closing then deletes the window, leaves the row saved and makes the earlier widget active again.
TEST_F(FormMantenimientoTest, ClosingFromTheListSavesTheRecordAndGoesBack)
{
    auto *anterior = new QWidget;
    contenedor->ShowFormEx(anterior, false, fcfaClient);
    contenedor->ShowFormEx(form, false, form->AlineamientoFormulario);
    QCoreApplication::processEvents();
    irAFichaConTab();
    pulsar(boton(TDBNavegador::nbEdit));
    form->tCuentas.fieldByName(QStringLiteral("NOMBRE_CTA")).setAsString(QStringLiteral("Al cerrar"));
    form->PageControl->setCurrentWidget(form->TabSheetLista);
    QCoreApplication::processEvents();

    pulsar(form->wwDBNavegadorCerrarFormulario);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(nombreGuardado(2), QStringLiteral("Al cerrar"));
    EXPECT_EQ(contenedor->ActiveForm(), anterior);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
}

// The accounts window with lines: the fiscal data of the accounts in a
// grid of the record page, over a dataset of its own.
class CuentasConLineas : public Cuentas {
public:
    // Adds a grid of fiscal names to the record page over tDatos. tDatos has only a modify
    // statement, with a commit on each post. It lists every DATOSAUXILIARES row in key order,
    // whichever account the row belongs to.
    CuentasConLineas(fb::Database &db, fb::Transaction &tr) : Cuentas(db, tr)
    {
        tDatos.setDatabase(&db);
        tDatos.setTransaction(&tr);
        tDatos.setSql(QStringLiteral("SELECT IDDATOSAUXILIARES_DAT, NOMBREFISCAL_DAT FROM DATOSAUXILIARES "
                                     "ORDER BY IDDATOSAUXILIARES_DAT"));
        tDatos.setModifySql(QStringLiteral("UPDATE DATOSAUXILIARES SET NOMBREFISCAL_DAT = :NOMBREFISCAL_DAT "
                                           "WHERE IDDATOSAUXILIARES_DAT = :OLD_IDDATOSAUXILIARES_DAT"));
        tDatos.ControlTransacciones = true;
        tDatos.CommitOnPost = true;
        dsDatos.setDataSet(&tDatos);
        Lineas = new TqvDBGrid(PanelDatos);
        Lineas->setObjectName(QStringLiteral("Lineas"));
        // The grid shows one column and saves no column layout.
        Lineas->setGuardarColumnas(false);
        Lineas->setSelected({QStringLiteral("NOMBREFISCAL_DAT\t40\tNombre fiscal\tF")});
        Lineas->setDataSource(&dsDatos);
        PanelDatos->layout()->addWidget(Lineas);
        tDatos.open();
    }

    // A new one shown in the container, on its record page.
    static QPointer<CuentasConLineas> Mostrar(TqvFormContainer &Contenedor, fb::Database &db, fb::Transaction &tr)
    {
        // Shown like any form and then switched to the record page, where the line grid is.
        QPointer<CuentasConLineas> ventana = new CuentasConLineas(db, tr);
        Contenedor.ShowFormEx(ventana, false, ventana->AlineamientoFormulario);
        QCoreApplication::processEvents();
        ventana->PageControl->tabBar()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        return ventana;
    }

    TqvIBDataSet tDatos;
    ds::DataSource dsDatos;
    TqvDBGrid *Lineas;
};

// A window whose record and one of its lines are being typed (the line's
// cell still in its editor) when "Cerrar Formulario" is clicked: the record
// is stored, then the line, and the window goes. When another user holds
// the line, its refusal is told, the window stays with the line as typed,
// and closes once the line can be stored.
TEST_F(FormMantenimientoTest, ClosingStoresTheRecordAndThenTheLineBeingTyped)
{
    company.run(QStringLiteral("INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                               "NOMBREFISCAL_DAT) VALUES (1, 2, \"UNO SL\");"
                               "INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                               "NOMBREFISCAL_DAT) VALUES (2, 3, \"DOS SL\");"),
                TempDatabase::adminName());
    QPointer<CuentasConLineas> ventana = CuentasConLineas::Mostrar(*contenedor, db, tr);
    const auto lineaGuardada = [&](int id) {
        return committed(QStringLiteral("SELECT NOMBREFISCAL_DAT FROM DATOSAUXILIARES WHERE IDDATOSAUXILIARES_DAT = %1")
                             .arg(id))
            .toString();
    };
    // The first character typed on the grid opens the cell's editor, which takes the focus; the
    // rest is typed into that editor, so the cell is still being edited when the window is closed.
    const auto teclearLinea = [&](int fila, const QString &texto) {
        ventana->Lineas->setFocus();
        ventana->Lineas->setCurrentIndex(ventana->Lineas->model()->index(fila, 0));
        QTest::keyClicks(ventana->Lineas, texto.left(1));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, static_cast<QWidget *>(ventana->Lineas));
        QTest::keyClicks(editor, texto.mid(1));
    };
    // Clicks the close button with the mouse and flushes deferred deletes, so the guarded pointer
    // shows whether the window went.
    const auto cerrar = [&] {
        QToolButton *b = ventana->wwDBNavegadorCerrarFormulario;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Another user holds the second line.
    fb::Statement bloqueo(&otherDb, &otherTr);
    bloqueo.setSql(QStringLiteral("UPDATE DATOSAUXILIARES SET NOMBREFISCAL_DAT = NOMBREFISCAL_DAT "
                                  "WHERE IDDATOSAUXILIARES_DAT = 2"));
    bloqueo.execute();

    ventana->EditNombre->setFocus();
    ventana->EditNombre->selectAll();
    QTest::keyClicks(ventana->EditNombre, QStringLiteral("Con lineas"));
    teclearLinea(1, QStringLiteral("RETENIDA SL"));
    cerrar();
    ASSERT_FALSE(ventana.isNull());
    EXPECT_TRUE(contenedor->ContainsForm(ventana));
    // Two dialogs: the lock conflict, whose details the test checks, and then the refusal to
    // close.
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(dialogs.shown().front().details.contains(QStringLiteral("Coincidencia en el uso del registro")))
        << dialogs.shown().front().details.toStdString();
    EXPECT_EQ(dialogs.shown().back().text,
              QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ..."));
    EXPECT_EQ(ventana->tDatos.state(), ds::DataSetState::Edit);
    EXPECT_EQ(ventana->Lineas->model()->index(1, 0).data().toString(), QStringLiteral("RETENIDA SL"));
    otherTr.rollback();
    // The record went first.
    EXPECT_EQ(nombreGuardado(2), QStringLiteral("Con lineas"));
    EXPECT_EQ(lineaGuardada(2), QStringLiteral("DOS SL"));

    dialogs.clear();
    // The lock is gone, so the same close now stores the line and deletes the window without a
    // dialog.
    cerrar();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(lineaGuardada(2), QStringLiteral("RETENIDA SL"));
    EXPECT_EQ(lineaGuardada(1), QStringLiteral("UNO SL"));

    // Again, the line left with Tab, nothing else being edited.
    ventana = CuentasConLineas::Mostrar(*contenedor, db, tr);
    teclearLinea(0, QStringLiteral("PRIMERA SL"));
    // Tab leaves the cell, so the line is posted before the close; the close then has only to
    // commit and go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    cerrar();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(lineaGuardada(1), QStringLiteral("PRIMERA SL"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
}

// Leaving the record shown while a line is being typed (its cell still in
// its editor), however the record is left: the line is stored first. When
// another user holds it, its refusal is told and the window stays on the
// record with the line as typed; the same way stores it once it can.
struct Salida {
    const char *nombre;
    std::function<void(FormMantenimientoTest &, CuentasConLineas &)> salir;
};

class SalidaConLinea : public FormMantenimientoTest, public ::testing::WithParamInterface<Salida> {};

TEST_P(SalidaConLinea, StoresTheLineFirstOrStaysWhenItIsRefused)
{
    company.run(QStringLiteral("INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                               "NOMBREFISCAL_DAT) VALUES (1, 2, \"UNO SL\");"),
                TempDatabase::adminName());
    QPointer<CuentasConLineas> ventana = CuentasConLineas::Mostrar(*contenedor, db, tr);
    const int registro = ventana->tCuentas.fieldByName(Cuentas::Clave).asInteger();
    const auto lineaGuardada = [&] {
        return committed(QStringLiteral("SELECT NOMBREFISCAL_DAT FROM DATOSAUXILIARES WHERE IDDATOSAUXILIARES_DAT = 1"))
            .toString();
    };
    fb::Statement bloqueo(&otherDb, &otherTr);
    bloqueo.setSql(QStringLiteral("UPDATE DATOSAUXILIARES SET NOMBREFISCAL_DAT = NOMBREFISCAL_DAT "
                                  "WHERE IDDATOSAUXILIARES_DAT = 1"));
    bloqueo.execute();

    ventana->Lineas->setFocus();
    ventana->Lineas->setCurrentIndex(ventana->Lineas->model()->index(0, 0));
    QTest::keyClicks(ventana->Lineas, QStringLiteral("R"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ETENIDA SL"));
    GetParam().salir(*this, *ventana);
    QCoreApplication::processEvents();

    ASSERT_FALSE(ventana.isNull());
    EXPECT_EQ(ventana->PageControl->currentWidget(), ventana->TabSheetFicha);
    EXPECT_EQ(ventana->tCuentas.fieldByName(Cuentas::Clave).asInteger(), registro);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.shown().front().details.contains(QStringLiteral("Coincidencia en el uso del registro")))
        << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(ventana->tDatos.state(), ds::DataSetState::Edit);
    EXPECT_EQ(ventana->Lineas->model()->index(0, 0).data().toString(), QStringLiteral("RETENIDA SL"));
    otherTr.rollback();
    EXPECT_EQ(lineaGuardada(), QStringLiteral("UNO SL"));

    dialogs.clear();
    GetParam().salir(*this, *ventana);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(lineaGuardada(), QStringLiteral("RETENIDA SL"));
}

// Four ways of leaving the record: navigator Next, a click on the list tab, Alt+L and navigator
// Add.
INSTANTIATE_TEST_SUITE_P(
    Salidas, SalidaConLinea,
    ::testing::Values(
        Salida{"Siguiente",
               [](FormMantenimientoTest &, CuentasConLineas &v) {
                   QToolButton *b = v.wwDBNavegador->boton(TDBNavegador::nbNext);
                   QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
               }},
        Salida{"PestanaLista",
               [](FormMantenimientoTest &, CuentasConLineas &v) {
                   QTabBar *barra = v.PageControl->tabBar();
                   QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
               }},
        Salida{"AltL", [](FormMantenimientoTest &t, CuentasConLineas &) { t.tecla(Qt::Key_L, Qt::AltModifier); }},
        Salida{"Anadir",
               [](FormMantenimientoTest &, CuentasConLineas &v) {
                   QToolButton *b = v.wwDBNavegador->boton(TDBNavegador::nbInsert);
                   QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
               }}),
    [](const ::testing::TestParamInfo<Salida> &info) { return std::string(info.param.nombre); });

// The list starts with five columns at least as wide as its initial list. The chooser offers all
// five titles. Moving only row 2 (Nombre) leaves that one column, and "Inicial" restores the five
// columns of the first show.
TEST_F(FormMantenimientoTest, ColumnChooserThenInicialGivesBackTheColumnsOfTheFirstShow)
{
    const QStringList primeras = form->qvDBGridLista->Selected();
    ASSERT_EQ(primeras.size(), 5);
    ASSERT_NE(form->qvDBGridLista->ListaInicialColumnas(), nullptr);
    EXPECT_TRUE(columnasAlMenos(primeras, *form->qvDBGridLista->ListaInicialColumnas()));

    QStringList ofrecidos;
    // Returns 0 for any other dialog, and 1 after moving the third available column, so the
    // chooser's choice is taken.
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *dialogo = qobject_cast<TFormSeleccionColumnas *>(request.dialog);
        if (!dialogo)
            return 0;
        QListWidget *disponibles = dialogo->Listas->ListaDisponibles;
        for (int i = 0; i < disponibles->count(); ++i)
            ofrecidos << disponibles->item(i)->text();
        disponibles->setCurrentRow(2);
        dialogo->Listas->BotonLlevar->click();
        return 1;
    });
    form->BitBtnSeleccionColumnas->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ofrecidos, (QStringList{"Identificador", "C\u00F3digo", "Nombre", "Inicial Debe", "Inicial Haber"}));
    EXPECT_EQ(form->qvDBGridLista->Selected(), QStringList{primeras.at(2)});

    form->BitBtnIniciales->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->qvDBGridLista->Selected(), primeras);
    EXPECT_TRUE(form->qCuentas.active());
}

TEST_F(FormMantenimientoTest, ExportButtonOffersTheListsColumnsOnlyOnTheListPage)
{
    QStringList ofrecidos;
    // Cancels the export dialog after reading its offered columns; any other dialog gets 1.
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *dialogo = qobject_cast<TFormExportacionExcell *>(request.dialog);
        if (!dialogo)
            return 1;
        for (int i = 0; i < dialogo->Listas->ListaDisponibles->count(); ++i)
            ofrecidos << dialogo->Listas->ListaDisponibles->item(i)->text();
        return 0;
    });
    pulsar(form->wwDBNavegadorExportacionExcell);
    EXPECT_EQ(dialogs.kinds(), QStringList{"TFormExportacionExcell"});
    EXPECT_EQ(ofrecidos.size(), 5);
    EXPECT_EQ(ofrecidos.value(1), QStringLiteral("C\u00F3digo"));

    irAFichaConTab();
    EXPECT_FALSE(form->wwDBNavegadorExportacionExcell->isEnabled());
}

// Every way out of the container runs the window's closing step: the list
// dataset is closed and the window no longer counts as shown.
TEST_F(FormMantenimientoTest, EveryWayOfClosingRunsTheClosingStep)
{
    // The four ways: the close button, IrAtras, showing a new widget in the container with true as
    // the second argument, and QWidget::close.
    const std::function<void(FormMantenimientoTest &)> maneras[] = {
        [](FormMantenimientoTest &t) { t.pulsar(t.form->wwDBNavegadorCerrarFormulario); },
        [](FormMantenimientoTest &t) { IrAtras(t.form); },
        [](FormMantenimientoTest &t) { t.contenedor->ShowFormEx(new QWidget, true, fcfaClient); },
        [](FormMantenimientoTest &t) { t.form->close(); },
    };
    for (std::size_t i = 0; i < std::size(maneras); ++i) {
        // A way that deleted the form leaves the pointer null, so a fresh window is made for the
        // next way.
        if (!form) {
            form = new Cuentas(db, tr);
            contenedor->ShowFormEx(form, false, form->AlineamientoFormulario);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(form->Visualizado()) << i;
        ASSERT_TRUE(form->qCuentas.active()) << i;
        bool cerrada = false;
        // Flags the closing of the list dataset; it is cleared again when the form outlives the
        // way, so the hook does not refer to a finished loop pass.
        form->qCuentas.onAfterClose = [&](ds::DataSet &) { cerrada = true; };
        maneras[i](*this);
        EXPECT_TRUE(cerrada) << i;
        if (form) {
            EXPECT_FALSE(form->Visualizado()) << i;
            form->qCuentas.onAfterClose = nullptr;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deletes a form that is still alive, so each pass starts over; when the form is already
        // gone the pointer is null and the delete does nothing.
        delete form.data();
    }
}

TEST_F(FormMantenimientoTest, AnotherWindowInTheContainerDeactivatesItButAModalDialogDoesNot)
{
    // Next makes key 3 the list's current record, so the test can check that the record page shows
    // key 3.
    pulsar(boton(TDBNavegador::nbNext));
    // A modal dialog over the main window must leave the form on its list page in mode 1.
    QDialog modal(principal.get());
    modal.setModal(true);
    modal.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(enLista());
    EXPECT_EQ(form->ModoMantenimiento, 1);
    modal.hide();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));

    // Another form in the container must switch this one to its record page (mode 0) on the list's
    // current record. Going back to it must keep the record page and focus EditCodigo.
    auto *otra = new QWidget;
    contenedor->ShowFormEx(otra, false, fcfaClient);
    QCoreApplication::processEvents();
    EXPECT_TRUE(enFicha());
    EXPECT_EQ(form->ModoMantenimiento, 0);
    EXPECT_EQ(claveFicha(), 3);

    IrAtras(otra);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(contenedor->ActiveForm(), form.data());
    EXPECT_TRUE(enFicha());
    EXPECT_EQ(QApplication::focusWidget(), form->EditCodigo);
}

// Saves pictures of the list page and the record page in the build directory; only the saves are
// checked.
TEST_F(FormMantenimientoTest, Captura)
{
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas");
    QDir().mkpath(carpeta);
    form->qvDBGridLista->setFocus();
    QTest::qWait(20);
    EXPECT_TRUE(form->grab().save(carpeta + QStringLiteral("/FormMantenimiento_Lista.png")));
    irAFichaConTab();
    QTest::qWait(20);
    EXPECT_TRUE(form->grab().save(carpeta + QStringLiteral("/FormMantenimiento_Ficha.png")));
}

} // namespace
