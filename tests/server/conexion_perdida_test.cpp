// A maintenance window whose connection the server ends while a record is
// being edited (an administrator ends the attachment, which the client
// meets as a network failure, as when the server stops): "Confirmar
// Cambios" tells that the connection was lost and nothing was stored,
// what was typed stays on screen, and "Cerrar Formulario" still closes the
// window. Closing the Modelo 390 and Modelo 349 windows on a lost
// connection tells it once, in Spanish, the engine's text as its last line.
#include "empresa_servidor.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"

#include "app/DBNavegador.h"
#include "app/ModuloDatosModelo349.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/FormMantenimientoCuentas.h"
#include "app/GuardaEventos.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "modelo390/Modelo390.h"
#include "modelo390/teclear_casilla.h"
#include "platform/dataset/Field.h"
#include "platform/system/Termination.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConexionPerdidaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    ConexionPerdidaTest()
        : EmpresaServidorTest(QStringLiteral("conexion"), empresa_servidor::InsertEmpresaPruebas)
    {
    }

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        filasServidor(QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA) "
                                     "VALUES (1, \"430000001\", \"Primero\")"));
    }

    QString nombreGuardado()
    {
        return filasServidor(QStringLiteral("SELECT NOMBRE_CTA FROM CUENTASAUXILIARES WHERE IDCUENTASAUXILIARES_CTA = 1"))
            .at(0)
            .value(0)
            .toString();
    }

    // The server ends the program's own attachment only: other tests share
    // the server.
    void perderConexion(TDatosSesion &sesion)
    {
        fb::Statement propia(&sesion.BaseDatos, &sesion.IBTransaccion);
        propia.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        propia.execute();
        const qlonglong conexion = propia.rows().at(0).value(0).toLongLong();
        filasServidor(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(conexion));
    }

    // The one notice shown: the loss told in Spanish, then what became of
    // what was typed (by default, the window that met it goes without it),
    // the engine's text last.
    void unAvisoDeConexionPerdida(
        const QString &Escrito = QStringLiteral("No se ha guardado nada; la ventana se cierra sin guardar lo escrito."))
    {
        QString textos;
        for (const ui::DialogRequest &d : dialogos.shown())
            textos += QStringLiteral(" [%1|%2|%3]").arg(d.kind, d.text, d.details);
        ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")}) << textos.toStdString();
        const QStringList lineas = dialogos.shown().at(0).text.split(QStringLiteral("\r\n"));
        ASSERT_GE(lineas.size(), 5) << dialogos.shown().at(0).text.toStdString();
        EXPECT_EQ(lineas.at(0), QStringLiteral("Aviso"));
        EXPECT_EQ(lineas.at(1), QStringLiteral("Se ha perdido la conexión con la base de datos."));
        EXPECT_EQ(lineas.at(2), Escrito);
        EXPECT_FALSE(lineas.last().isEmpty());
        EXPECT_FALSE(lineas.last().startsWith(QStringLiteral("No se ha guardado")));
    }

    ScriptedDialogs dialogos;
};

TEST_F(ConexionPerdidaTest, ConfirmingTellsNothingWasStoredKeepsWhatWasTypedAndTheWindowStillCloses)
{
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter(nullptr); });
    empresa_servidor::Sesion programa(server(), m_base);

    QWidget principal;
    principal.resize(1024, 700);
    auto *layout = new QVBoxLayout(&principal);
    auto *contenedor = new TqvFormContainer(&principal);
    layout->addWidget(contenedor);
    principal.show();
    ContenedorPrincipal = contenedor;
    const auto sinContenedor = qScopeGuard([] { ContenedorPrincipal = nullptr; });
    QPointer<TFormMantenimientoCuentas> form =
        new TFormMantenimientoCuentas(programa.sesion.BaseDatos, programa.sesion.IBTransaccion);
    contenedor->ShowFormEx(form, false, form->AlineamientoFormulario);
    QCoreApplication::processEvents();
    form->PageControl->tabBar()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->tCuentas.fieldByName(TFormMantenimientoCuentas::Clave).asInteger(), 1);

    form->EditNombre->setFocus();
    form->EditNombre->selectAll();
    QTest::keyClicks(form->EditNombre, QStringLiteral("Cambiado"));
    ASSERT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();

    perderConexion(programa.sesion);

    QTest::mouseClick(form->wwDBNavegador->boton(TDBNavegador::nbPost), Qt::LeftButton);
    QCoreApplication::processEvents();
    unAvisoDeConexionPerdida(QStringLiteral("No se ha guardado nada; lo escrito sigue en pantalla."));
    EXPECT_EQ(form->EditNombre->text(), QStringLiteral("Cambiado"));
    EXPECT_EQ(nombreGuardado(), QStringLiteral("Primero"));

    // "Cerrar Formulario": the window goes, nothing is stored.
    dialogos.clear();
    QTest::mouseClick(form->wwDBNavegadorCerrarFormulario, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    unAvisoDeConexionPerdida();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(contenedor->FormCount(), 0);
    EXPECT_EQ(nombreGuardado(), QStringLiteral("Primero"));
}

