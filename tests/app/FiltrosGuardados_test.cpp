// Saving filters from the filter dialog on a fixture database: a new filter
// with what the save dialog chose, the change of a loaded one, the ways a
// save fails (nothing stored, no success), the default-filter choice, and
// two users on one database, each on a connection of their own.
#include "app/DialogoFiltrar.h"
#include "app/GuardaEventos.h"
#include "app/FiltrosGuardados.h"
#include "app/InsertarFiltroQuery.h"
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "app/PanelListasEmparejadas.h"
#include "app/Varios.h"
#include "components/qvDBEditLookupSrc.h"
#include "components/qvDBGrid.h"
#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "components/qvScan.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/firebird/Statement.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Run as the administrator in SetUp: users 2 and 3 match the ids given to the two Usuario objects.
// The two accounts have codes that sort opposite to their ids, and the generator of filter ids is
// set to 100.
const QString kFilas = QStringLiteral(
    "INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (2, 'N7USER');"
    "INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (3, 'CONTABLE');"
    "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA) VALUES (1, '430000003', 'Tercero');"
    "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA) VALUES (2, '430000001', 'Primero');"
    "SET GENERATOR GENIDFILTROSBUSQUEDAS TO 100;");

// One user of the program: a session of their own and the shared module
// bound to it.
struct Usuario {
    // Opens a connection of its own under LOGIN and binds this user's TDatos to that session and
    // id, so each user has a separate session and transaction.
    Usuario(const TempDatabase &company, const QString &login, int id) : id(id)
    {
        company.open(sesion.BaseDatos, login);
        datos.setSesion(sesion);
        datos.setUsuarioActivo(id);
    }
    // What the program sets at start-up for this user.
    void activar()
    {
        // The process-wide UsuarioActivo and Datos point at this user; the filter dataset is
        // closed so that whoever opens it next does so under this user.
        UsuarioActivo = id;
        Datos = &datos;
        datos.tFiltrosBusquedas.close();
    }
    int id;
    TDatosSesion sesion;
    TDatos datos;
};

// Each test starts with both users connected, N7USER active, and a grid over an accounts query
// named qCuentas. That object name is the NOMBREQUERY saved filters are stored under, as the first
// test checks.
class FiltrosGuardadosTest : public ::testing::Test {
public:
    void SetUp() override
    {
        company.run(kFilas, TempDatabase::adminName());
        n7user = std::make_unique<Usuario>(company, QStringLiteral("N7USER"), 2);
        contable = std::make_unique<Usuario>(company, QStringLiteral("CONTABLE"), 3);
        // CONTABLE was built after N7USER but does not touch the globals; activar is what makes
        // N7USER the active user here.
        n7user->activar();
        lista.setObjectName(QStringLiteral("qCuentas"));
        lista.setDatabase(&n7user->sesion.BaseDatos);
        lista.setTransaction(&n7user->sesion.IBTransaccion);
        lista.setSql(QStringList{QStringLiteral("SELECT IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA"),
                                 QStringLiteral("FROM CUENTASAUXILIARES"),
                                 QStringLiteral("WHERE (CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA > 0)"),
                                 QStringLiteral("ORDER BY CUENTASAUXILIARES.CODIGO_CTA ASC;")});
        lista.open();
        fuente.setDataSet(&lista);
        grid.setGuardarColumnas(false);
        grid.setDataSource(&fuente);
        grid.setSelected(kColumnas);
        // Runs after setSelected, so the initial list holds the three columns of kColumnas that
        // the save dialog later starts with.
        grid.CargarListaInicial();
    }

    void TearDown() override
    {
        // Clears the globals activar set, so no later test finds Datos pointing into this
        // fixture's destroyed users.
        Datos = nullptr;
        UsuarioActivo = 0;
    }

    // The filter dialog over the list, with one condition on the name.
    std::unique_ptr<TFormDialogoFiltrar> dialogo(bool conCondicion = true)
    {
        // Each field is registered with caption, field name and qualified column before Preparar
        // binds the dialog to the grid. With conCondicion the name field (index 2) gets the
        // pattern "Pri*", giving a non-empty where clause. Without it the filter is empty, which
        // Guardar refuses with an Aviso.
        auto d = std::make_unique<TFormDialogoFiltrar>();
        d->AnadirCampo(QStringLiteral("Id"), QStringLiteral("IDCUENTASAUXILIARES_CTA"),
                       QStringLiteral("CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA"));
        d->AnadirCampo(QStringLiteral("C\u00F3digo"), QStringLiteral("CODIGO_CTA"),
                       QStringLiteral("CUENTASAUXILIARES.CODIGO_CTA"));
        d->AnadirCampo(QStringLiteral("Nombre"), QStringLiteral("NOMBRE_CTA"),
                       QStringLiteral("CUENTASAUXILIARES.NOMBRE_CTA"));
        d->Preparar(&grid, {}, {});
        if (conCondicion) {
            d->ElegirCampo(2);
            d->EditTexto->setText(QStringLiteral("Pri*"));
            d->AplicarCampo();
        }
        return d;
    }

    // The stored rows as another connection sees them: committed work only.
    QList<fb::Row> guardados()
    {
        // Columns in the order the tests index them: 0 id, 1 name, 2 query name, 3 private, 4
        // default, 5 creator, 6 modifier, 7 where, 8 sort fields, 9 grid columns, 10 selected
        // fields, 11 notes.
        return company.rows(QStringLiteral(
            "SELECT IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, PRIVADO, FILTRODEFECTO, USUARIOALTA,"
            " USUARIOMODIFICACION, CLAUSULAWHERE, CAMPOSORDENACION, COLUMNASGRIDVISUALIZAR, CAMPOSSELECCIONADOS,"
            " OBSERVACIONES FROM FILTROSBUSQUEDAS ORDER BY IDFILTROSBUSQUEDAS"));
    }

