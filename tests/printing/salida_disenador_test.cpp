// Leaving the template designer, opened with "Editar plantilla" from the
// form or the listing window: every way out ("Cerrar", Escape, the close
// box, the program ending) with a changed document asks; Enter and Escape
// on the question keep the designer with what was typed; "Guardarlos"
// stores the document, "Descartarlos" drops it and asks nothing more.
#include "plantillas_fixture.h"

#include "app/GuardaEventos.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/ui/EventGuard.h"
#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The ways a user leaves the designer.
enum class Salida { Cerrar, Escape, CajaDeCierre, FinDelPrograma };

const char *nombre(Salida s)
{
    switch (s) {
    case Salida::Cerrar:
        return "Cerrar";
    case Salida::Escape:
        return "Escape";
    case Salida::CajaDeCierre:
        return "caja de cierre";
    case Salida::FinDelPrograma:
        return "fin del programa";
    }
    return "";
}

void salir(report::ReportDesignerWindow &w, Salida s)
{
    switch (s) {
    case Salida::Cerrar:
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Cerrar")), Qt::LeftButton);
        break;
    case Salida::Escape:
        QTest::keyClick(w.editor(), Qt::Key_Escape);
        break;
    case Salida::CajaDeCierre:
        w.close();
        break;
    case Salida::FinDelPrograma:
        // What the program does on SIGTERM and SIGINT.
        QApplication::closeAllWindows();
        break;
    }
}

// How the question is answered: a key on it, or a click on a button.
struct Respuesta {
    int tecla;           // 0: a click
    const char *boton;   // the button's caption, without its "&"
};
const Respuesta Intro{Qt::Key_Return, nullptr};
const Respuesta EscapeEnPregunta{Qt::Key_Escape, nullptr};
const Respuesta Guardarlos{0, "Guardarlos"};
const Respuesta Descartarlos{0, "Descartarlos"};

// The fixture's listing without its lines: a free listing is offered the
// company and the selection record alone.
QByteArray listadoLibre()
{
    QByteArray documento = report_fixture::listingTemplate();
    const qsizetype desde = documento.indexOf("  <band kind=\"subDetail\"");
    const qsizetype hasta = documento.indexOf("</band>\n", desde) + qsizetype(sizeof("</band>\n") - 1);
    return documento.remove(desde, hasta - desde);
}

class SalidaDisenador : public PlantillasTest {
protected:
    void SetUp() override
    {
        PlantillasTest::SetUp();
        InstalarGuardaEventos();
        nuevaPlantilla(datos.tFormularios, QStringLiteral("LIBRE"), 0, report_fixture::listingTemplate());
        nuevaPlantilla(datos.tListados, QStringLiteral("LIBRE"), 0, listadoLibre());
        dialogs.clear();
    }
    void TearDown() override
    {
        ui::setExceptionReporter(nullptr);
        PlantillasTest::TearDown();
    }

    // The window of forms or listings, shown on its free templates.
    std::unique_ptr<TFormMantenimientoPlantillas> ventana(bool deFormularios)
    {
        std::unique_ptr<TFormMantenimientoPlantillas> v;
        if (deFormularios)
            v = std::make_unique<TFormMantenimientoFormularios>(datos, informes);
        else
            v = std::make_unique<TFormMantenimientoListados>(datos, informes);
        v->setImpresoras({QStringLiteral("PDF")});
        v->resize(1000, 700);
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        QTabBar *pestanas = v->PageControlTipos->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        return v;
    }

    // The next question is answered as the user does; what it asked is kept.
    void responder(const Respuesta &r)
    {
        dialogs.queueAction([this, r](const ui::DialogRequest &request) {
            preguntas << request.kind;
            // Any other dialog is not shown: a test that missed its question
            // fails instead of waiting on a window nobody answers.
            if (request.kind != QLatin1String("CambiosPlantilla"))
                return 1;
            QTimer::singleShot(0, [r] {
                auto *pregunta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                ASSERT_NE(pregunta, nullptr);
                if (r.tecla) {
                    QTest::keyClick(pregunta, Qt::Key(r.tecla));
                    return;
                }
                for (QAbstractButton *b : pregunta->buttons())
                    if (b->text().remove(QLatin1Char('&')) == QLatin1String(r.boton))
                        QTest::mouseClick(b, Qt::LeftButton);
            });
            return request.run();
        });
    }

    // "Editar plantilla", and Accion in the designer once it is open.
    void editar(TFormMantenimientoPlantillas &v, const std::function<void(report::ReportDesignerWindow &)> &Accion)
    {
        dialogs.queueAction([Accion](const ui::DialogRequest &request) {
            if (request.kind != QLatin1String("ReportDesigner"))
                return 1;
            QTimer::singleShot(0, [Accion] {
                auto *w = qobject_cast<report::ReportDesignerWindow *>(QApplication::activeModalWidget());
                ASSERT_NE(w, nullptr);
                Accion(*w);
            });
            return request.run();
        });
        QTest::mouseClick(v.qvBotonEditarPlantilla, Qt::LeftButton, {}, v.qvBotonEditarPlantilla->rect().center());
    }

    QByteArray guardadoDe(bool deFormularios)
    {
        return deFormularios ? guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), QStringLiteral("LIBRE"))
                             : guardado(QStringLiteral("LISTADOS"), QStringLiteral("LISTADO"), QStringLiteral("LIBRE"));
    }

    QStringList preguntas;
};

