// Every list/record window of the program (the one it starts on and each
// one its menus open, found from the running main window), by each way its
// current row moves: a click on the list, a move the record refused and
// then a click, the record read again after another user deleted it, the
// window shown again after another one, the navigator. After each, the row
// the list marks is the record's; a change typed and stored lands on that
// row, and the window's delete asks naming it and deletes that row (both
// read on another connection).
#include "empresa_modelo349.h"

#include "app/DBNavegador.h"
#include "app/qvForm.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "platform/dataset/DataSource.h"
#include "support/ProgramRun.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <map>

namespace {

using empresa349::EmpresaModelo349;

// What the test must know of a window to change and delete its record as
// the user does; the windows themselves come from the program.
struct Registro {
    const char *tabla;
    const char *clave;
    const char *campo;        // a text box typed into for the change
    const char *nombre;       // the column whose value the delete question shows
    const char *rechazo;      // a box emptied: the record cannot be left then
    const char *borrar;       // the window's delete button
};

const std::map<QString, Registro> &Registros()
{
    static const std::map<QString, Registro> r = {
        {QStringLiteral("TFormMantenimientoModelo349"),
         {"MODELO_349", "IDMODELO_349", "NOMBRE_RAZONSOCIAL_349", "PERIODO_349", "NIF_349", "wwDBNavegadorDelete"}},
        {QStringLiteral("TFormMantenimientoFormularios"),
         {"FORMULARIOS", "IDFORMULARIOS", "NOMBRE", "NOMBRE", "NOMBRE", "qvBotonBorrar"}},
        {QStringLiteral("TFormMantenimientoListados"),
         {"LISTADOS", "IDLISTADOS", "NOMBRE", "NOMBRE", "NOMBRE", "qvBotonBorrar"}},
    };
    return r;
}

enum class Via { Clic, RechazoYClic, Refresco, MostradaDeNuevo, Navegador };

struct Movimiento {
    Via via;
    const char *nombre;
};

const Movimiento Movimientos[] = {
    {Via::Clic, "a click on the list"},
    {Via::RechazoYClic, "a refused move, then a click on the list"},
    {Via::Refresco, "the record read again after another user deleted it"},
    {Via::MostradaDeNuevo, "the window shown again after another one"},
    {Via::Navegador, "the navigator"},
};

// A window found: the menu entry that opens it (none for the one the
// program starts on).
struct Ventana {
    QString clase;
    QPointer<QAction> menu;
};

class ListaYRegistro : public testing::Test {
protected:
    ListaYRegistro() : empresa(std::vector<empresa349::Factura>{})
    {
        // Draft returns only, with no lines, several of the year; templates
        // of two types of each kind, enough to delete one per way.
        empresa.ejecutar(QStringLiteral("UPDATE LIBROIVA SET ID_MODELO349_LIVA = NULL"));
        empresa.ejecutar(QStringLiteral("DELETE FROM MODELO_349"));
        const char *periodos[] = {"1T", "2T", "3T", "4T", "0A", "02", "03", "04", "05", "06"};
        for (int i = 0; i < 10; ++i)
            empresa.ejecutar(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, "
                                            "NOMBRE_RAZONSOCIAL_349, PERIODO_349, FECHAPRESENTACION_349, "
                                            "FECHAALTA_349, USUARIOALTA_349) VALUES (%1, 2016, 'B', 'B22222222', "
                                            "'EMPRESA %1', '%2', '2016-12-01', '2016-12-01', 1)")
                                 .arg(701 + i)
                                 .arg(QLatin1String(periodos[i])));
        for (int i = 0; i < 12; ++i) {
            const bool libre = i >= 9;
            empresa.ejecutar(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO, "
                                            "FORMULARIO) VALUES (%1, 'PLANTILLA %1', %2, 'x')")
                                 .arg(501 + i)
                                 .arg(libre ? 0 : 349));
            empresa.ejecutar(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO, LISTADO) "
                                            "VALUES (%1, 'LISTADO %1', %2, 'x')")
                                 .arg(601 + i)
                                 .arg(libre ? 0 : 100));
        }
        run = std::make_unique<ProgramRun>(ProgramRun::arguments(empresa.db.path(), TempDatabase::userName(),
                                                                 QString(), QStringLiteral("2016"), 1));
        run->window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(run->window.get()));
        // Every question answered yes, every notice closed.
        empresa.dialogos.setDefaultAnswer(1);
    }

    TqvFormContainer *contenedor() const { return run->window->qvFormContainer; }
    TFormMantenimiento *activa() const { return qobject_cast<TFormMantenimiento *>(contenedor()->ActiveForm()); }

    static void clic(QWidget *w, QPoint punto = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, punto.isNull() ? w->rect().center() : punto);
        QCoreApplication::processEvents();
    }

    // An entry of the menu bar chosen with the mouse.
    void tomar(QAction *entrada)
    {
        QMenuBar *barra = run->window->menuBar();
        for (QAction *titulo : barra->actions()) {
            QMenu *menu = titulo->menu();
            if (!menu || !menu->actions().contains(entrada))
                continue;
            clic(barra, barra->actionGeometry(titulo).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            clic(menu, menu->actionGeometry(entrada).center());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        FAIL() << "no menu holds " << entrada->text().toStdString();
    }

    // The program's list/record windows: the one it starts on, then one per
    // entry of its menus that opens one.
    QList<Ventana> ventanas()
    {
        QList<Ventana> v;
        if (TFormMantenimiento *inicial = activa())
            v << Ventana{QString::fromLatin1(inicial->metaObject()->className()), nullptr};
        for (QAction *titulo : run->window->menuBar()->actions()) {
            if (!titulo->menu())
                continue;
            for (QAction *entrada : titulo->menu()->actions()) {
                if (entrada->isSeparator() || entrada->menu() || !entrada->isEnabled())
                    continue;
                QWidget *antes = contenedor()->ActiveForm();
                tomar(entrada);
                TFormMantenimiento *abierta = activa();
                if (abierta && abierta != antes)
                    v << Ventana{QString::fromLatin1(abierta->metaObject()->className()), entrada};
            }
        }
        return v;
    }

    // The window shown, opened as the user does.
    TFormMantenimiento *mostrar(const Ventana &v)
    {
        for (int i = 0; i < 6; ++i) {
            TFormMantenimiento *a = activa();
            if (a && QString::fromLatin1(a->metaObject()->className()) == v.clase)
                return a;
            if (v.menu) {
                tomar(v.menu);
            } else if (a) {
                // The one the program started on is under the others.
                clic(a->wwDBNavegadorCerrarFormulario);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        ADD_FAILURE() << "the window " << v.clase.toStdString() << " cannot be shown";
        return nullptr;
    }

    // The grid the user clicks to pick a record: the list's, beside the
    // record when the window shows one there, else on the list page.
    static TqvDBGrid *rejilla(TFormMantenimiento *v)
    {
        for (TqvDBGrid *g : v->TabSheetFicha->findChildren<TqvDBGrid *>())
            if (g->DataSource() == v->DataSourceqvQuery.data())
                return g;
        return v->qvDBGridLista;
    }
    static bool enLaFicha(TFormMantenimiento *v, TqvDBGrid *g) { return v->TabSheetFicha->isAncestorOf(g); }

    void pagina(TFormMantenimiento *v, QWidget *p)
    {
        QTabBar *barra = v->PageControl->tabBar();
        clic(barra, barra->tabRect(v->PageControl->indexOf(p)).center());
    }

    static QVariant claveFicha(TFormMantenimiento *v)
    {
        ds::DataSet *f = v->DataSourceqvTable->dataSet();
        return f->fieldByName(v->IdPrincipal).value();
    }

    // The key of the row the list marks: its current cell and its selected
    // cells are all on that row; invalid when they are not.
    static QVariant claveMarcada(TFormMantenimiento *v)
    {
        TqvDBGrid *g = rejilla(v);
        const int fila = g->currentIndex().row();
        EXPECT_GE(fila, 0);
        const QModelIndexList seleccion = g->selectionModel()->selectedIndexes();
        EXPECT_FALSE(seleccion.isEmpty()) << "the list marks no row";
        for (const QModelIndex &i : seleccion)
            if (i.row() != fila) {
                ADD_FAILURE() << "the list marks row " << i.row() << " and its current row is " << fila;
                return {};
            }
        ds::DataSet *lista = g->DataSet();
        if (fila < 0 || fila >= lista->recordCount())
            return {};
        EXPECT_EQ(lista->recNo() - 1, fila) << "the list's cursor is not on the row it marks";
        return lista->valueAt(fila, lista->fieldByName(v->IdPrincipal));
    }

    // A row of the list other than the ones given.
    static int otraFila(TFormMantenimiento *v, QList<int> salvo)
    {
        TqvDBGrid *g = rejilla(v);
        salvo << g->currentIndex().row();
        for (int f = g->model()->rowCount() - 1; f >= 0; --f)
            if (!salvo.contains(f))
                return f;
        return -1;
    }

    // A click on that row of the list, as the user does it: on the list
    // page, then back to the record, when the list is there.
    void clicFila(TFormMantenimiento *v, int fila)
    {
        TqvDBGrid *g = rejilla(v);
        const bool lista = !enLaFicha(v, g);
        if (lista)
            pagina(v, v->TabSheetLista);
        if (lista && v->PageControl->currentWidget() != v->TabSheetLista)
            return; // refused: the record stays
        const QModelIndex indice = g->model()->index(fila, 0);
        g->scrollTo(indice);
        clic(g->viewport(), g->visualRect(indice).center());
        if (lista)
            pagina(v, v->TabSheetFicha);
    }

    // The record's box of the field, shown (its tab chosen).
    static TqvDBEdit *casilla(TFormMantenimiento *v, const char *campo)
    {
        for (TqvDBEdit *e : v->TabSheetFicha->findChildren<TqvDBEdit *>()) {
            if (e->DataField() != QLatin1String(campo))
                continue;
            for (QWidget *w = e; w && w != v; w = w->parentWidget())
                if (auto *pestanas = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                                   : nullptr);
                    pestanas && qobject_cast<QStackedWidget *>(w->parentWidget()))
                    pestanas->setCurrentWidget(w);
            return e;
        }
        ADD_FAILURE() << "no box of " << campo;
        return nullptr;
    }

    static QToolButton *navegador(TFormMantenimiento *v, TDBNavegador::Boton b) { return v->wwDBNavegador->boton(b); }

    QVariant leido(const Registro &r, const QString &columna, const QVariant &clave) const
    {
        return empresa
            .filas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(columna, QLatin1String(r.tabla),
                                                                        QLatin1String(r.clave), clave.toString()))
            .value(0)
            .value(0);
    }

    // The row moved the given way; the key the test moved it to, when it
    // chose one.
    void mover(const Ventana &w, TFormMantenimiento *&v, const Registro &r, Via via, const QList<Ventana> &todas)
    {
        switch (via) {
        case Via::Clic:
            clicFila(v, otraFila(v, {}));
            break;
        case Via::RechazoYClic: {
            const int a = otraFila(v, {});
            clicFila(v, a);
            const QVariant marcadaA = claveMarcada(v);
            TqvDBEdit *e = casilla(v, r.rechazo);
            ASSERT_NE(e, nullptr);
            clic(e);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            empresa.dialogos.clear();
            clicFila(v, otraFila(v, {a}));
            EXPECT_FALSE(empresa.dialogos.shown().empty()) << "the move was not refused";
            // Refused: the record and the list's mark stay where they were.
            EXPECT_EQ(claveFicha(v), marcadaA);
            EXPECT_EQ(claveMarcada(v), marcadaA) << "after the refused move";
            clic(navegador(v, TDBNavegador::nbCancel));
            clicFila(v, otraFila(v, {a}));
            break;
        }
        case Via::Refresco: {
            clicFila(v, otraFila(v, {}));
            const QVariant borrada = claveFicha(v);
            empresa.ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
                                 .arg(QLatin1String(r.tabla), QLatin1String(r.clave), borrada.toString()));
            clic(navegador(v, TDBNavegador::nbRefresh));
            EXPECT_NE(claveFicha(v), borrada);
            break;
        }
        case Via::MostradaDeNuevo: {
            clicFila(v, otraFila(v, {}));
            const Ventana *otra = nullptr;
            for (const Ventana &o : todas)
                if (o.clase != w.clase && o.menu)
                    otra = &o;
            ASSERT_NE(otra, nullptr);
            tomar(otra->menu);
            ASSERT_NE(activa(), v);
            if (w.menu) {
                tomar(w.menu);
            } else {
                clic(activa()->wwDBNavegadorCerrarFormulario);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            ASSERT_EQ(activa(), v);
            break;
        }
        case Via::Navegador: {
            clicFila(v, otraFila(v, {}));
            const QVariant antes = claveFicha(v);
            // The next record, or the one before the last.
            ds::DataSet *f = v->wwDBNavegador->DataSource()->dataSet();
            clic(navegador(v, f->recNo() < f->recordCount() ? TDBNavegador::nbNext : TDBNavegador::nbPrior));
            EXPECT_NE(claveFicha(v), antes);
            break;
        }
        }
    }

    EmpresaModelo349 empresa;
    std::unique_ptr<ProgramRun> run;
};

TEST_F(ListaYRegistro, TheRecordChangedAndDeletedIsTheOneTheListMarksWhateverMovedIt)
{
    const QList<Ventana> todas = ventanas();
    QStringList clases;
    for (const Ventana &w : todas)
        clases << w.clase;
    // The program starts on the Modelo 349 and opens the two template windows.
    EXPECT_EQ(clases.size(), 3) << clases.join(' ').toStdString();
    int paso = 0;
    for (const Ventana &w : todas) {
        ASSERT_TRUE(Registros().count(w.clase)) << "a list/record window the test does not know how to change: "
                                                << w.clase.toStdString();
        const Registro &r = Registros().at(w.clase);
        for (const Movimiento &m : Movimientos) {
            SCOPED_TRACE(w.clase.toStdString() + ", " + m.nombre);
            TFormMantenimiento *v = mostrar(w);
            ASSERT_NE(v, nullptr);
            if (v->PageControl->currentWidget() != v->TabSheetFicha)
                pagina(v, v->TabSheetFicha);
            mover(w, v, r, m.via, todas);
            if (HasFatalFailure())
                return;
            v = activa();
            ASSERT_NE(v, nullptr);

            const QVariant marcada = claveMarcada(v);
            ASSERT_TRUE(marcada.isValid());
            EXPECT_EQ(claveFicha(v), marcada) << "the record is not the row the list marks";

            // A change typed into the record and stored lands on that row.
            const QString marca = QStringLiteral("ZQ%1").arg(QChar(u'A' + paso++));
            TqvDBEdit *e = casilla(v, r.campo);
            ASSERT_NE(e, nullptr);
            clic(e);
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, marca);
            clic(navegador(v, TDBNavegador::nbPost));
            const QList<fb::Row> cambiadas = empresa.filas(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE '%%4%'")
                    .arg(QLatin1String(r.clave), QLatin1String(r.tabla), QLatin1String(r.campo), marca));
            ASSERT_EQ(cambiadas.size(), 1) << "the change was not stored once";
            EXPECT_EQ(cambiadas[0][0].toInt(), marcada.toInt()) << "the change landed on another row";

            // "Borrar" asks naming that row and deletes it, nothing else.
            const QString nombre = leido(r, QLatin1String(r.nombre), marcada).toString().trimmed();
            const int filas = empresa.filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(r.tabla)))[0][0].toInt();
            EXPECT_EQ(claveMarcada(v), marcada);
            empresa.dialogos.clear();
            auto *borrar = v->findChild<QWidget *>(QLatin1String(r.borrar));
            ASSERT_NE(borrar, nullptr);
            clic(borrar);
            ASSERT_FALSE(empresa.dialogos.shown().empty());
            const QString pregunta = empresa.dialogos.shown()[0].text;
            EXPECT_TRUE(pregunta.contains(nombre) && pregunta.count(QLatin1Char('"')) == 2)
                << pregunta.toStdString() << " does not name " << nombre.toStdString();
            EXPECT_FALSE(leido(r, QLatin1String(r.clave), marcada).isValid()) << "the row the list marked is still there";
            EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(r.tabla)))[0][0].toInt(),
                      filas - 1);
            // And the list marks the record shown after it.
            EXPECT_EQ(claveMarcada(v), claveFicha(v));
        }
    }
}

} // namespace