    // Answers the save dialog: Cambios fills it in, then "&Aceptar".
    void aceptarGuardado(std::function<void(TFormInsertarFiltro &)> cambios)
    {
        // Queues one scripted answer. The next dialog must be TFormInsertarFiltro, or the test
        // fails and the dialog is rejected. The value returned is the dialog's own result after
        // the click, so a refusal inside the dialog shows up as not accepted.
        dialogs.queueAction([cambios](const ui::DialogRequest &r) {
            auto *d = qobject_cast<TFormInsertarFiltro *>(r.dialog);
            if (!d) {
                ADD_FAILURE() << "expected the save dialog, got " << r.kind.toStdString();
                return int(QDialog::Rejected);
            }
            cambios(*d);
            d->BotonAceptar->click();
            return d->result();
        });
    }

    // A saved filter written straight through the writer, as user U.
    int guardarComo(Usuario &u, const QString &nombre, bool privado, bool defecto,
                    const QString &query = QStringLiteral("qCuentas"))
    {
        // Bypasses the filter dialog: U is activated, the shared filter dataset opened and the
        // filter written by InsercionFiltroBusqueda. Every filter written this way selects "Nombre
        // (x) " and adds the condition id = 2, which the loading tests expect to get back.
        u.activar();
        u.datos.tFiltrosBusquedas.open();
        FiltroGuardado f;
        f.Nombre = nombre;
        f.Privado = privado;
        f.Defecto = defecto;
        f.NombreQuery = query;
        f.CamposSeleccionados = {QStringLiteral("Nombre (x) ")};
        f.ClausulaWhere = {QStringLiteral(" AND (CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA = 2)")};
        EXPECT_TRUE(InsercionFiltroBusqueda(u.datos.tFiltrosBusquedas, f));
        // The writer leaves the dataset on the new row, so its generated id is read from there;
        // the loading test compares it with the id the dialog reports.
        return u.datos.tFiltrosBusquedas.fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
    }

    // Grid column specs as tab-separated field name, width, caption and a final F; the save dialog
    // stores the chosen ones as lines of this same text.
    const QStringList kColumnas = {QStringLiteral("IDCUENTASAUXILIARES_CTA\t5\tId\tF"),
                                   QStringLiteral("CODIGO_CTA\t12\tC\u00F3digo\tF"),
                                   QStringLiteral("NOMBRE_CTA\t30\tNombre\tF")};
    TempDatabase company;
    std::unique_ptr<Usuario> n7user;
    std::unique_ptr<Usuario> contable;
    TqvIBQuery lista;
    ds::DataSource fuente;
    TqvDBGrid grid;
    ScriptedDialogs dialogs;
};

TEST_F(FiltrosGuardadosTest, ANewFilterStoresWhatTheSaveDialogChose)
{
    auto d = dialogo();
    aceptarGuardado([&](TFormInsertarFiltro &g) {
        EXPECT_EQ(g.windowTitle(), QStringLiteral("Insertar Filtro Actual"));
        EXPECT_EQ(g.EditNombre->text(), QStringLiteral("Nuevo Filtro"));
        EXPECT_EQ(g.ListasColumnas->ListaElegidas->count(), 3) << "a new filter starts with every column";
        EXPECT_EQ(g.ListasOrden->ListaElegidas->count(), 0);
        g.EditNombre->setText(QStringLiteral("Primeros"));
        g.MemoObservaciones->setPlainText(QStringLiteral("de prueba"));
        // Leaving a checked "Filtro Activo" makes the filter private too.
        g.CheckBoxActivo->setChecked(true);
        // The focus-out is delivered directly with sendEvent, so the check does not depend on
        // which widget holds focus.
        QFocusEvent salida(QEvent::FocusOut);
        QCoreApplication::sendEvent(g.CheckBoxActivo, &salida);
        EXPECT_TRUE(g.CheckBoxPrivado->isChecked());
        // The code column out; sorted by name.
        g.ListasColumnas->listas().seleccionarElegida(1);
        g.ListasColumnas->listas().sacar();
        g.ListasOrden->listas().seleccionarDisponible(2);
        g.ListasOrden->listas().llevar();
    });
    // Only the save dialog is scripted. The ConfirmarProceso question after it gets
    // ScriptedDialogs' default answer, and the save still commits.
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("TFormInsertarFiltro"), QStringLiteral("ConfirmarProceso")}));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("\u00BFConfirma los cambios para el Filtro?"));

    const QList<fb::Row> filas = guardados();
    ASSERT_EQ(filas.size(), 1);
    const fb::Row &f = filas.front();
    EXPECT_EQ(f.value(1).toString(), QStringLiteral("Primeros"));
    EXPECT_EQ(f.value(2).toString(), QStringLiteral("qCuentas"));
    // Private and default are both 1 from the Activo box and its focus-out; creator 2 is N7USER,
    // the active user.
    EXPECT_EQ(f.value(3).toInt(), 1);
    EXPECT_EQ(f.value(4).toInt(), 1);
    EXPECT_EQ(f.value(5).toInt(), 2);
    // Where and sort texts are stored as lines each ended by CR LF, so one sort field gives
    // "NOMBRE_CTA\r\n".
    EXPECT_EQ(f.value(7).toString(), d->ClausulaWhere().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(f.value(8).toString(), QStringLiteral("NOMBRE_CTA\r\n"));
    EXPECT_EQ(f.value(9).toString(), kColumnas.at(0) + QStringLiteral("\r\n") + kColumnas.at(2) + QStringLiteral("\r\n"));
    // The stored selected fields are split back with LineasTexto and must equal the dialog's own
    // entries.
    EXPECT_EQ(LineasTexto(f.value(10).toString()), d->Entradas());
    EXPECT_EQ(f.value(11).toString(), QStringLiteral("de prueba"));
    // From now on the dialog holds that filter: a second save changes it.
    EXPECT_FALSE(d->NuevoFiltro);
    EXPECT_EQ(d->NumeroFiltro, f.value(0).toInt());
    EXPECT_EQ(d->BotonGuardar->text(), QStringLiteral("Cambiar"));
    EXPECT_EQ(d->qvDBEditLookupNombreFiltro->text(), QStringLiteral("Primeros"));
}