// " CERRAR" typed at the end of the document, then each way out three
// times: Enter, then Escape on the question keep the designer with the
// typing; the last answer stores it or drops it. Nothing else is asked
// after a drop; the row is left as it was, not being edited.
TEST_F(SalidaDisenador, EveryWayOutOfBothDesignersWithAChangedDocumentAsksAndTheDefaultKeeps)
{
    for (const bool deFormularios : {true, false}) {
        for (const Salida s : {Salida::Cerrar, Salida::Escape, Salida::CajaDeCierre, Salida::FinDelPrograma}) {
            for (const bool guardar : {true, false}) {
                SCOPED_TRACE(std::string(deFormularios ? "formularios, " : "listados, ") + nombre(s)
                             + (guardar ? ", Guardarlos" : ", Descartarlos"));
                const QByteArray antes = guardadoDe(deFormularios);
                std::unique_ptr<TFormMantenimientoPlantillas> v = ventana(deFormularios);
                ds::DataSet &tabla = deFormularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
                dialogs.clear();
                preguntas.clear();
                QList<bool> abierto;
                QList<bool> conTecleo;
                editar(*v, [&](report::ReportDesignerWindow &w) {
                    w.editor()->setFocus();
                    w.editor()->moveCursor(QTextCursor::End);
                    QTest::keyClicks(w.editor(), QStringLiteral(" CERRAR"));
                    for (const Respuesta &r : {Intro, EscapeEnPregunta, guardar ? Guardarlos : Descartarlos}) {
                        responder(r);
                        salir(w, s);
                        abierto << w.isVisible();
                        conTecleo << w.editor()->toPlainText().endsWith(QStringLiteral(" CERRAR"));
                    }
                    if (w.isVisible())
                        w.done(QDialog::Rejected);
                });
                EXPECT_EQ(abierto, (QList<bool>{true, true, false}));
                EXPECT_EQ(conTecleo, (QList<bool>{true, true, true}));
                EXPECT_EQ(preguntas, QStringList(3, QStringLiteral("CambiosPlantilla")));
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
                if (guardar) {
                    EXPECT_EQ(guardadoDe(deFormularios).count(" CERRAR"), antes.count(" CERRAR") + 1);
                    // Storing asks its own question; nothing else.
                    EXPECT_EQ(dialogs.kinds().mid(1), (QStringList{QStringLiteral("CambiosPlantilla"),
                                                                   QStringLiteral("CambiosPlantilla"),
                                                                   QStringLiteral("CambiosPlantilla"),
                                                                   QStringLiteral("ConfirmarProceso")}));
                } else {
                    EXPECT_EQ(guardadoDe(deFormularios), antes);
                    EXPECT_EQ(dialogs.kinds().mid(1), QStringList(3, QStringLiteral("CambiosPlantilla")));
                }
                // The program ending closes the window under the designer
                // too, once the designer has gone; any other way leaves it.
                EXPECT_EQ(v->isVisible(), s != Salida::FinDelPrograma);
            }
        }
    }
}

// Unchanged, every way out closes the designer at once, asks nothing, and
// leaves the template as it was, not being edited. Typing that is undone is
// no change.
TEST_F(SalidaDisenador, AnUnchangedDocumentLeavesWithoutAQuestion)
{
    for (const bool deFormularios : {true, false}) {
        for (const Salida s : {Salida::Cerrar, Salida::Escape, Salida::CajaDeCierre, Salida::FinDelPrograma}) {
            SCOPED_TRACE(std::string(deFormularios ? "formularios, " : "listados, ") + nombre(s));
            std::unique_ptr<TFormMantenimientoPlantillas> v = ventana(deFormularios);
            ds::DataSet &tabla = deFormularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
            dialogs.clear();
            bool abierto = true;
            editar(*v, [&](report::ReportDesignerWindow &w) {
                w.editor()->setFocus();
                w.editor()->moveCursor(QTextCursor::End);
                QTest::keyClicks(w.editor(), QStringLiteral("X"));
                QTest::keyClick(w.editor(), Qt::Key_Backspace);
                salir(w, s);
                abierto = w.isVisible();
                if (abierto)
                    w.done(QDialog::Rejected);
            });
            EXPECT_FALSE(abierto);
            EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ReportDesigner")});
            EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
        }
    }
}

// A name changed before the designer opened is still the window's to
// store: after the document is dropped, "&Aceptar" asks for the name alone
// and stores it without the document's change.
TEST_F(SalidaDisenador, ANameTypedBeforeTheDesignerIsStillAskedForAfterTheDocumentIsDropped)
{
    std::unique_ptr<TFormMantenimientoPlantillas> v = ventana(true);
    const QByteArray antes = guardadoDe(true);
    QTest::mouseClick(v->qvDBEditNombre, Qt::LeftButton, {}, v->qvDBEditNombre->rect().center());
    QTest::keyClick(v->qvDBEditNombre, Qt::Key_End);
    QTest::keyClicks(v->qvDBEditNombre, QStringLiteral(" 2"));
    dialogs.clear();
    editar(*v, [&](report::ReportDesignerWindow &w) {
        w.editor()->setFocus();
        QTest::keyClicks(w.editor(), QStringLiteral("<!-- x -->"));
        responder(Descartarlos);
        salir(w, Salida::Cerrar);
    });
    EXPECT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("ReportDesigner"), QStringLiteral("CambiosPlantilla"),
                                            QStringLiteral("ConfirmarProceso")}));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("¿Confirma los cambios para el Formulario?"));
    EXPECT_EQ(guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), QStringLiteral("LIBRE 2")), antes);
}

} // namespace
