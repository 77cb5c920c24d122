// Every action of every window the program embeds (the Modelo 349 window,
// the form and listing template windows), found by walking each window's
// widgets and the main window's menu, taken with something typed and not
// yet left: in a box, and in a line grid's cell. The dataset guard of the
// test main fails the test for any dataset closed, reopened or refreshed
// past the leave routine; and after each action what was typed is stored,
// was asked about, or is still on screen, on the same record unless it was
// stored; switching to another window and back brings the same record.
#include "programa_349.h"

#include "app/qvForm.h"
#include "components/qvDBEdit.h"
#include "components/qvIBDataSet.h"
#include "platform/ui/FileDialogs.h"
#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"
#include "support/AccionesVentana.h"
#include "support/RecordedUrls.h"

#include <QSet>

#include <functional>
#include <vector>

namespace {

using programa349::Programa349;

// A way of typing into the window, left pending (the focus kept there).
struct Tecleo {
    const char *nombre;
    // Types the n-th text; false when there was nowhere to type.
    std::function<bool(int n)> teclear;
    // What was typed, by the record it was typed into: stored; shown.
    std::function<bool(int n, const QVariant &registro)> guardado;
    std::function<bool(int n)> enPantalla;
};

struct Ventana {
    const char *nombre;
    // The window shown in the main window, on its record, nothing pending;
    // opened as the user does when it is not.
    std::function<TFormMantenimiento *()> mostrar;
    std::function<QVariant()> registro;
    std::vector<Tecleo> tecleos;
    // What was left typed thrown away explicitly (cancel).
    std::function<void()> descartar;
};

class RecorridoAcciones : public Programa349 {
protected:
    RecorridoAcciones()
    {
        // Two templates of each kind, of the types their windows open on.
        for (int i = 0; i < 2; ++i) {
            empresa.ejecutar(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO, "
                                            "FORMULARIO) VALUES (%1, 'FORMULARIO %1', 349, 'x')")
                                 .arg(501 + i));
            empresa.ejecutar(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO, LISTADO) "
                                            "VALUES (%1, 'LISTADO %1', 100, 'x')")
                                 .arg(601 + i));
        }
        // Every question answered as its default or "No" would: nothing
        // deleted, confirmed or made by the answer itself.
        empresa.dialogos.setDefaultAnswer(0);
        ui::setFileDialogHandler([](const ui::FileDialogRequest &) { return std::optional<ui::FileDialogAnswer>(); });
    }
    ~RecorridoAcciones() override { ui::setFileDialogHandler(nullptr); }

    QMainWindow *principal() const { return run ? run->window.get() : nullptr; }

    // The program started again when an action ended it.
    void asegurarPrograma()
    {
        if (run && ventana && run->window->isVisible())
            return;
        run.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run = std::make_unique<ProgramRun>(ProgramRun::arguments(empresa.db.path(), TempDatabase::userName(),
                                                                 QString(), QStringLiteral("2016"), 1));
        run->window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(run->window.get()));
        ventana = FormMantenimientoModelo349;
    }

    // Any other window of the container closed by its own close button.
    void soloVentana349()
    {
        for (int i = 0; i < 4 && contenedor()->ActiveForm() && contenedor()->ActiveForm() != ventana.data(); ++i) {
            auto *otra = qobject_cast<TFormMantenimiento *>(contenedor()->ActiveForm());
            if (!otra)
                break;
            otra->wwDBNavegadorCerrarFormulario->click();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static void enFicha(TFormMantenimiento *v)
    {
        if (v->PageControl->currentWidget() != v->TabSheetFicha)
            v->PageControl->setCurrentWidget(v->TabSheetFicha);
    }

    // The main window active again (a menu popped up may have kept it).
    void activar()
    {
        if (QApplication::activeWindow() == run->window.get())
            return;
        run->window->activateWindow();
        QApplication::setActiveWindow(run->window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(run->window.get()));
    }

    TFormMantenimiento *mostrar349()
    {
        asegurarPrograma();
        if (!ventana)
            return nullptr;
        activar();
        soloVentana349();
        enFicha(ventana);
        TqvIBDataSet &t = tModelo349();
        // A step's own confirmation is undone, so that the return takes typing.
        if (guardado(QStringLiteral("SELECT ESTADO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(nueva)).toString()
            != QLatin1String("B")) {
            empresa.ejecutar(QStringLiteral("UPDATE MODELO_349 SET ESTADO_349 = 'B' WHERE IDMODELO_349 = %1").arg(nueva));
            t.refresh();
        }
        if (idModelo() != nueva)
            t.locate(QStringLiteral("IDMODELO_349"), nueva);
        EXPECT_EQ(idModelo(), nueva);
        return ventana;
    }

    // A template window opened from the menu, on the first template of its list.
    template <typename Form>
    TFormMantenimiento *mostrarPlantillas(Form *&unidad, const char *entrada)
    {
        asegurarPrograma();
        activar();
        if (!unidad || contenedor()->ActiveForm() != unidad) {
            if (!mostrar349())
                return nullptr;
            menu(entrada);
            activar();
        }
        if (!unidad || contenedor()->ActiveForm() != unidad)
            return nullptr;
        enFicha(unidad);
        // Back on the type tab the window opens on, which holds the templates.
        const int inicial = Form::Descripcion().PestanaInicial;
        if (unidad->PageControlTipos->currentIndex() != inicial)
            unidad->PageControlTipos->setCurrentIndex(inicial);
        unidad->qvDBGridPlantillas->setFocus();
        if (unidad->qPlantillas.active() && !unidad->qPlantillas.isEmpty())
            unidad->qPlantillas.first();
        return unidad;
    }

    // The box typed into: its whole text replaced, the focus kept.
    static bool teclearEn(QWidget *ventanaCasilla, TqvDBEdit *e, const QString &texto)
    {
        if (!e || !e->isVisible() || !e->isEnabled() || !ventanaCasilla->isAncestorOf(e))
            return false;
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(e, texto);
        return e->hasFocus() && e->text() == texto;
    }

    static QString textoCasilla(int n) { return QStringLiteral("RECORRIDO %1").arg(n); }
    static QString textoImporte(int n) { return QString::number(1000 + n); }

    Ventana ventana349()
    {
        Tecleo casilla{
            "casilla",
            [this](int n) {
                ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetDeclaracion);
                return teclearEn(ventana, this->casilla(QStringLiteral("NOMBRE_RAZONSOCIAL_349")), textoCasilla(n));
            },
            [this](int n, const QVariant &id) { return nombreGuardado(id.toInt()) == textoCasilla(n); },
            [this](int n) {
                if (!ventana || !ventana->isVisible())
                    return false;
                TqvDBEdit *e = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditNombre"));
                return (e && e->text() == textoCasilla(n))
                       || tModelo349().fieldByName(QStringLiteral("NOMBRE_RAZONSOCIAL_349")).asString() == textoCasilla(n);
            }};
        Tecleo celda{
            "celda",
            [this](int n) {
                m_linea = teclearImporte(textoImporte(n));
                auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
                return editor && editor->text() == textoImporte(n);
            },
            [this](int n, const QVariant &) { return importeGuardado(m_linea) == 1000 + n; },
            [this](int n) {
                if (!ventana || !ventana->isVisible())
                    return false;
                auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
                if (editor && ventana->qvDBGridResumen->isAncestorOf(editor) && editor->text() == textoImporte(n))
                    return true;
                TqvIBDataSet &lineas = run->datos.tOpeIntracomunitarias349;
                return lineas.active()
                       && lineas.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349")).asInteger() == m_linea
                       && lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat() == 1000 + n;
            }};
        return {"Modelo 349", [this] { return mostrar349(); }, [this] { return QVariant(idModelo()); },
                {casilla, celda}, [this] {
                    for (TqvIBDataSet *d : {&run->datos.tOpeIntracomunitarias349,
                                            &run->datos.tRectificacionesAnteriores349, &run->datos.tModelo349})
                        if (d->active())
                            d->cancel();
                }};
    }

    template <typename Form>
    Ventana ventanaPlantillas(const char *nombre, Form *&unidad, const char *entrada, const char *tabla,
                              const char *clave)
    {
        Form **u = &unidad;
        const auto dataSet = [u]() -> ds::DataSet & {
            return (*u)->qvDBEditNombre->DataSource()->dataSet() ? *(*u)->qvDBEditNombre->DataSource()->dataSet()
                                                                 : *(*u)->qvDBGridPlantillas->DataSet();
        };
        Tecleo casilla{
            "casilla",
            [u](int n) { return *u && teclearEn(*u, (*u)->qvDBEditNombre, textoCasilla(n)); },
            [this, tabla, clave](int n, const QVariant &id) {
                return guardado(QStringLiteral("SELECT NOMBRE FROM %1 WHERE %2 = %3")
                                    .arg(QLatin1String(tabla), QLatin1String(clave))
                                    .arg(id.toInt()))
                           .toString()
                       == textoCasilla(n);
            },
            [u, dataSet](int n) {
                if (!*u || !(*u)->isVisible())
                    return false;
                return (*u)->qvDBEditNombre->text() == textoCasilla(n)
                       || dataSet().fieldByName(QStringLiteral("NOMBRE")).asString() == textoCasilla(n);
            }};
        return {nombre, [this, u, entrada] { return mostrarPlantillas(*u, entrada); },
                [u, dataSet, clave] {
                    return *u && dataSet().active() && !dataSet().isEmpty()
                               ? dataSet().fieldByName(QLatin1String(clave)).value()
                               : QVariant();
                },
                {casilla}, [u, dataSet] {
                    if (*u && dataSet().active())
                        dataSet().cancel();
                }};
    }

    // What a step left typed given up: the focus out of the box (as a
    // click elsewhere would), then the typing cancelled.
    static void soltar(const Ventana &v)
    {
        if (QWidget *foco = QApplication::focusWidget())
            foco->clearFocus();
        QCoreApplication::processEvents();
        v.descartar();
    }

    // One window walked: each of its actions, after each way of typing.
    void recorrer(const Ventana &v)
    {
        TFormMantenimiento *w = v.mostrar();
        ASSERT_NE(w, nullptr) << v.nombre;
        QStringList nombres;
        for (const AccionVentana &a : AccionesDe(w, principal()))
            nombres << a.nombre;
        ASSERT_FALSE(nombres.isEmpty());
        QSet<QString> tomadas;
        for (const Tecleo &t : v.tecleos) {
            for (const QString &nombre : std::as_const(nombres)) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(QLatin1String(v.nombre), QLatin1String(t.nombre), nombre)
                                 .toStdString());
                const int n = ++m_paso;
                w = v.mostrar();
                ASSERT_NE(w, nullptr);
                ASSERT_TRUE(t.teclear(n));
                const AccionVentana accion = AccionLlamada(w, principal(), nombre);
                if (!accion.disponible()) {
                    // Not at hand with this typing pending (a button of
                    // another tab, of the list page, one disabled).
                    soltar(v);
                    continue;
                }
                const QVariant registro = v.registro();
                const QPointer<QWidget> antes = w;
                empresa.dialogos.clear();
                if (!accion.tomar()) {
                    soltar(v);
                    continue;
                }
                tomadas << nombre;
                if (accion.descarta()) {
                    // Thrown away as the user asked, and nothing else.
                    EXPECT_FALSE(t.guardado(n, registro));
                    EXPECT_EQ(v.registro(), registro);
                    soltar(v);
                    continue;
                }

                const bool guardadoYa = t.guardado(n, registro);
                const bool preguntado = !empresa.dialogos.shown().empty();
                const bool cambio = run && ventana && run->window->isVisible() && antes
                                    && contenedor()->ActiveForm() != antes.data();
                EXPECT_TRUE(guardadoYa || preguntado || t.enPantalla(n) || cambio)
                    << "what was typed is neither stored, asked about nor on screen";
                if (antes && !cambio && !guardadoYa && !preguntado && run && run->window->isVisible())
                    EXPECT_EQ(v.registro(), registro) << "the window left the record typed into";
                if (cambio) {
                    // Back from the other window by its own close.
                    EXPECT_TRUE(guardadoYa || preguntado) << "the switch neither stored nor asked about what was typed";
                    auto *otra = qobject_cast<TFormMantenimiento *>(contenedor()->ActiveForm());
                    ASSERT_NE(otra, nullptr);
                    otra->wwDBNavegadorCerrarFormulario->click();
                    QCoreApplication::processEvents();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_EQ(contenedor()->ActiveForm(), antes.data());
                    EXPECT_EQ(v.registro(), registro) << "the window came back on another record";
                }
                if (antes && run && run->window->isVisible())
                    soltar(v);
            }
        }
        EXPECT_GT(tomadas.size(), 5) << v.nombre;
        // Switching to another window and back was among them.
        bool menus = false;
        for (const QString &nombre : std::as_const(tomadas))
            menus = menus || nombre.startsWith(QStringLiteral("menú"));
        EXPECT_TRUE(menus) << v.nombre;
    }

    RecordedUrls urls;
    int m_paso = 0;
    int m_linea = 0;
};

TEST_F(RecorridoAcciones, EveryActionOfEveryWindowWithTypingPendingStoresAsksOrKeepsIt)
{
    ASSERT_TRUE(ventana);
    recorrer(ventana349());
    recorrer(ventanaPlantillas("Mantenimiento Formularios", FormMantenimientoFormularios, "MantenimientoFormularios",
                               "FORMULARIOS", "IDFORMULARIOS"));
    recorrer(ventanaPlantillas("Mantenimiento Listados", FormMantenimientoListados, "MantenimientoListados",
                               "LISTADOS", "IDLISTADOS"));
}

} // namespace
