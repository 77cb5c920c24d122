// A maintenance window whose connection the server ends while a record is
// being edited (an administrator ends the attachment, which the client
// meets as a network failure, as when the server stops): "Confirmar
// Cambios" tells that the connection was lost and nothing was stored,
// what was typed stays on screen, and "Cerrar Formulario" still closes the
// window.
#include "empresa_servidor.h"
#include "support/ScriptedDialogs.h"

#include "app/DBNavegador.h"
#include "app/FormMantenimientoCuentas.h"
#include "app/GuardaEventos.h"
#include "app/Varios.h"
#include "components/qvFormContainer.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConexionPerdidaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    ConexionPerdidaTest()
        : EmpresaServidorTest(QStringLiteral("conexion"),
                              QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NOMBREFISCAL_EMP, DNI_EMP, "
                                             "NUMDECIMALES_EMP, TIPOEMPRESA_EMP) "
                                             "VALUES (\"PRUEBAS\", \"PRUEBAS SL\", \"B23608896\", 2, \"J\")"))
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

    // The window's attachment, as the server knows it.
    fb::Statement propia(&programa.sesion.BaseDatos, &programa.sesion.IBTransaccion);
    propia.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    propia.execute();
    const qlonglong conexion = propia.rows().at(0).value(0).toLongLong();

    form->EditNombre->setFocus();
    form->EditNombre->selectAll();
    QTest::keyClicks(form->EditNombre, QStringLiteral("Cambiado"));
    ASSERT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();

    // The server ends that attachment only: other tests share the server.
    filasServidor(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(conexion));

    QTest::mouseClick(form->wwDBNavegador->boton(TDBNavegador::nbPost), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QStringList lineas = dialogos.shown().at(0).text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lineas.size(), 5) << dialogos.shown().at(0).text.toStdString();
    EXPECT_EQ(lineas.at(0), QStringLiteral("Aviso"));
    EXPECT_EQ(lineas.at(1), QStringLiteral("Se ha perdido la conexión con la base de datos."));
    EXPECT_EQ(lineas.at(2), QStringLiteral("No se ha guardado nada; lo escrito sigue en pantalla."));
    EXPECT_FALSE(lineas.last().isEmpty());
    EXPECT_EQ(form->EditNombre->text(), QStringLiteral("Cambiado"));
    EXPECT_EQ(nombreGuardado(), QStringLiteral("Primero"));

    // "Cerrar Formulario": the window goes, nothing is stored.
    dialogos.clear();
    QTest::mouseClick(form->wwDBNavegadorCerrarFormulario, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QStringList cierre = dialogos.shown().at(0).text.split(QStringLiteral("\r\n"));
    ASSERT_GE(cierre.size(), 5) << dialogos.shown().at(0).text.toStdString();
    EXPECT_EQ(cierre.at(1), QStringLiteral("Se ha perdido la conexión con la base de datos."));
    EXPECT_EQ(cierre.at(2), QStringLiteral("No se ha guardado nada; la ventana se cierra sin guardar lo escrito."));
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(contenedor->FormCount(), 0);
    EXPECT_EQ(nombreGuardado(), QStringLiteral("Primero"));
}

} // namespace
