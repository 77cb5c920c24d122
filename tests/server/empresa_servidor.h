#pragma once

// A company of the suite in a database of the test server, and the
// programs' sessions on it.
#include "support/FirebirdServerTest.h"
#include "support/Invariantes349.h"

#include "SuiteSchema.h"
#include "app/GuardaEventos.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvIBQuery.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/EventGuard.h"

#include <QStringList>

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

// The company row of a quarterly filer of 2016, for the Modelo 349 tests.
inline QString EmpresaTrimestral2016()
{
    return QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, EJERCICIO_EMP, NOMBREFISCAL_EMP, DNI_EMP, MODELO300_EMP, "
                          "NUMDECIMALES_EMP, TIPOEMPRESA_EMP) VALUES (\"PRUEBAS\", \"2016\", \"PRUEBAS SL\", "
                          "\"B23608896\", \"T\", 2, \"J\")");
}

// A draft 1T return of 2016 (key 1) with one operator line (key 1, base
// 30750) and one rectification (key 1, rectified base 250), its header
// holding their counts and totals, as the statements that store them.
inline QStringList DeclaracionModelo349Con2Lineas()
{
    return {QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, PERIODO_349, "
                           "FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349, NUM_TOTAL_OPER_INTRA_349, "
                           "IMPORTE_OPER_INTRA_349, NUM_TOTAL_OPER_INTRA_RECT_349, IMPORTE_RECTIFICACIONES_349) "
                           "VALUES (1, 2016, \"B\", \"B23608896\", \"1T\", \"2016-04-10\", \"2016-04-10\", 7, "
                           "1, 30750, 1, 250)"),
            QStringLiteral("INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
                           "EJERCICIO_349, NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, "
                           "CLAVE_OPERACION_349, BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) "
                           "VALUES (1, 1, 2016, \"FR11111111111\", \"ALPHA SARL\", \"A\", 30750, \"FR\", "
                           "\"2016-04-10\", 7)"),
            QStringLiteral("INSERT INTO RECTIFICA_PERI_ANTE_MOD_349 (IDRECTIFICA_PERI_ANTE_MOD_349, ID_MODELO_349, "
                           "EJERCICIO_349, NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, "
                           "CLAVE_OPERACION_349, RECT_EJERCICIO_349, RECT_PERIODO_349, "
                           "RECT_BASEIMPONIBLE_RECTIFIC_349, RECT_BASEIMPONIBLE_ANTERIOR_349, CODIGO_PAIS_349, "
                           "FECHAALTA_349, USUARIOALTA_349) VALUES (1, 1, 2016, \"FR11111111111\", \"ALPHA SARL\", "
                           "\"A\", \"2015\", \"4T\", 250, 1000, \"FR\", \"2016-04-10\", 7)")};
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

    // The draft return of DeclaracionModelo349Con2Lineas stored.
    void guardarDeclaracionModelo349Con2Lineas() const
    {
        for (const QString &sql : DeclaracionModelo349Con2Lineas())
            filasServidor(sql);
    }

    QString m_base;

private:
    QString m_nombre;
    QString m_insertEmpresa;
};

// A test of programs on the Modelo 349 returns of the quarterly filer of
// 2016, set as the program sets itself: two decimals, the test user (7), and
// the event guard that turns an error into its notice, until the test ends.
class Modelo349ServidorTest : public EmpresaServidorTest {
protected:
    explicit Modelo349ServidorTest(QString Nombre) : EmpresaServidorTest(std::move(Nombre), EmpresaTrimestral2016()) {}

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        Decimales = 2;
        ParIdUsuario = 7;
        InstalarGuardaEventos();
        if (!IsSkipped() && !HasFatalFailure())
            m_invariantes.Inicio(filasInvariantes());
    }

    void TearDown() override
    {
        ui::setExceptionReporter({});
        // Whatever the programs did, the returns stay whole.
        if (!IsSkipped() && !HasFatalFailure())
            m_invariantes.Comprobar(filasInvariantes());
        EmpresaServidorTest::TearDown();
    }

private:
    Invariantes349::Filas filasInvariantes() const
    {
        return [this](const QString &Sql) {
            const std::vector<fb::Row> filas = filasServidor(Sql);
            return QList<fb::Row>(filas.begin(), filas.end());
        };
    }

    Invariantes349 m_invariantes;
};

// A company of no year of its own: a legal person of tax id B23608896 with
// two decimals, outside the cash-criterion regime.
inline const QString InsertEmpresaPruebas =
    QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NOMBREFISCAL_EMP, DNI_EMP, NUMDECIMALES_EMP, TIPOEMPRESA_EMP, "
                   "REGIMENCRITERIOCAJASN_EMP) VALUES (\"PRUEBAS\", \"PRUEBAS SL\", \"B23608896\", 2, \"J\", 0)");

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
