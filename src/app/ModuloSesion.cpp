#include "app/ModuloSesion.h"

#include "app/Constantes.h"
#include "app/ErrorBaseDatos.h"
#include "app/ImportacionPlantillas.h"
#include "app/LogActualizacion.h"
#include "app/PlantillasPrograma.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SchemaObject.h"
#include "platform/system/Places.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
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

namespace {

// A statement that failed: its transaction rolled back, and its error as
// the engine gave it (anything else as an error with its text).
fb::Error errorDeshecho(const std::exception &E, fb::Transaction &Transaccion)
{
    if (Transaccion.active()) {
        try {
            Transaccion.rollback();
        } catch (const std::exception &) {
            // The statement's error is the one to tell.
        }
    }
    if (const auto *database = dynamic_cast<const fb::Error *>(&E))
        return *database;
    return fb::Error(QString(), QString::fromUtf8(E.what()));
}

} // namespace

std::optional<fb::Error> TDatosSesion::EjecutarSentencia(const QString &CodigoSQL)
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
        return std::nullopt;
    } catch (const std::exception &e) {
        return errorDeshecho(e, IBTransaccion);
    }
}

std::optional<fb::Error> TDatosSesion::EjecutarJuntas(const VersionBD &Version, int Inicio)
{
    QElapsedTimer espera;
    espera.start();
    const qint64 limiteMs = qint64(SegundosEsperaBloqueo) * 1000;
    for (;;) {
        fb::Transaction tr(&BaseDatos);
        // Waits for a record another user holds, a few seconds at a time.
        const int segundos = std::clamp<qint64>((limiteMs - espera.elapsed() + 999) / 1000, 1, 3);
        tr.params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait"),
                       QStringLiteral("lock_timeout=%1").arg(segundos)};
        fb::Statement sentencia(&BaseDatos, &tr);
        // Trigger bodies name their own variables with ":".
        sentencia.setParamCheck(false);
        try {
            if (!BaseDatos.connected())
                BaseDatos.open();
            tr.start();
            for (int i = Inicio; i < Version.Sentencias->size(); ++i) {
                AntesDeSentencia(Version, i);
                sentencia.setSql(Version.Sentencias->at(i));
                sentencia.execute();
            }
            tr.commit();
            return std::nullopt;
        } catch (const std::exception &e) {
            const fb::Error error = errorDeshecho(e, tr);
            // A row another user changed meanwhile: the whole part again, on
            // what is stored now, while there is time.
            if (error.isLockConflict() && espera.elapsed() < limiteMs) {
                QThread::msleep(200);
                continue;
            }
            return error;
        }
    }
}

void TDatosSesion::AntesDeSentencia(const VersionBD &, int) {}

