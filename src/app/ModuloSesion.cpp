#include "app/ModuloSesion.h"

#include "app/Constantes.h"
#include "app/ErrorBaseDatos.h"
#include "app/ImportacionPlantillas.h"
#include "app/PlantillasPrograma.h"
#include "platform/firebird/Error.h"
#include "platform/system/Places.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

TDatosSesion *DatosSesion = nullptr;

namespace {

// Read committed, record versions, no wait: a write over a row that another
// user holds fails at once.
const QStringList sessionTransaction = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                        QStringLiteral("nowait")};

} // namespace

TDatosSesion::TDatosSesion()
    : IBTransaccion(&BaseDatos), IBTransaccion1(&BaseDatos1), IBTAdministrador(&IBDBAdministrador),
      IBSQLActualizarBD(&BaseDatos, &IBTransaccion)
{
    IBTransaccion.params() = sessionTransaction;
    IBTransaccion1.params() = sessionTransaction;
    IBTAdministrador.params() = sessionTransaction;

    // Trigger bodies name their own variables with ":".
    IBSQLActualizarBD.setParamCheck(false);
    qConsultaActualizacionBD.setObjectName(QStringLiteral("qConsultaActualizacionBD"));
    qConsultaActualizacionBD.setDatabase(&BaseDatos);
    qConsultaActualizacionBD.setTransaction(&IBTransaccion);
    qConsultaActualizacionBD.setSql(QStringLiteral("SELECT DISTINCT VER FROM BDN7"));
}

TDatosSesion::~TDatosSesion()
{
    closeConnection(BaseDatos, IBTransaccion);
    closeConnection(IBDBAdministrador, IBTAdministrador);
    closeConnection(BaseDatos1, IBTransaccion1);
}

void TDatosSesion::closeConnection(fb::Database &database, fb::Transaction &transaction)
{
    if (transaction.active() && database.connected()) {
        try {
            transaction.commit();
        } catch (const fb::Error &e) {
            // A lost connection already told, as an action met it, is not
            // told again as the program ends.
            if (!e.isConnectionLost())
                ui::showMessage(QString::fromStdString(e.what()));
            else if (!ConexionPerdidaAvisada())
                AvisoConexionPerdida(e, QStringLiteral("Se ha perdido la conexión con la base de datos.\r\n"
                                                       "No se ha guardado nada de lo que quedaba pendiente."));
        }
    }
    database.close();
}

QString TDatosSesion::ProgramaCargando()
{
    return places::programFolder() + QStringLiteral("N7_Proceso.exe");
}

QString TDatosSesion::Actualizacion_BD(const QString &CodigoSQL)
{
    try {
        if (!BaseDatos.connected())
            BaseDatos.open();
        IBSQLActualizarBD.setSql(CodigoSQL);
        IBTransaccion.ensureStarted();
        IBSQLActualizarBD.execute();
        // A full commit: the next statement sees this one's objects.
        if (IBTransaccion.active())
            IBTransaccion.commit();
        if (!BaseDatos.connected())
            BaseDatos.open();
        return {};
    } catch (const std::exception &e) {
        const QString resultado = QString::fromUtf8(e.what()) + QStringLiteral("\r\n") + CodigoSQL;
        if (IBTransaccion.active()) {
            try {
                IBTransaccion.rollback();
            } catch (const std::exception &) {
                // The statement's error is the one to log.
            }
        }
        return resultado;
    }
}

void TDatosSesion::ComprobarTablaVersiones()
{
    // Checked apart so that a database of another program is one clear
    // notice, not the query's own message followed by the open's error.
    fb::Statement tabla(&BaseDatos, &IBTransaccion);
    tabla.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = \"BDN7\""));
    tabla.execute();
    if (tabla.rows().at(0).at(0).toInt() == 0)
        throw std::runtime_error(QStringLiteral("La base de datos %1 no tiene la tabla de versiones BDN7: no es una "
                                                "base de datos de empresa de Nubra7")
                                     .arg(BaseDatos.databaseName())
                                     .toStdString());
}

void TDatosSesion::ActualizarBD()
{
    ComprobarTablaVersiones();
    qConsultaActualizacionBD.close();
    qConsultaActualizacionBD.open();
    qConsultaActualizacionBD.first();

    for (const VersionBD &version : VersionesBD()) {
        if (!qConsultaActualizacionBD.active()) {
            qConsultaActualizacionBD.open();
            qConsultaActualizacionBD.first();
        }
        if (qConsultaActualizacionBD.locate(QStringLiteral("VER"), version.Codigo.toInt()))
            continue;

        if (version.Sentencias) {
            // A failed start leaves the upgrade without the loading window.
            if (!m_cargando.running())
                m_cargando.start(ProgramaCargando());
            QStringList log;
            for (const QString &sentencia : *version.Sentencias) {
                const QString resultado = Actualizacion_BD(sentencia);
                if (!resultado.trimmed().isEmpty())
                    log << resultado;
            }
            // The statements' commits ended the query's transaction: it is
            // read again at the next position.
            qConsultaActualizacionBD.close();
            if (!log.isEmpty())
                GuardarLog(version.FicheroLog, log);
        }
        InstalarPlantillas(version);
        Actualizar_FL(version.Codigo);
    }

    ConcederGeneradores();
    qConsultaActualizacionBD.close();
    m_cargando.close();
}

