#pragma once

#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "shell/FormPrincipal.h"
#include "printing/ModuloDatosInformes.h"

#include <QStringList>

#include <functional>
#include <memory>

// The program as main builds it: the three data modules, then the main
// window, whose creation runs the start-up with the given arguments.
class ProgramRun {
public:
    explicit ProgramRun(const QStringList &arguments);
    // The same, with the session set up by prepare before the start-up runs.
    ProgramRun(const QStringList &arguments, const std::function<void(TDatosSesion &)> &prepare);
    ~ProgramRun();

    TDatos datos;
    TDatosInformes datosInformes{datos};
    TDatosSesion datosSesion;
    std::unique_ptr<TFormPrincipal> window;

    // The suite's nine arguments for a database, a user and a choice.
    static QStringList arguments(const QString &database, const QString &user, const QString &password,
                                 const QString &year, int option, const QString &adminPassword = {},
                                 const QString &secondDatabase = QStringLiteral("X"));
};