// "Seleccionar Filtro" over a list of each kind of dataset (a list query,
// an editable dataset, a memory table with no database of its own): the
// search window offers that list's saved filters that the user sees, and
// the one chosen is loaded, however the search is opened (the button, or
// F2, F4, F5 in the name box over its placeholder). A search that is left
// brings the placeholder name back.
TEST_F(FiltrosGuardadosTest, EveryKindOfListSearchesItsSavedFilters)
{
    // Three filters of N7USER, one per list object name, and a private one of CONTABLE on tCuentas
    // that N7USER must not be offered; so each search should list exactly one name.
    guardarComo(*n7user, QStringLiteral("De la consulta"), false, false, QStringLiteral("qCuentas"));
    guardarComo(*n7user, QStringLiteral("De la tabla"), false, false, QStringLiteral("tCuentas"));
    guardarComo(*n7user, QStringLiteral("De la memoria"), true, false, QStringLiteral("mCuentas"));
    guardarComo(*contable, QStringLiteral("Privado de otro"), true, false, QStringLiteral("tCuentas"));
    // guardarComo left CONTABLE active, so N7USER is made active again before the searches.
    n7user->activar();

    TqvIBDataSet tabla;
    tabla.setObjectName(QStringLiteral("tCuentas"));
    tabla.setDatabase(&n7user->sesion.BaseDatos);
    tabla.setTransaction(&n7user->sesion.IBTransaccion);
    tabla.setSql(QStringList{QStringLiteral("SELECT IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA"),
                             QStringLiteral("FROM CUENTASAUXILIARES"),
                             QStringLiteral("ORDER BY CODIGO_CTA;")});
    tabla.open();
    // The memory table has only NOMBRE_CTA and no database, yet its search still offers the filter
    // saved under mCuentas.
    ds::MemoryDataSet memoria;
    memoria.setObjectName(QStringLiteral("mCuentas"));
    memoria.addField(QStringLiteral("NOMBRE_CTA"), ds::FieldType::String, 40);
    memoria.open();
    struct Caso {
        ds::DataSet *lista;
        const char *filtro;
    };
    for (const Caso &c : {Caso{&lista, "De la consulta"}, Caso{&tabla, "De la tabla"}, Caso{&memoria, "De la memoria"}}) {
        SCOPED_TRACE(c.lista->objectName().toStdString());
        ds::DataSource fuenteCaso;
        fuenteCaso.setDataSet(c.lista);
        TqvDBGrid rejilla;
        rejilla.setGuardarColumnas(false);
        rejilla.setDataSource(&fuenteCaso);
        rejilla.setSelected(kColumnas);
        // A fresh dialog per list, shown and waited for before QTest sends keys and clicks to its
        // widgets.
        TFormDialogoFiltrar d;
        d.AnadirCampo(QStringLiteral("Nombre"), QStringLiteral("NOMBRE_CTA"), QStringLiteral("CUENTASAUXILIARES.NOMBRE_CTA"));
        d.Preparar(&rejilla, {}, {});
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));

        // Opened each way and left without a choice: the placeholder comes
        // back.
        struct Apertura {
            const char *como;
            std::function<void()> abrir;
        };
        // Builds an opener that focuses the filter-name lookup and presses K. It captures d by
        // reference, which stays valid because the openers run within this loop body.
        const auto tecla = [&](Qt::Key k) {
            return [&d, k] {
                d.qvDBEditLookupNombreFiltro->setFocus();
                QTest::keyClick(d.qvDBEditLookupNombreFiltro, k);
            };
        };
        const Apertura aperturas[] = {
            {"Seleccionar Filtro", [&] { QTest::mouseClick(d.BotonSeleccionarFiltro, Qt::LeftButton); }},
            {"F2", tecla(Qt::Key_F2)},
            {"F4", tecla(Qt::Key_F4)},
            {"F5", tecla(Qt::Key_F5)},
        };
        for (const Apertura &a : aperturas) {
            SCOPED_TRACE(a.como);
            QStringList ofrecidos;
            dialogs.clear();
            // The scripted answer collects every NOMBREFILTRO in the search window's result query,
            // then rejects, which is a search left without a choice. ofrecidos is declared per
            // opener, so each check sees only its own search.
            dialogs.queueAction([&](const ui::DialogRequest &r) {
                auto *scan = qobject_cast<TqvScan *>(r.dialog);
                if (scan && scan->ResultQuery()->active())
                    for (scan->ResultQuery()->first(); !scan->ResultQuery()->eof(); scan->ResultQuery()->next())
                        ofrecidos << scan->ResultQuery()->fieldByName(QStringLiteral("NOMBREFILTRO")).asString();
                return int(QDialog::Rejected);
            });
            a.abrir();
            EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("TqvScan")});
            EXPECT_EQ(ofrecidos, QStringList{QString::fromUtf8(c.filtro)});
            // Nuevo Filtro is the placeholder the lookup shows again after a rejected search.
            EXPECT_EQ(d.qvDBEditLookupNombreFiltro->text(), QStringLiteral("Nuevo Filtro"));
        }

        // Chosen: loaded into the dialog.
        dialogs.queueAnswer(QDialog::Accepted);
        QTest::mouseClick(d.BotonSeleccionarFiltro, Qt::LeftButton);
        EXPECT_EQ(d.qvDBEditLookupNombreFiltro->text(), QString::fromUtf8(c.filtro));
        EXPECT_EQ(d.Entradas(), QStringList{QStringLiteral("Nombre (x) ")});
        EXPECT_EQ(d.ClausulaWhere(), QStringList{QStringLiteral(" AND (CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA = 2)")});
        EXPECT_EQ(d.BotonGuardar->text(), QStringLiteral("Cambiar"));
    }
}

