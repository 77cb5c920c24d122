#include "EstadoInicial.h"

#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvListaAccesoCampos.h"
#include "modelo390/Modelo390_2011.h"
#include "platform/system/DecimalSeparator.h"
#include "platform/system/IniBesideProgram.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/system/Termination.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void EstadoInicial::OnTestStart(const ::testing::TestInfo &)
{
    UsuarioActivo = 0;
    Decimales = 2;
    NivelAccesoUsuario = 0;
    NombreUsuario.clear();
    ContenedorPrincipal = nullptr;
    ParBaseDatos.clear();
    ParIdUsuario = 0;
    Ejercicio_0.clear();
    Password_SYSDBA.clear();
    ParBaseDatosN1.clear();
    FormPrincipal = nullptr;
    Datos = nullptr;
    DatosSesion = nullptr;
    ListaAccesoCampos = nullptr;
    FormModelo390_2011 = nullptr;
    places::setProgramFolder(QString());
    places::setAeatFolder(QString());
    places::setUserDataFolder(QString());
    decimals::setSeparator(QLatin1Char(','));
    ReplacementFile::setWriteFailureForTests(0);
    ReplacementFile::setAfterWriteForTests({});
    termination::resetTermination();
    places::forgetIniRefusals();
    // A test that ended the program (the start-up's termination) leaves the
    // application's quit pending or done, and every event loop after it
    // would return at once: run the application's loop until it is spent.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

void EstadoInicial::OnTestEnd(const ::testing::TestInfo &)
{
    // A window still shown belongs to no live test: close it, so that it
    // takes no focus, shortcut or modal turn from the next test.
    for (QWidget *ventana : QApplication::topLevelWidgets()) {
        if (ventana->isVisible())
            ventana->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
