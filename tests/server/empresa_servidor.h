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