TEST_F(FiltrosGuardadosTest, AFailedSaveStoresNothingAndSaysSo)
{
    // The check constraint makes the database refuse a row named Prohibido, a failure that comes
    // only at insert time, after every dialog has been answered.
    company.run(QStringLiteral("ALTER TABLE FILTROSBUSQUEDAS ADD CONSTRAINT SIN_PROHIBIDO "
                               "CHECK (NOMBREFILTRO IS NULL OR NOMBREFILTRO <> 'Prohibido');"),
                TempDatabase::adminName());
    // respuestas queues this case's scripted answers on the fixture before Guardar runs.
    struct Caso {
        const char *nombre;
        bool conCondicion;
        std::function<void(FiltrosGuardadosTest &)> respuestas;
        QString aviso; // the kind of the last thing the user saw, then its text (part)
        const char *ultimo;
    };
    const Caso casos[] = {
        {"an empty filter", false, [](FiltrosGuardadosTest &) {}, QStringLiteral("No se puede almacenar el filtro vacio."),
         "Aviso"},
        {"the save dialog cancelled", true,
         [](FiltrosGuardadosTest &t) { t.dialogs.queueAnswer(QDialog::Rejected); },
         QStringLiteral("No se guard\u00F3 el filtro de busqueda."), "Aviso"},
        {"the commit question answered no", true,
         [](FiltrosGuardadosTest &t) {
             // The save dialog is accepted unchanged, and 0 is then the answer to the
             // ConfirmarProceso question.
             t.aceptarGuardado([](TFormInsertarFiltro &) {});
             t.dialogs.queueAnswer(0);
         },
         QStringLiteral("No se guard\u00F3 el filtro de busqueda."), "Aviso"},
        {"the database refuses the row", true,
         [](FiltrosGuardadosTest &t) {
             t.aceptarGuardado([](TFormInsertarFiltro &g) { g.EditNombre->setText(QStringLiteral("Prohibido")); });
         },
         QStringLiteral("SIN_PROHIBIDO"), "Aviso"},
    };
    // The cases share one fixture. Each one ends by committing N7USER's transaction and expecting
    // no stored row, which also shows no earlier case left one behind.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        dialogs.clear();
        auto d = dialogo(caso.conCondicion);
        caso.respuestas(*this);
        EXPECT_FALSE(d->Guardar());
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().kind, QString::fromLatin1(caso.ultimo));
        EXPECT_TRUE(dialogs.shown().back().text.contains(caso.aviso)) << dialogs.shown().back().text.toStdString();
        // Whichever step failed, the user is shown exactly one Aviso.
        EXPECT_EQ(dialogs.kinds().count(QStringLiteral("Aviso")), 1) << "one message";
        EXPECT_TRUE(d->NuevoFiltro);
        EXPECT_EQ(d->BotonGuardar->text(), QStringLiteral("Guardar"));
        // Nothing half-written waits in the shared dataset or the session's
        // transaction for a later commit to store it.
        EXPECT_NE(n7user->datos.tFiltrosBusquedas.state(), ds::DataSetState::Insert);
        // Committing here is what would bring a pending insert into view of guardados().
        n7user->sesion.IBTransaccion.commitRetaining();
        EXPECT_TRUE(guardados().isEmpty());
    }
}

TEST_F(FiltrosGuardadosTest, ALoadedFilterIsChangedInPlaceAndKeepsItsCreator)
{
    // N7USER saves a private filter of its own, which the dialog then loads by name with
    // CargarDataSetResultadoSinVentana.
    const int id = guardarComo(*n7user, QStringLiteral("Segundo"), true, false);
    auto d = dialogo(false);
    d->qvDBEditLookupNombreFiltro->CargarDataSetResultadoSinVentana(QStringLiteral("Segundo"), true);
    ASSERT_FALSE(d->NuevoFiltro);
    EXPECT_EQ(d->NumeroFiltro, id);
    EXPECT_EQ(d->BotonGuardar->text(), QStringLiteral("Cambiar"));
    EXPECT_EQ(d->ClausulaWhere(), QStringList{QStringLiteral(" AND (CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA = 2)")});

    // A second change on top of one that already stored its columns and sort.
    for (int vez = 0; vez < 2; ++vez) {
        aceptarGuardado([&](TFormInsertarFiltro &g) {
            EXPECT_TRUE(g.CheckBoxPrivado->isChecked());
            EXPECT_TRUE(g.CheckBoxPrivado->isEnabled());
            if (vez == 0) {
                EXPECT_EQ(g.ListasColumnas->ListaElegidas->count(), 0) << "saved without columns";
                // Available index 2 is NOMBRE_CTA among the columns and index 1 is CODIGO_CTA
                // among the sort fields, as the second pass's valoresElegidos show.
                g.ListasColumnas->listas().seleccionarDisponible(2);
                g.ListasColumnas->listas().llevar();
                g.ListasOrden->listas().seleccionarDisponible(1);
                g.ListasOrden->listas().llevar();
                g.EditNombre->setText(QStringLiteral("Segundo bis"));
            } else {
                EXPECT_EQ(g.EditNombre->text(), QStringLiteral("Segundo bis"));
                EXPECT_EQ(g.ListasColumnas->listas().valoresElegidos(), QStringList{kColumnas.at(2)});
                EXPECT_EQ(g.ListasOrden->listas().valoresElegidos(), QStringList{QStringLiteral("CODIGO_CTA")});
                g.CheckBoxPrivado->setChecked(false);
            }
        });
        ASSERT_TRUE(d->Guardar());
    }
    const QList<fb::Row> filas = guardados();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas.front().value(1).toString(), QStringLiteral("Segundo bis"));
    // Private is 0 after the second pass; creator and modifier are both 2, since N7USER did both.
    EXPECT_EQ(filas.front().value(3).toInt(), 0);
    EXPECT_EQ(filas.front().value(5).toInt(), 2);
    EXPECT_EQ(filas.front().value(6).toInt(), 2);
}

