#include "app/GuardaEventos.h"
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "components/qvRuedaSinFoco.h"
#include "shell/FormPrincipal.h"
#include "platform/system/Termination.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/Translations.h"
#include "printing/ModuloDatosInformes.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nubra7 Modelos 390 y 349"));
    ui::installSpanishQtTranslations();
    // Errors of event handlers are reported as the program's notices.
    InstalarGuardaEventos();
    // The wheel changes only the focused picker; over any other it scrolls
    // the page, in every window.
    TqvRuedaSinFoco::Instalar(&application);
    // A logout or a shutdown ends the program as closing its main window
    // does: the windows close, the data modules commit and disconnect.
    termination::onTerminationSignal(CerrarProgramaPorSenal);

    // The data modules first, in this order, then the main window, whose
    // creation runs the start-up.
    auto datos = std::make_unique<TDatos>();
    Datos = datos.get();
    auto datosInformes = std::make_unique<TDatosInformes>(*datos);
    DatosInformes = datosInformes.get();
    auto datosSesion = std::make_unique<TDatosSesion>();
    DatosSesion = datosSesion.get();
    datos->setSesion(*datosSesion);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    int result = 0;
    {
        TFormPrincipal window(*datos, *datosSesion, arguments);
        if (!termination::terminationRequested()) {
            window.show();
            result = QApplication::exec();
        }
    }
    datosInformes.reset();
    datos.reset();
    datosSesion.reset();
    return termination::terminationRequested() ? termination::exitCode() : result;
}
