/*
 * Builds the program in a fixed order: the session is prepared, the termination request is
 * cleared, and the global module pointers are set to this run's modules. Only then is the main
 * window built, which runs the start-up.
 */
#include "ProgramRun.h"

#include "platform/system/Termination.h"

ProgramRun::ProgramRun(const QStringList &args) : ProgramRun(args, {}) {}

ProgramRun::ProgramRun(const QStringList &args, const std::function<void(TDatosSesion &)> &prepare)
{
    if (prepare)
        prepare(datosSesion);
    termination::resetTermination();
    Datos = &datos;
    DatosInformes = &datosInformes;
    DatosSesion = &datosSesion;
    datos.setSesion(datosSesion);
    window = std::make_unique<TFormPrincipal>(datos, datosSesion, args);
}

ProgramRun::~ProgramRun()
{
    // The window is destroyed first, while the globals still point at live modules.
    window.reset();
    Datos = nullptr;
    DatosInformes = nullptr;
    DatosSesion = nullptr;
}

QStringList ProgramRun::arguments(const QString &database, const QString &user, const QString &password,
                                  const QString &year, int option, const QString &adminPassword,
                                  const QString &secondDatabase)
{
    return {database,       QStringLiteral("2"),    user,          password,      QStringLiteral("0"), year,
            QString::number(option), adminPassword, secondDatabase};
}