TEST_F(FiltrosGuardadosTest, DefaultFilterIsTheUsersOwnFirstElseTheFirstPublicOneByName)
{
    // Runs SqlFiltrosVisibles directly, with the list name and user as parameters, and hands the
    // open query with the user id to FiltroPorDefecto.
    TqvIBQuery filtros;
    filtros.setDatabase(&n7user->sesion.BaseDatos);
    filtros.setTransaction(&n7user->sesion.IBTransaccion);
    filtros.setSql(SqlFiltrosVisibles());
    const auto porDefecto = [&](Usuario &u) {
        u.activar();
        filtros.close();
        filtros.paramByName(QStringLiteral("ParNombreQuery")).setAsString(QStringLiteral("qCuentas"));
        filtros.paramByName(QStringLiteral("ParUsuarioAlta")).setAsInteger(u.id);
        filtros.open();
        return FiltroPorDefecto(filtros, u.id);
    };
    // With no saved filters the default is 0.
    EXPECT_EQ(porDefecto(*n7user), 0);
    // CONTABLE's Z and A are public defaults and B a private one hidden from N7USER. N7USER's own
    // filters are either not default or belong to qOtra, so none counts. A comes first by name
    // although saved after Z.
    guardarComo(*contable, QStringLiteral("Z publico"), false, true);
    const int publico = guardarComo(*contable, QStringLiteral("A publico"), false, true);
    guardarComo(*contable, QStringLiteral("B privado"), true, true);
    guardarComo(*n7user, QStringLiteral("Sin marca"), true, false);
    guardarComo(*n7user, QStringLiteral("De otra lista"), true, true, QStringLiteral("qOtra"));
    EXPECT_EQ(porDefecto(*n7user), publico) << "no default of one's own: the first public one by name";
    // N7USER's own public default wins, even though "Mio" sorts after "A publico".
    const int propio = guardarComo(*n7user, QStringLiteral("Mio"), false, true);
    EXPECT_EQ(porDefecto(*n7user), propio) << "one's own default comes before another's";
}

TEST_F(FiltrosGuardadosTest, AnotherUsersFilterIsNeitherChangedNorDeletedByThem)
{
    // CONTABLE's public default filter, which N7USER can see.
    const int id = guardarComo(*contable, QStringLiteral("De contable"), false, true);
    const QList<fb::Row> antes = guardados();

    // Through the shared dataset of the other user's session.
    n7user->activar();
    TqvIBDataSet &t = n7user->datos.tFiltrosBusquedas;
    t.open();
    // locate finds it because public filters of others are in N7USER's filter dataset.
    ASSERT_TRUE(t.locate(QStringLiteral("IDFILTROSBUSQUEDAS"), id)) << "a public filter is visible";
    FiltroGuardado cambio;
    cambio.Nombre = QStringLiteral("Robado");
    cambio.NombreQuery = QStringLiteral("qCuentas");
    dialogs.clear();
    // ModificacionFiltroBusqueda refuses with a single Aviso and leaves the dataset browsing, and
    // remove throws. After N7USER commits, the stored rows equal those read before.
    EXPECT_FALSE(ModificacionFiltroBusqueda(t, cambio));
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_ANY_THROW(t.remove());
    n7user->sesion.IBTransaccion.commitRetaining();
    EXPECT_EQ(guardados(), antes);

    // Through the filter dialog: the work is kept as a filter of one's own.
    auto d = dialogo(false);
    d->qvDBEditLookupNombreFiltro->CargarDataSetResultadoSinVentana(QStringLiteral("De contable"), true);
    ASSERT_FALSE(d->NuevoFiltro);
    dialogs.clear();
    // Queued before aceptarGuardado because this notice is shown before the save dialog, as the
    // first kind checked below confirms.
    dialogs.queueAnswer(1); // the notice that it will be a new filter
    aceptarGuardado([](TFormInsertarFiltro &g) { g.EditNombre->setText(QStringLiteral("Copia")); });
    EXPECT_TRUE(d->Guardar());
    EXPECT_EQ(dialogs.kinds().first(), QStringLiteral("Aviso"));
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("otro usuario")));
    const QList<fb::Row> despues = guardados();
    ASSERT_EQ(despues.size(), 2);
    // The original row is untouched and the copy, the second row by id, has N7USER as creator.
    EXPECT_EQ(despues.front(), antes.front());
    EXPECT_EQ(despues.back().value(1).toString(), QStringLiteral("Copia"));
    EXPECT_EQ(despues.back().value(5).toInt(), 2);
}

TEST_F(FiltrosGuardadosTest, APrivateFilterStaysOutOfTheOtherUsersChoices)
{
    // A private filter of CONTABLE: loading by the prefix "Privado" finds nothing. The dialog
    // stays a new filter with no where clause, and N7USER's filter dataset is empty.
    guardarComo(*contable, QStringLiteral("Privado de contable"), true, true);
    n7user->activar();
    auto d = dialogo(false);
    d->qvDBEditLookupNombreFiltro->CargarDataSetResultadoSinVentana(QStringLiteral("Privado"), true);
    EXPECT_TRUE(d->NuevoFiltro);
    EXPECT_TRUE(d->ClausulaWhere().isEmpty());
    n7user->datos.tFiltrosBusquedas.open();
    EXPECT_TRUE(n7user->datos.tFiltrosBusquedas.isEmpty());
}