// "Cerrar" of the current layout's window, opened by the program as option
// 2 does, a box typed: one notice, before the program ends.
TEST_F(ConexionPerdidaTest, ClosingTheModelo390WindowTellsItOnce)
{
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter(nullptr); });
    const auto sinTerminar = qScopeGuard([] { termination::resetTermination(); });
    bool cerrada = false;
    QString pregunta;
    std::unique_ptr<ProgramRun> run;
    dialogos.queueAction([&](const ui::DialogRequest &request) {
        if (request.kind != QLatin1String("TFormModelo390"))
            return 0;
        QTimer::singleShot(0, [&] {
            auto *ventana = qobject_cast<TFormModelo390 *>(QApplication::activeModalWidget());
            if (!ventana)
                return;
            ventana->qvBotonNuevaLiquidacionClick();
            TeclearCasilla(*ventana, QStringLiteral("P2_11_390"), QStringLiteral("555"));
            dialogos.clear();
            perderConexion(*DatosSesion);
            // The close first asks about what was not confirmed: "Sí".
            dialogos.queueAction([&](const ui::DialogRequest &r) {
                pregunta = r.text;
                dialogos.clear();
                return int(QDialog::Accepted);
            });
            auto *cerrar = ventana->findChild<TqvBoton *>(QStringLiteral("qvBoton1"));
            QTest::mouseClick(cerrar, Qt::LeftButton);
            cerrada = true;
        });
        return request.run();
    });
    run = std::make_unique<ProgramRun>(ProgramRun::arguments(m_base, server().testUser(), server().testPassword(),
                                                             QStringLiteral("2016"), 2, server().sysdbaPassword()));
    ASSERT_TRUE(cerrada) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    run.reset();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("La casilla 11 de la página 2"))) << pregunta.toStdString();
    unAvisoDeConexionPerdida();
}

// "Cerrar Formulario" of the Modelo 349 window, a line's amount typed in
// its cell: one notice, and the window goes without what was typed.
TEST_F(ConexionPerdidaTest, ClosingTheModelo349WindowTellsItOnce)
{
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter(nullptr); });
    Decimales = 2;
    Ejercicio_0 = QStringLiteral("2016");
    ParIdUsuario = 7;
    guardarDeclaracionModelo349Con2Lineas();
    empresa_servidor::Sesion programa(server(), m_base);
    TDatosModelo349 datos;
    datos.setSesionModelo349(programa.sesion, &programa.empresa);
    datos.AbrirDsModulo349Query();

    QWidget principal;
    principal.resize(1200, 850);
    auto *layout = new QVBoxLayout(&principal);
    auto *contenedor = new TqvFormContainer(&principal);
    layout->addWidget(contenedor);
    ContenedorPrincipal = contenedor;
    const auto sinContenedor = qScopeGuard([] { ContenedorPrincipal = nullptr; });
    QPointer<TFormMantenimientoModelo349> ventana = new TFormMantenimientoModelo349(datos);
    const auto sinVentana = qScopeGuard([&] { delete ventana.data(); });
    contenedor->ShowFormEx(ventana, false, ventana->AlineamientoFormulario);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));

    ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetOperaciones);
    TqvDBGrid *rejilla = ventana->qvDBGridResumen;
    ASSERT_GT(rejilla->model()->rowCount(), 0);
    int columna = 0;
    for (int i = 0; i < rejilla->Selected().size(); ++i)
        if (rejilla->Selected()[i].startsWith(QStringLiteral("BASE_IMPONIBLE_349\t")))
            columna = i;
    rejilla->setFocus();
    rejilla->setCurrentIndex(rejilla->model()->index(0, columna));
    QTest::keyClicks(rejilla, QStringLiteral("3"));
    ASSERT_NE(qobject_cast<TqvDBEdit *>(QApplication::focusWidget()), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2000"));
    dialogos.clear();

    perderConexion(programa.sesion);
    QToolButton *cerrar = ventana->wwDBNavegadorCerrarFormulario;
    QTest::mouseClick(cerrar, Qt::LeftButton, {}, cerrar->rect().center());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    unAvisoDeConexionPerdida();
    EXPECT_TRUE(ventana.isNull());
    // Its closing went to the end, where the program is ended.
    EXPECT_FALSE(datos.tOpeIntracomunitarias349.active());
    EXPECT_FALSE(datos.tRectificacionesAnteriores349.active());
    EXPECT_EQ(filasServidor(QStringLiteral("SELECT BASE_IMPONIBLE_349 FROM OPE_INTRACOMUNITARIAS_MOD_349"))
                  .at(0)
                  .value(0)
                  .toDouble(),
              30750.0);
}

} // namespace
