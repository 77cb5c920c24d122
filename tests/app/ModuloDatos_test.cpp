// The shared data module over a fixture company: the company record, the
// saved filters each user sees, the template openers, the record writer.
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "app/Varios.h"
#include "platform/dataset/Field.h"
#include "platform/ui/SilentAbort.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Fixture over a temporary company database with five VAT book entries and no cash movements. The
// data module is tied to the session, and a scripted dialog stub records every dialog shown.
class ModuloDatosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company.open(sesion.BaseDatos);
        datos.setSesion(sesion);
    }
    // UsuarioActivo is a global, so resetting it to 0 keeps a user chosen by verComo from leaking
    // into later tests.
    void TearDown() override { UsuarioActivo = 0; }

    // Sets both the global user and the module's own active user, because the visibility checks
    // below depend on the current user.
    void verComo(int usuario)
    {
        UsuarioActivo = usuario;
        datos.setUsuarioActivo(usuario);
    }

    // Closing and reopening makes the dataset run its query again under the current user. The
    // names come back in dataset order.
    QStringList filtrosVisibles(ds::DataSet &dataSet)
    {
        dataSet.close();
        dataSet.open();
        QStringList nombres;
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            nombres << dataSet.fieldByName(QStringLiteral("NOMBREFILTRO")).asString();
        return nombres;
    }

    TempDatabase company{fixtures::DemoCompanyOptions{.vatBookEntries = 5, .cashMovements = 0}};
    TDatosSesion sesion;
    TDatos datos;
    ScriptedDialogs dialogs;
};

TEST_F(ModuloDatosTest, TheCompanyRecordHasItsDeclaredFields)
{
    // Runs as the admin user and changes the company row before AbrirEmpresa opens it.
    company.run(QStringLiteral("UPDATE EMPRESAS SET NUMDECIMALES_EMP = 0"), TempDatabase::adminName());
    EXPECT_EQ(datos.AbrirEmpresa(), 0);
    // The record is expected to hold 98 fields, starting with NOMBRE_EMP.
    EXPECT_EQ(datos.tEmpresas.fieldCount(), 98);
    EXPECT_EQ(datos.tEmpresas.field(0).fieldName(), QStringLiteral("NOMBRE_EMP"));
    EXPECT_FALSE(datos.tEmpresas.fieldByName(QStringLiteral("NOMBREFISCAL_EMP")).asString().isEmpty());
    EXPECT_NE(datos.tEmpresas.GetqvCampo(&datos.tEmpresas.fieldByName(QStringLiteral("DNI_EMP"))), nullptr);
}

TEST_F(ModuloDatosTest, APrivateFilterIsSeenByItsOwnerOnlyAndAPublicOneByEveryone)
{
    verComo(3);
    datos.tFiltrosBusquedas.open();
    const auto guardar = [&](const QString &nombre, int privado) {
        datos.tFiltrosBusquedas.append();
        datos.tFiltrosBusquedas.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(nombre);
        datos.tFiltrosBusquedas.fieldByName(QStringLiteral("NOMBREQUERY")).setAsString(QStringLiteral("qModelo349"));
        datos.tFiltrosBusquedas.fieldByName(QStringLiteral("PRIVADO")).setAsInteger(privado);
        datos.tFiltrosBusquedas.post();
    };
    guardar(QStringLiteral("PRIVADO DE 3"), 1);
    guardar(QStringLiteral("PUBLICO"), 0);
    // Each save asked to commit, and was stamped with the user.
    EXPECT_EQ(dialogs.kinds().count(QStringLiteral("ConfirmarProceso")), 2);
    // After the second post the current record is "PUBLICO". It carries the saving user, 3, and a
    // table name taken from the query name: "qModelo349" gives "Modelo349".
    EXPECT_EQ(datos.tFiltrosBusquedas.fieldByName(QStringLiteral("USUARIOALTA")).asInteger(), 3);
    EXPECT_EQ(datos.tFiltrosBusquedas.fieldByName(QStringLiteral("NombreTablaActuacion")).asString(),
              QStringLiteral("Modelo349"));

    EXPECT_EQ(filtrosVisibles(datos.qFiltrosBusquedas),
              (QStringList{QStringLiteral("PRIVADO DE 3"), QStringLiteral("PUBLICO")}));
    // User 2 sees only the public filter, both through the query and through the table.
    verComo(2);
    EXPECT_EQ(filtrosVisibles(datos.qFiltrosBusquedas), QStringList{QStringLiteral("PUBLICO")});
    EXPECT_EQ(filtrosVisibles(datos.tFiltrosBusquedas), QStringList{QStringLiteral("PUBLICO")});
}

TEST_F(ModuloDatosTest, TemplateOpenersReportDatabaseErrorsAndEndTheOperation)
{
    datos.AbrirDsFormularios();
    datos.AbrirDsListadosQuery();
    EXPECT_TRUE(datos.tFormularios.active());
    EXPECT_TRUE(datos.qListados.active());
    EXPECT_TRUE(dialogs.shown().empty());

    // With the connection closed, AbrirDsListados shows an error dialog and then throws
    // SilentAbort.
    sesion.BaseDatos.close();
    EXPECT_THROW(datos.AbrirDsListados(), ui::SilentAbort);
    EXPECT_FALSE(dialogs.shown().empty());
}

TEST_F(ModuloDatosTest, FiltrarCamposBuildsTheRecordUnderConstruction)
{
    datos.Registro = QStringLiteral("1349");
    datos.FiltrarCampos(QStringLiteral("-123,45"), 10, 3);
    datos.FiltrarCampos(QStringLiteral("abc"), 5, 2);
    datos.FiltrarCampos(QStringLiteral("7"), 3, 1);
    // Worked trace: "-123,45" at width 10, kind 3, gives "N000012345", with the sign as N and the
    // digits zero-padded. "abc" at width 5, kind 2, gives "ABC  ", upper-cased and space-padded on
    // the right. "7" at width 3, kind 1, gives "007".
    EXPECT_EQ(datos.Registro, QStringLiteral("1349N000012345ABC  007"));
}

} // namespace