TEST_F(FiltrosGuardadosTest, AChangeMeetingAnotherUsersLockStoresNothing)
{
    const int id = guardarComo(*n7user, QStringLiteral("Compartido"), false, false);
    // The other user holds the row in an open transaction.
    fb::Statement bloqueo(&contable->sesion.BaseDatos, &contable->sesion.IBTransaccion);
    bloqueo.setSql(QStringLiteral("UPDATE FILTROSBUSQUEDAS SET OBSERVACIONES = 'suya' WHERE IDFILTROSBUSQUEDAS = %1").arg(id));
    // Executed but not committed, this update keeps the row locked until CONTABLE's rollback
    // further down.
    bloqueo.execute();

    n7user->activar();
    auto d = dialogo();
    // Setting these by hand makes Guardar change row id instead of inserting, without loading the
    // filter first.
    d->NuevoFiltro = false;
    d->NumeroFiltro = id;
    dialogs.clear();
    aceptarGuardado([](TFormInsertarFiltro &g) { g.EditNombre->setText(QStringLiteral("Mio")); });
    // On meeting the lock, Guardar shows AvisoError, never reaches the commit question, and leaves
    // the shared dataset browsing.
    EXPECT_FALSE(d->Guardar());
    EXPECT_TRUE(dialogs.kinds().contains(QStringLiteral("AvisoError"))) << dialogs.kinds().join(',').toStdString();
    EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("ConfirmarProceso"))) << "no commit of what failed";
    EXPECT_EQ(n7user->datos.tFiltrosBusquedas.state(), ds::DataSetState::Browse);

    // Only after the lock is released and N7USER has committed does guardados() show the row
    // unchanged: old name, notes still null.
    contable->sesion.IBTransaccion.rollback();
    n7user->sesion.IBTransaccion.commitRetaining();
    const QList<fb::Row> filas = guardados();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas.front().value(1).toString(), QStringLiteral("Compartido"));
    EXPECT_TRUE(filas.front().value(11).isNull());
}

// The same user in another program stores a change of a filter after this
// one read it; this one then changes it in the save dialog. Each answer to
// the question: stored over (what this user changed, the other's change of
// the rest kept), dropped, or gone on editing: the save dialog comes back
// with what was typed, told in Spanish, to store or cancel. After every
// answer the other program stores the filter at once.
TEST_F(FiltrosGuardadosTest, AStaleChangeOfALoadedFilterIsStoredDroppedOrEditedAsTheUserChooses)
{
    using R = TqvIBDataSet::RespuestaRegistroCambiado;
    struct Caso {
        const char *nombre;
        const char *campoOtro; // what the other program changed
        QList<int> respuestas;  // to the question, one per "&Aceptar"
        bool cancelaAlFinal;    // the save dialog shown again is cancelled
        bool guardado;
        const char *nombreGuardado;
        const char *notasGuardadas;
        const char *enLaPregunta; // the field both changed, by its caption
    };
    // The other program changes the notes or the name; the answers are GuardarEncima, Descartar,
    // or SeguirEditando followed by a stored or cancelled retry. notasGuardadas shows that storing
    // over writes only what this user changed: the other's notes stay unless this user typed
    // notes.
    const Caso casos[] = {
        {"otro campo, encima", "OBSERVACIONES", {R::GuardarEncima}, false, true, "Mio", "nota del otro", nullptr},
        {"mismo campo, encima", "NOMBREFILTRO", {R::GuardarEncima}, false, true, "Mio", "nota del otro", "«Nombre»"},
        {"descartar", "OBSERVACIONES", {R::Descartar}, false, false, "Compartido", "nota del otro", nullptr},
        {"seguir y encima", "OBSERVACIONES", {R::SeguirEditando, R::GuardarEncima}, false, true, "Mio",
         "nota de B", "«Observaciones»"},
        {"seguir y cancelar", "OBSERVACIONES", {R::SeguirEditando}, true, false, "Compartido", "nota del otro",
         "«Observaciones»"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool tecleaNotas = QList<int>(c.respuestas).contains(R::SeguirEditando);
        // Each case starts from an empty table and a fresh filter of N7USER's.
        company.run(QStringLiteral("DELETE FROM FILTROSBUSQUEDAS;"), TempDatabase::adminName());
        const int id = guardarComo(*n7user, QStringLiteral("Compartido"), false, false);
        auto d = dialogo();
        d->NuevoFiltro = false;
        d->NumeroFiltro = id;
        // Template for the other program's committed update: column, value, id.
        const QString escribe = QStringLiteral("UPDATE FILTROSBUSQUEDAS SET %1 = '%2' WHERE IDFILTROSBUSQUEDAS = %3;");
        company.run(escribe.arg(QLatin1String(c.campoOtro),
                                QLatin1String(c.campoOtro) == QLatin1String("NOMBREFILTRO")
                                    ? QStringLiteral("Suyo")
                                    : QStringLiteral("nota del otro"))
                        .arg(id));
        // A rename by the other program also changes the notes, so every case has notes of the
        // other's to keep or overwrite.
        if (QLatin1String(c.campoOtro) == QLatin1String("NOMBREFILTRO"))
            company.run(escribe.arg(QStringLiteral("OBSERVACIONES"), QStringLiteral("nota del otro")).arg(id));

        dialogs.clear();
        QStringList preguntas, avisos;
        // The first save dialog: the name and, when the user goes on editing
        // later, the notes typed.
        aceptarGuardado([&](TFormInsertarFiltro &g) {
            g.EditNombre->selectAll();
            QTest::keyClicks(g.EditNombre, QStringLiteral("Mio"));
            if (tecleaNotas)
                QTest::keyClicks(g.MemoObservaciones, QStringLiteral("nota de B"));
        });
        // For each answer: a RegistroCambiado question returning it. After SeguirEditando come two
        // more actions. The notice is recorded and answered 1. The save dialog shown again is
        // checked to hold the typed name and notes, then accepted, or cancelled on the last answer
        // of a cancelling case.
        for (int i = 0; i < c.respuestas.size(); ++i) {
            const int respuesta = c.respuestas.at(i);
            dialogs.queueAction([&, respuesta](const ui::DialogRequest &r) {
                EXPECT_EQ(r.kind, QStringLiteral("RegistroCambiado"));
                preguntas << r.text;
                return respuesta;
            });
            if (respuesta != R::SeguirEditando)
                continue;
            dialogs.queueAction([&](const ui::DialogRequest &r) {
                avisos << r.kind + QLatin1Char(':') + r.text + r.details;
                return 1;
            });
            const bool cancela = c.cancelaAlFinal && i == c.respuestas.size() - 1;
            dialogs.queueAction([&, cancela](const ui::DialogRequest &r) {
                auto *g = qobject_cast<TFormInsertarFiltro *>(r.dialog);
                if (!g) {
                    ADD_FAILURE() << "expected the save dialog again, got " << r.kind.toStdString();
                    return int(QDialog::Rejected);
                }
                EXPECT_EQ(g->EditNombre->text(), QStringLiteral("Mio"));
                EXPECT_EQ(g->MemoObservaciones->toPlainText(), QStringLiteral("nota de B"));
                (cancela ? g->BotonCancelar : g->BotonAceptar)->click();
                return g->result();
            });
        }
        // Guardar succeeds only when a GuardarEncima stored the row.
        EXPECT_EQ(d->Guardar(), c.guardado);

        // One question per scripted answer: the retry after SeguirEditando meets the other's
        // change again and is asked again.
        ASSERT_EQ(preguntas.size(), c.respuestas.size()) << dialogs.kinds().join(',').toStdString();
        // When both programs changed the same field, the question names it by caption; otherwise
        // it must not say both changed.
        for (const QString &p : preguntas) {
            if (c.enLaPregunta)
                EXPECT_TRUE(p.contains(QString::fromUtf8(c.enLaPregunta))) << p.toStdString();
            else
                EXPECT_FALSE(p.contains(QStringLiteral("Los dos han cambiado"))) << p.toStdString();
        }
        // The notice after SeguirEditando tells the user to go on editing, and the database's
        // "Operation aborted" text does not appear in it.
        for (const QString &a : avisos) {
            EXPECT_TRUE(a.contains(QStringLiteral("siga editándolo"))) << a.toStdString();
            EXPECT_FALSE(a.contains(QStringLiteral("Operation aborted"))) << a.toStdString();
        }
        QStringList textos;
        for (const ui::DialogRequest &r : dialogs.shown())
            textos << r.text + r.details;
        // No dialog of the case reports a modify error, whatever the answer.
        EXPECT_FALSE(textos.join(QLatin1Char('|')).contains(QStringLiteral("Error al modificar")))
            << textos.join(QLatin1Char('|')).toStdString();
        // "Guardar lo mío encima" is the answer to store: no second question.
        EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("ConfirmarProceso")))
            << dialogs.kinds().join(',').toStdString();
        EXPECT_EQ(n7user->datos.tFiltrosBusquedas.state(), ds::DataSetState::Browse);

        const QList<fb::Row> filas = guardados();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas.front().value(1).toString(), QString::fromUtf8(c.nombreGuardado));
        EXPECT_EQ(filas.front().value(11).toString(), QString::fromUtf8(c.notasGuardadas));
        // Nothing of this program holds the row.
        company.run(escribe.arg(QStringLiteral("OBSERVACIONES"), QStringLiteral("otra vez")).arg(id));
    }
}

