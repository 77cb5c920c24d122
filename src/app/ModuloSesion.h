#pragma once

#include "components/qvIBQuery.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/StartedProgram.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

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
    //
    // A version is recorded only when all of its step was done. A step that
    // fails stops the upgrade there with an fb::Error (the failed
    // statement's codes, so that a record held by another user is told as
    // such) whose text says which step, where its log was written (or why
    // it could not be) and that the next start tries again, the engine's
    // text last. A record held by another
    // user is waited for a while before the step gives up.
    //
    // One start prepares the company at a time: a start that finds steps
    // missing waits for another start doing so (SegundosEsperaPreparacion)
    // and then does only what that one left; when the other is not done in
    // that time, std::runtime_error says that another user is preparing the
    // company, and nothing is run.
    void ActualizarBD();
    // Runs one statement in a transaction of its own and commits it; the
    // error when it fails (everything rolled back).
    std::optional<fb::Error> EjecutarSentencia(const QString &CodigoSQL);
    // The print templates shipped with a version, from the program folder's
    // "Formularios_Listados" and the version code; records that cannot be
    // imported are listed in one message. The version is then remembered in
    // BDN7, so a later start does not import it over edited templates.
    virtual void Actualizar_FL(const QString &Version);

    // Where the upgrade looks for the suite's loading program.
    static QString ProgramaCargando();

    // How long a step waits, in all, for records other users hold.
    int SegundosEsperaBloqueo = 10;
    // How long a start waits for another one preparing the company.
    int SegundosEsperaPreparacion = 60;

    fb::Database BaseDatos;
    fb::Transaction IBTransaccion;
    fb::Database BaseDatos1;
    fb::Transaction IBTransaccion1;
    fb::Database IBDBAdministrador;
    fb::Transaction IBTAdministrador;

    fb::Statement IBSQLActualizarBD;
    TqvIBQuery qConsultaActualizacionBD;

protected:
    // Called before statement Indice of a version's list runs (a seam for
    // the tests that stop a step half-way).
    virtual void AntesDeSentencia(const VersionBD &Version, int Indice);

private:
    static void closeConnection(fb::Database &database, fb::Transaction &transaction);
    // The statements of a version from Inicio on, in one transaction that
    // waits for records held by others; nothing is kept when one fails.
    std::optional<fb::Error> EjecutarJuntas(const VersionBD &Version, int Inicio);
    // Whether a version that changes the database (not its templates alone)
    // is missing from BDN7.
    bool FaltanVersiones();
    // The company's preparation taken for this start until the transaction
    // ends: the company record locked, waiting for another start holding
    // it. None when there is no company record to lock.
    std::unique_ptr<fb::Transaction> ReservarPreparacion();
    // Runs a version's list; throws the error that ActualizarBD describes.
    void AplicarVersion(const VersionBD &Version);
    // Whether the object a structure statement creates is in the database
    // already (none when the statement creates no named object).
    bool ObjetoPresente(const QString &Sentencia);
    void ConcederGeneradores();
    void RecordarVersion(const QString &Version);
    // The program's own templates of a version, and the administrator who
    // writes them.
    void InstalarPlantillas(const VersionBD &Version);
    int IdAdministrador();
    void ComprobarTablaVersiones();

    // The suite's "Cargando" window, shown while statements run.
    programs::StartedProgram m_cargando;
};

extern TDatosSesion *DatosSesion;
