// Two programs creating the next Modelo 349 return of a company at the same
// time, on two connections to one server database: never two returns of one
// year and period. A period that the other program stored meanwhile makes
// the second take the next one; a period the other program is still storing
// is refused with the program's lock-conflict notice, and nothing is stored.
#include "empresa_servidor.h"
#include "support/ScriptedDialogs.h"

#include "app/GuardaEventos.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "modelo349/CargaModelo349.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/ui/EventGuard.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// One program's session, company record and Modelo 349 data.
struct Programa : empresa_servidor::Sesion {
    Programa(const FirebirdServer &servidor, const QString &base) : Sesion(servidor, base)
    {
        datos.setSesionModelo349(sesion, &empresa);
        datos.AbrirDsModulo349Query();
    }

    // "  Nueva Liquidación" as the window runs it: errors reach the notices.
    QString nuevaLiquidacion()
    {
        QString etiqueta;
        ui::guardEvent([&] { etiqueta = CargaModelo349(datos).NuevaDeclaracion(2016); });
        return etiqueta;
    }

    TDatosModelo349 datos;
};

class NuevaLiquidacionSimultaneaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    NuevaLiquidacionSimultaneaTest()
        : EmpresaServidorTest(QStringLiteral("liquidacion349"),
                              QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, EJERCICIO_EMP, NOMBREFISCAL_EMP, "
                                             "DNI_EMP, MODELO300_EMP, NUMDECIMALES_EMP, TIPOEMPRESA_EMP) VALUES "
                                             "(\"PRUEBAS\", \"2016\", \"PRUEBAS SL\", \"B23608896\", \"T\", 2, "
                                             "\"J\")"))
    {
    }

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        Decimales = 2;
        ParIdUsuario = 7;
        InstalarGuardaEventos();
    }

    void TearDown() override
    {
        ui::setExceptionReporter({});
        EmpresaServidorTest::TearDown();
    }

    // The periods of 2016's returns as stored, in order.
    QStringList periodos() const
    {
        QStringList result;
        for (const fb::Row &fila : filasServidor(QStringLiteral(
                 "SELECT PERIODO_349 FROM MODELO_349 WHERE EJERCICIO_349 = 2016 ORDER BY PERIODO_349")))
            result << fila.at(0).toString();
        return result;
    }

    ScriptedDialogs dialogos;
};

TEST_F(NuevaLiquidacionSimultaneaTest, NeverTwoReturnsOfOneYearAndPeriod)
{
    Programa primero(server(), m_base);
    Programa segundo(server(), m_base);

    // Both read no return of the year; the first stores "1T" before the
    // second posts: the second takes the next quarter.
    bool hecho = false;
    segundo.datos.tModelo349.onBeforePost = [&](ds::DataSet &) {
        if (!std::exchange(hecho, true)) {
            EXPECT_EQ(primero.nuevaLiquidacion(), QStringLiteral("1T"));
        }
    };
    EXPECT_EQ(segundo.nuevaLiquidacion(), QStringLiteral("2T"));
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(periodos(), (QStringList{QStringLiteral("1T"), QStringLiteral("2T")}));

    // The first is storing "3T" and has not committed it when the second
    // posts the same: the second is told and stores nothing.
    fb::Statement pendiente(&primero.sesion.BaseDatos, &primero.sesion.IBTransaccion);
    hecho = false;
    segundo.datos.tModelo349.onBeforePost = [&](ds::DataSet &) {
        if (std::exchange(hecho, true))
            return;
        pendiente.setSql(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, "
                                        "PERIODO_349, FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) VALUES "
                                        "(GEN_ID(GENIDMODELO_349, 1), 2016, \"B\", \"B23608896\", \"3T\", \"NOW\", "
                                        "\"NOW\", 7)"));
        pendiente.execute();
    };
    EXPECT_EQ(segundo.nuevaLiquidacion(), QString());
    segundo.datos.tModelo349.onBeforePost = nullptr;
    // One notice: the lock-conflict explanation, the engine's own text its
    // last line.
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    EXPECT_TRUE(dialogos.shown()[0].details.startsWith(QStringLiteral("Coincidencia en el uso del registro.\rOtro "
                                                                      "usuario lo tiene en uso.\rInténtelo de nuevo.")))
        << dialogos.shown()[0].details.toStdString();
    EXPECT_TRUE(dialogos.shown()[0].details.contains(QStringLiteral("\rError InterBase: (")))
        << dialogos.shown()[0].details.toStdString();
    EXPECT_EQ(segundo.datos.tModelo349.state(), ds::DataSetState::Browse);
    primero.sesion.IBTransaccion.commit();
    EXPECT_EQ(periodos(), (QStringList{QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T")}));

    // Once the first has stored it, the second goes on to the next one.
    dialogos.clear();
    EXPECT_EQ(segundo.nuevaLiquidacion(), QStringLiteral("4T"));
    EXPECT_TRUE(dialogos.shown().empty());
}

} // namespace