// The same user in another program renames a filter after this one loaded
// it; this one changes only the notes, and answers the question each way.
// After every answer "Filtro Actual" and the save dialog show the filter as
// stored, and the next change of the notes alone writes the notes alone:
// the rename stays, asked about no more once this window has read it.
TEST_F(FiltrosGuardadosTest, AfterEveryAnswerFiltroActualShowsTheFilterAsStoredAndTheNextSaveWritesOnlyWhatChanges)
{
    using R = TqvIBDataSet::RespuestaRegistroCambiado;
    struct Caso {
        const char *nombre;
        int respuesta;
        const char *notasGuardadas; // after the first save
        bool preguntaOtraVez;       // the next save meets the rename again
    };
    // Only GuardarEncima stores the typed notes after the first save; Descartar and a cancelled
    // edit leave them empty.
    const Caso casos[] = {
        {"guardar encima", R::GuardarEncima, "nota mia", false},
        {"descartar", R::Descartar, "", false},
        // Nothing stored, the window keeps the row as it read it: asked again.
        {"seguir editando y cancelar", R::SeguirEditando, "", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        company.run(QStringLiteral("DELETE FROM FILTROSBUSQUEDAS;"), TempDatabase::adminName());
        const int id = guardarComo(*n7user, QStringLiteral("Mayo"), false, false);
        auto d = dialogo(false);
        d->qvDBEditLookupNombreFiltro->CargarDataSetResultadoSinVentana(QStringLiteral("Mayo"), true);
        ASSERT_FALSE(d->NuevoFiltro);
        // The where lines as loaded, to check that rereading the row after any answer keeps them.
        const QStringList lineas = d->ClausulaWhere();
        // The other program's rename, committed.
        company.run(QStringLiteral("UPDATE FILTROSBUSQUEDAS SET NOMBREFILTRO = 'Solo mayo' WHERE IDFILTROSBUSQUEDAS = %1;")
                        .arg(id));

        dialogs.clear();
        aceptarGuardado([](TFormInsertarFiltro &g) {
            EXPECT_EQ(g.EditNombre->text(), QStringLiteral("Mayo")) << "as this window read it";
            QTest::keyClicks(g.MemoObservaciones, QStringLiteral("nota mia"));
        });
        dialogs.queueAction([&](const ui::DialogRequest &r) {
            EXPECT_EQ(r.kind, QStringLiteral("RegistroCambiado"));
            return c.respuesta;
        });
        // SeguirEditando is followed by the notice answered 1 and the save dialog again, cancelled
        // with the typed notes still in it.
        if (c.respuesta == R::SeguirEditando) {
            dialogs.queueAnswer(1); // told to go on editing
            dialogs.queueAction([](const ui::DialogRequest &r) {
                auto *g = qobject_cast<TFormInsertarFiltro *>(r.dialog);
                if (!g) {
                    ADD_FAILURE() << "expected the save dialog again, got " << r.kind.toStdString();
                    return int(QDialog::Rejected);
                }
                EXPECT_EQ(g->MemoObservaciones->toPlainText(), QStringLiteral("nota mia")) << "the typing kept";
                g->BotonCancelar->click();
                return g->result();
            });
        }
        // Guardar succeeds only for GuardarEncima, and the stored name is "Solo mayo" in every
        // case because only the notes were changed.
        EXPECT_EQ(d->Guardar(), c.respuesta == R::GuardarEncima);
        QList<fb::Row> filas = guardados();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas.front().value(1).toString(), QStringLiteral("Solo mayo"));
        EXPECT_EQ(filas.front().value(11).toString(), QString::fromLatin1(c.notasGuardadas));
        // The lookup shows the stored name after every answer, so the dialog has reread the row
        // whatever was chosen.
        EXPECT_EQ(d->qvDBEditLookupNombreFiltro->text(), QStringLiteral("Solo mayo")) << "Filtro Actual as stored";
        EXPECT_EQ(d->ClausulaWhere(), lineas);

        // The next "Cambiar" changes the notes alone.
        dialogs.clear();
        aceptarGuardado([](TFormInsertarFiltro &g) {
            EXPECT_EQ(g.EditNombre->text(), QStringLiteral("Solo mayo"));
            g.MemoObservaciones->selectAll();
            QTest::keyClicks(g.MemoObservaciones, QStringLiteral("nota final"));
        });
        // Only after a cancelled edit is the rename met again; answering GuardarEncima lets this
        // save succeed too.
        if (c.preguntaOtraVez)
            dialogs.queueAnswer(R::GuardarEncima);
        EXPECT_TRUE(d->Guardar());
        // The question appears exactly when the case expects it.
        EXPECT_EQ(dialogs.kinds().contains(QStringLiteral("RegistroCambiado")), c.preguntaOtraVez)
            << dialogs.kinds().join(',').toStdString();
        filas = guardados();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas.front().value(1).toString(), QStringLiteral("Solo mayo")) << "the rename stays";
        EXPECT_EQ(filas.front().value(11).toString(), QStringLiteral("nota final"));
        EXPECT_EQ(d->qvDBEditLookupNombreFiltro->text(), QStringLiteral("Solo mayo"));
    }
}