namespace {

// The name the version row gives a step, from its insert into BDN7.
QString nombrePaso(const VersionBD &Version)
{
    static const QRegularExpression nombre(QStringLiteral(R"re(,\s*"([^"]*)",\s*"NOW"\))re"));
    const QRegularExpressionMatch m = nombre.match(Version.Sentencias->constLast());
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

void TDatosSesion::AplicarVersion(const VersionBD &Version)
{
    const QStringList &sentencias = *Version.Sentencias;
    const int inicioDatos = Version.InicioDatos < 0 ? int(sentencias.size()) - 1 : Version.InicioDatos;
    QStringList log;
    const auto texto = [](const fb::Error &e, const QString &sql) {
        return QString::fromUtf8(e.what()) + QStringLiteral("\r\n") + sql;
    };
    const auto fallo = [&](const fb::Error &e) {
        const LogGuardado guardado = GuardarLogActualizacion(Version.FicheroLog, log);
        const QString detalle =
            guardado.Ruta.isEmpty()
                ? QStringLiteral("No se ha podido guardar el detalle:\r\n") + guardado.Errores.join(QStringLiteral("\r\n"))
                : QStringLiteral("El detalle queda en ") + QDir::toNativeSeparators(guardado.Ruta);
        const QString nombre = nombrePaso(Version);
        const QString aviso =
            QStringLiteral("No se ha podido completar el paso %1%2 de la actualización de la base de datos.\r\n"
                           "No se ha guardado ningún dato de este paso y su versión no queda registrada: "
                           "se volverá a intentar la próxima vez que se inicie el programa. Hasta entonces no se "
                           "trabaja con la empresa.\r\n")
                .arg(Version.Codigo, nombre.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nombre))
            + detalle + QStringLiteral("\r\n");
        throw e.withMessage(aviso + e.engineMessage());
    };

    for (int i = 0; i < inicioDatos; ++i) {
        AntesDeSentencia(Version, i);
        const std::optional<fb::Error> error = EjecutarSentencia(sentencias[i]);
        if (!error)
            continue;
        log << texto(*error, sentencias[i]);
        // Done before: by an earlier start stopped half-way, or by hand.
        if (Version.Opcionales.contains(i) || ObjetoPresente(sentencias[i]))
            continue;
        fallo(*error);
    }
    if (const std::optional<fb::Error> error = EjecutarJuntas(Version, inicioDatos)) {
        log << texto(*error, error->sql().isEmpty() ? QStringLiteral("(%1)").arg(Version.Codigo) : error->sql());
        fallo(*error);
    }
    // Statements found done: logged where a folder takes it, told to nobody.
    if (!log.isEmpty())
        GuardarLogActualizacion(Version.FicheroLog, log);
}

bool TDatosSesion::ObjetoPresente(const QString &Sentencia)
{
    const std::optional<fb::SchemaObject> objeto = fb::SchemaObject::createdBy(Sentencia);
    if (!objeto)
        return false;
    fb::Transaction tr(&BaseDatos);
    tr.params() = sessionTransaction;
    try {
        if (!BaseDatos.connected())
            BaseDatos.open();
        const bool presente = objeto->existsIn(BaseDatos, tr);
        tr.commit();
        return presente;
    } catch (const std::exception &e) {
        // Not known to be there: the statement's own error is the one told.
        errorDeshecho(e, tr);
        return false;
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

bool TDatosSesion::FaltanVersiones()
{
    qConsultaActualizacionBD.close();
    qConsultaActualizacionBD.open();
    bool falta = false;
    for (const VersionBD &version : VersionesBD())
        falta = falta
                || (version.Sentencias && !qConsultaActualizacionBD.locate(QStringLiteral("VER"), version.Codigo.toInt()));
    qConsultaActualizacionBD.close();
    return falta;
}

std::unique_ptr<fb::Transaction> TDatosSesion::ReservarPreparacion()
{
    QElapsedTimer espera;
    espera.start();
    const qint64 limiteMs = qint64(SegundosEsperaPreparacion) * 1000;
    for (;;) {
        auto reserva = std::make_unique<fb::Transaction>(&BaseDatos);
        const int segundos = std::clamp<qint64>((limiteMs - espera.elapsed() + 999) / 1000, 1, 5);
        reserva->params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait"),
                             QStringLiteral("lock_timeout=%1").arg(segundos)};
        fb::Statement fila(&BaseDatos, reserva.get());
        // The company record: no step writes it, and it is there before the
        // first step is.
        fila.setSql(QStringLiteral("SELECT NOMBRE_EMP FROM EMPRESAS WITH LOCK"));
        try {
            reserva->start();
            fila.execute();
            if (fila.rows().empty())
                return nullptr;
            return reserva;
        } catch (const fb::Error &e) {
            errorDeshecho(e, *reserva);
            if (!e.isLockConflict())
                throw;
            if (espera.elapsed() >= limiteMs)
                throw std::runtime_error(
                    "Otro usuario está preparando la empresa para esta versión del programa, y no ha terminado "
                    "todavía. Espere a que termine y vuelva a iniciar el programa.");
        }
    }
}

void TDatosSesion::ActualizarBD()
{
    ComprobarTablaVersiones();
    // Another start preparing the company is waited for; what it did is
    // then read again, and not done twice.
    std::unique_ptr<fb::Transaction> reserva;
    if (FaltanVersiones())
        reserva = ReservarPreparacion();
    // Held to the end, however the upgrade ends; nothing was written in it.
    const auto liberar = qScopeGuard([&reserva] {
        try {
            if (reserva && reserva->active())
                reserva->rollback();
        } catch (const std::exception &) {
            // Gone with the connection.
        }
    });
    qConsultaActualizacionBD.close();
    qConsultaActualizacionBD.open();
    qConsultaActualizacionBD.first();

    // The loading window goes with the upgrade, however it ends.
    const auto cerrarCargando = qScopeGuard([this] { m_cargando.close(); });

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
            // The statements' commits end the query's transaction: it is read
            // again at the next position.
            qConsultaActualizacionBD.close();
            // A step that fails stops the upgrade: the later ones build on it.
            AplicarVersion(version);
        }
        InstalarPlantillas(version);
        Actualizar_FL(version.Codigo);
    }

    ConcederGeneradores();
    qConsultaActualizacionBD.close();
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
        EjecutarSentencia(QStringLiteral("GRANT USAGE ON GENERATOR %1 TO PUBLIC").arg(generador));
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
        GuardarLogActualizacion(Version.FicheroLog, errores);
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