void TDatosSesion::ConcederGeneradores()
{
    // Databases upgraded before the Modelo 349 generators were granted to
    // every user: without USAGE no other user can create a return.
    fb::Statement falta(&BaseDatos, &IBTransaccion);
    falta.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS G WHERE G.RDB$GENERATOR_NAME = :GENERADOR "
                                "AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P "
                                "WHERE P.RDB$RELATION_NAME = G.RDB$GENERATOR_NAME AND P.RDB$USER = \"PUBLIC\" "
                                "AND P.RDB$PRIVILEGE = \"G\")"));
    QStringList conceder;
    for (const QString &generador : GeneradoresModelo349) {
        falta.setParam(QStringLiteral("GENERADOR"), generador);
        falta.execute();
        if (falta.rows().at(0).at(0).toInt() > 0)
            conceder << generador;
    }
    // A grant that fails is tried again at the next start.
    for (const QString &generador : conceder)
        Actualizacion_BD(QStringLiteral("GRANT USAGE ON GENERATOR %1 TO PUBLIC").arg(generador));
}

void TDatosSesion::GuardarLog(const QString &Fichero, const QStringList &Lineas)
{
    // One line per failed statement, in the current directory; a log that
    // cannot be written is not worth stopping the upgrade for.
    QSaveFile fichero(QDir::current().filePath(Fichero));
    if (!fichero.open(QIODevice::WriteOnly))
        return;
    for (const QString &linea : Lineas)
        fichero.write((linea + QStringLiteral("\r\n")).toLatin1());
    fichero.commit();
}

void TDatosSesion::Actualizar_FL(const QString &Version)
{
    // The templates shipped in the program's own folder for this version.
    const QString carpeta = places::programFolder() + QStringLiteral("Formularios_Listados/") + Version;
    if (!QFileInfo(carpeta).isDir())
        return;
    try {
        const ResultadoImportacion resultado =
            ImportarPlantillas(BaseDatos, IBTransaccion, carpeta, IdAdministrador(), QDateTime::currentDateTime());
        RecordarVersion(Version);
        if (!resultado.Errores.isEmpty())
            ui::showMessage(QStringLiteral("No se han importado algunas plantillas de la versión %1:\r\n").arg(Version)
                            + resultado.Errores.join(QStringLiteral("\r\n")));
    } catch (const std::exception &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

int TDatosSesion::IdAdministrador()
{
    IBTransaccion.ensureStarted();
    fb::Statement usuario(&BaseDatos, &IBTransaccion);
    usuario.setSql(QStringLiteral("SELECT IDUSUARIOS_USU FROM USUARIOS WHERE USUARIO_USU = :ParUsuario"));
    usuario.setParam(QStringLiteral("ParUsuario"), QStringLiteral("SYSDBA"));
    usuario.execute();
    return usuario.rows().empty() ? 0 : usuario.rows().front().at(0).toInt();
}

void TDatosSesion::InstalarPlantillas(const VersionBD &Version)
{
    QStringList errores;
    try {
        errores = InstalarPlantillasPrograma(BaseDatos, IBTransaccion, Version.Codigo, IdAdministrador(),
                                             QDateTime::currentDateTime());
    } catch (const std::exception &e) {
        errores << QString::fromUtf8(e.what());
    }
    if (!errores.isEmpty())
        GuardarLog(Version.FicheroLog, errores);
}

void TDatosSesion::RecordarVersion(const QString &Version)
{
    // A version whose statements wrote no row of its own gets one, so its
    // templates are imported once: a later start would overwrite edits.
    fb::Statement existe(&BaseDatos, &IBTransaccion);
    existe.setSql(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = :VER"));
    existe.setParam(QStringLiteral("VER"), Version.toInt());
    existe.execute();
    if (existe.rows().front().at(0).toInt() == 0) {
        fb::Statement insertar(&BaseDatos, &IBTransaccion);
        insertar.setSql(QStringLiteral("INSERT INTO BDN7 (OBJID, VER, NOMBRE, FECHAALTA) "
                                       "VALUES (GEN_ID(GENIDBDN7, 1), :VER, :NOMBRE, :FECHA)"));
        insertar.setParam(QStringLiteral("VER"), Version.toInt());
        insertar.setParam(QStringLiteral("NOMBRE"), QStringLiteral("Plantillas ") + Version);
        insertar.setParam(QStringLiteral("FECHA"), QDateTime::currentDateTime());
        insertar.execute();
    }
    IBTransaccion.commitRetaining();
}