// Typed in the notes of the save dialog, "€" is refused where it is typed,
// naming the box; the rest of the typing is saved.
TEST_F(FiltrosGuardadosTest, ACharacterTheDatabaseCannotHoldIsRefusedInTheNotesAsItIsTyped)
{
    // InstalarGuardaEventos is in place while typing, so the euro sign is refused in the box
    // itself; ui::setExceptionReporter({}) is reset after the save.
    InstalarGuardaEventos();
    auto d = dialogo();
    QStringList avisos;
    aceptarGuardado([&](TFormInsertarFiltro &g) {
        g.EditNombre->selectAll();
        QTest::keyClicks(g.EditNombre, QStringLiteral("Filtro euro"));
        QTest::keyClicks(g.MemoObservaciones, QStringLiteral("coste 5 "));
        // The euro sign is sent as a key event carrying its text. It is dropped, so the stored
        // notes keep the blanks on both sides of it: "coste 5  mes".
        QTest::sendKeyEvent(QTest::Click, g.MemoObservaciones, Qt::Key_unknown, QString(QChar(0x20AC)), Qt::NoModifier);
        QTest::keyClicks(g.MemoObservaciones, QStringLiteral(" mes"));
        // Messages are gathered inside the save dialog's action, from every dialog shown so far
        // except the save dialog itself.
        for (const ui::DialogRequest &r : dialogs.shown())
            if (r.kind != QStringLiteral("TFormInsertarFiltro"))
                avisos << r.text + r.details;
    });
    EXPECT_TRUE(d->Guardar());
    ui::setExceptionReporter({});
    EXPECT_EQ(avisos.join(QLatin1Char('|')).toStdString(),
              QStringLiteral("La casilla \"Observaciones\" no admite el carácter \"\u20AC\", que la base de datos no "
                             "puede guardar: escríbalo sin él.")
                  .toStdString());
    const QList<fb::Row> filas = guardados();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas.front().value(1).toString(), QStringLiteral("Filtro euro"));
    EXPECT_EQ(filas.front().value(11).toString(), QStringLiteral("coste 5  mes"));
}

// Fills the save dialog with a name, notes, Privado and columns, shows it, and writes a PNG of
// each tab page under the build's capturas folder; the only check is that each image was written.
TEST_F(FiltrosGuardadosTest, Captura)
{
    TFormInsertarFiltro g;
    g.EditNombre->setText(QStringLiteral("Primeros"));
    g.MemoObservaciones->setPlainText(QStringLiteral("Cuentas de clientes"));
    g.CheckBoxPrivado->setChecked(true);
    g.IntroducirColumnasDisonibles(kColumnas, {QStringLiteral("NOMBRE_CTA")}, {kColumnas.at(2), kColumnas.at(1)}, false);
    g.show();
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    for (int pagina = 0; pagina < g.Paginas->count(); ++pagina) {
        g.Paginas->setCurrentIndex(pagina);
        // The short wait lets the page just selected paint before grab; files are numbered from 1.
        QTest::qWait(20);
        EXPECT_TRUE(g.grab().save(carpeta + QStringLiteral("InsertarFiltro_%1.png").arg(pagina + 1)));
    }
}

} // namespace
