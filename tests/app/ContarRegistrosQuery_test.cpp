// The record counter of the list windows over a fixture company.
#include "app/ModuloSesion.h"
#include "app/Varios.h"
#include "components/qvIBQuery.h"
#include "platform/ui/SilentAbort.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class ContarRegistrosQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company.open(sesion.BaseDatos);
        DatosSesion = &sesion;
    }
    void TearDown() override { DatosSesion = nullptr; }

    // A list query as the list windows keep it, not opened.
    void lista(const QStringList &lineas)
    {
        consulta.setDatabase(&sesion.BaseDatos);
        consulta.setTransaction(&sesion.IBTransaccion);
        consulta.setSql(lineas);
    }

    TempDatabase company;
    TDatosSesion sesion;
    TqvIBQuery consulta;
    ScriptedDialogs dialogos;
};

TEST_F(ContarRegistrosQueryTest, CountsFromTheFromLineWithTheQueryParameters)
{
    // The last line is the sorting line and is left out: a wrong one does
    // not matter.
    lista({"SELECT NOMBRE_EMP,", "  DNI_EMP", "FROM EMPRESAS", "WHERE EJERCICIO_EMP = :EJERCICIO",
           "ORDER BY NO_EXISTE"});
    consulta.paramByName("EJERCICIO").setAsString("2024");
    EXPECT_TRUE(ContarRegistrosQuery(consulta));
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_FALSE(consulta.active());
}

TEST_F(ContarRegistrosQueryTest, AFailureIsReportedAndEndsTheOperation)
{
    const QStringList fallos[] = {
        // A filter line of the list is counted too.
        {"SELECT NOMBRE_EMP", "FROM EMPRESAS", "WHERE NO_EXISTE = 1", "ORDER BY NOMBRE_EMP"},
        // The first line is never taken, so there is no FROM to count from.
        {"SELECT NOMBRE_EMP FROM EMPRESAS", "ORDER BY NOMBRE_EMP"},
    };
    for (const QStringList &lineas : fallos) {
        dialogos.clear();
        lista(lineas);
        EXPECT_THROW(ContarRegistrosQuery(consulta), ui::SilentAbort) << lineas.join(' ').toStdString();
        ASSERT_FALSE(dialogos.shown().empty());
        EXPECT_EQ(dialogos.shown().back().kind, "Aviso");
    }
}

} // namespace
