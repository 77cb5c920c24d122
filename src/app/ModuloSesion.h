#pragma once

#include "components/qvIBQuery.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/StartedProgram.h"

#include <QString>
#include <QStringList>

struct VersionBD;

// The program's connections and their transactions. Every dataset works on
// BaseDatos and IBTransaccion; the start-up sets their parameters and opens
// them. No password is built in: the start-up gives every one.
class TDatosSesion {
public:
    TDatosSesion();
    // Commits what is pending and closes the connections; a commit that
    // fails is shown and the connection closed all the same.
    virtual ~TDatosSesion();
    TDatosSesion(const TDatosSesion &) = delete;
    TDatosSesion &operator=(const TDatosSesion &) = delete;

    // The versioned schema upgrade of the database BaseDatos is open on, as
    // the administrator: runs the statement list of every version missing
    // from BDN7, logs the statements that failed, imports the templates of
    // every missing version. An error reading BDN7 reaches the caller; a
    // database without it (not a company of the suite) is refused with
    // std::runtime_error before anything runs.
    void ActualizarBD();
    // Runs one statement and commits it: empty on success, else the error's
    // message, "\r\n" and the statement.
    QString Actualizacion_BD(const QString &CodigoSQL);
    // The print templates shipped with a version, from the program folder's
    // "Formularios_Listados" and the version code; records that cannot be
    // imported are listed in one message. The version is then remembered in
    // BDN7, so a later start does not import it over edited templates.
    virtual void Actualizar_FL(const QString &Version);

    // Where the upgrade looks for the suite's loading program.
    static QString ProgramaCargando();

    fb::Database BaseDatos;
    fb::Transaction IBTransaccion;
    fb::Database BaseDatos1;
    fb::Transaction IBTransaccion1;
    fb::Database IBDBAdministrador;
    fb::Transaction IBTAdministrador;

    fb::Statement IBSQLActualizarBD;
    TqvIBQuery qConsultaActualizacionBD;

private:
    static void closeConnection(fb::Database &database, fb::Transaction &transaction);
    void ConcederGeneradores();
    void RecordarVersion(const QString &Version);
    // The program's own templates of a version, and the administrator who
    // writes them.
    void InstalarPlantillas(const VersionBD &Version);
    int IdAdministrador();
    void ComprobarTablaVersiones();
    static void GuardarLog(const QString &Fichero, const QStringList &Lineas);

    // The suite's "Cargando" window, shown while statements run.
    programs::StartedProgram m_cargando;
};

extern TDatosSesion *DatosSesion;
