#pragma once

// A company of the suite in a database of the test server, and the
// programs' sessions on it.
#include "support/FirebirdServerTest.h"

#include "SuiteSchema.h"
#include "app/ModuloSesion.h"
#include "components/qvIBQuery.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace empresa_servidor {

// The upgrade without its template import.
class SesionSinPlantillas : public TDatosSesion {
public:
    void Actualizar_FL(const QString &) override {}
};

// The suite's schema, the company row that InsertEmpresa stores, and the
// program's upgrade, as SYSDBA. Throws fb::Error.
inline void Preparar(const FirebirdServer &Servidor, const QString &Base, const QString &InsertEmpresa)
{
    SesionSinPlantillas admin;
    admin.BaseDatos.setDatabaseName(Base);
    admin.BaseDatos.params() = FirebirdServer::connectParams(QStringLiteral("SYSDBA"), Servidor.sysdbaPassword());
    admin.BaseDatos.open();
    fixtures::SuiteSchema::create(admin.BaseDatos, admin.IBTransaccion);
    fb::Statement empresa(&admin.BaseDatos, &admin.IBTransaccion);
    empresa.setSql(InsertEmpresa);
    empresa.execute();
    admin.IBTransaccion.commit();
    admin.ActualizarBD();
}

// The rows of a statement run as SYSDBA on a database of the server, in a
// transaction of its own that is committed. Throws fb::Error.
inline std::vector<fb::Row> FilasServidor(const FirebirdServer &Servidor, const QString &Base, const QString &Sql)
{
    fb::Database db;
    db.setDatabaseName(Base);
    db.params() = FirebirdServer::connectParams(QStringLiteral("SYSDBA"), Servidor.sysdbaPassword());
    db.open();
    fb::Transaction tr(&db);
    fb::Statement s(&db, &tr);
    s.setSql(Sql);
    s.execute();
    std::vector<fb::Row> filas = s.rows();
    tr.commit();
    return filas;
}

// A test on a company database of the server, made in SetUp (skipped with
// no server) and dropped after the test.
class EmpresaServidorTest : public FirebirdServerTest {
protected:
    EmpresaServidorTest(QString Nombre, QString InsertEmpresa)
        : m_nombre(std::move(Nombre)), m_insertEmpresa(std::move(InsertEmpresa))
    {
    }

    void SetUp() override
    {
        FirebirdServerTest::SetUp();
        if (IsSkipped())
            return;
        try {
            m_base = createDatabase(m_nombre);
            Preparar(server(), m_base, m_insertEmpresa);
        } catch (const fb::Error &e) {
            FAIL() << e.details().toStdString();
        }
    }

    // The rows of a query as SYSDBA, in a transaction of their own.
    std::vector<fb::Row> filasServidor(const QString &Sql) const { return FilasServidor(server(), m_base, Sql); }

    QString m_base;

private:
    QString m_nombre;
    QString m_insertEmpresa;
};

// The company of the confirmation tests: a legal person of tax id
// B23608896 with two decimals, outside the cash-criterion regime.
inline const QString InsertEmpresaPruebas =
    QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NOMBREFISCAL_EMP, DNI_EMP, NUMDECIMALES_EMP, TIPOEMPRESA_EMP, "
                   "REGIMENCRITERIOCAJASN_EMP) VALUES (\"PRUEBAS\", \"PRUEBAS SL\", \"B23608896\", 2, \"J\", 0)");

// Runs one test of this program (Prueba, "Suite.Name") as a child process
// given Datos, joined by "|", in the environment variable Variable, and
// waits for it to end. Whether it ended by a crash (a kill), and what it
// printed.
struct FinHijo {
    bool roto = false;
    std::string salida;
};
inline FinHijo EjecutarHijo(const char *Variable, const QStringList &Datos, const QString &Prueba)
{
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child runs its one test whatever share of the tests this one runs.
    entorno.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    entorno.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QString::fromLatin1(Variable), Datos.join(QLatin1Char('|')));
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Prueba});
    if (!hijo.waitForFinished(120000)) {
        hijo.kill();
        hijo.waitForFinished();
        return {false, "the child program did not end"};
    }
    return {hijo.exitStatus() == QProcess::CrashExit, hijo.readAll().toStdString()};
}

// One program's session as the test user, with its company record open.
struct Sesion {
    Sesion(const FirebirdServer &Servidor, const QString &Base)
    {
        sesion.BaseDatos.setDatabaseName(Base);
        sesion.BaseDatos.params() = FirebirdServer::connectParams(Servidor.testUser(), Servidor.testPassword());
        sesion.BaseDatos.open();
        empresa.setSql(QStringLiteral("SELECT * FROM EMPRESAS "));
        empresa.setDatabase(&sesion.BaseDatos);
        empresa.setTransaction(&sesion.IBTransaccion);
        empresa.open();
    }

    TDatosSesion sesion;
    TqvIBQuery empresa;
};

} // namespace empresa_servidor
