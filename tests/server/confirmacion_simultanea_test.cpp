// Two programs confirming the first Modelo 390 return of a company at the
// same time, on two connections to one server database: one return is
// stored, the other program is told with the program's lock-conflict notice
// and keeps what its user typed.
#include "empresa_servidor.h"
#include "support/ScriptedDialogs.h"

#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "modelo390/ConfirmacionModelo390.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One program's session, company record, page datasets and window.
struct Programa : empresa_servidor::Sesion {
    Programa(const FirebirdServer &servidor, const QString &base) : Sesion(servidor, base)
    {
        datos.setSesionModelo390(sesion, &empresa);
        ventana = std::make_unique<TFormModelo390>(datos);
        ventana->show();
        ventana->qvBotonNuevaLiquidacionClick();
    }

    TDatosModelo390 datos;
    std::unique_ptr<TFormModelo390> ventana;
};

class ConfirmacionSimultaneaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    ConfirmacionSimultaneaTest()
        : EmpresaServidorTest(QStringLiteral("confirmacion"),
                              QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NOMBREFISCAL_EMP, DNI_EMP, "
                                             "NUMDECIMALES_EMP, TIPOEMPRESA_EMP, REGIMENCRITERIOCAJASN_EMP) "
                                             "VALUES (\"PRUEBAS\", \"PRUEBAS SL\", \"B23608896\", 2, \"J\", 0)"))
    {
    }

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_ajustes.path());
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
        places::setAeatFolder(m_aeat.path());
        Decimales = 2;
        Ejercicio_0 = QStringLiteral("2016");
        UsuarioActivo = 7;
    }

    void TearDown() override
    {
        places::setAeatFolder(QString());
        EmpresaServidorTest::TearDown();
    }

    int filas(const QString &tabla)
    {
        return filasServidor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).at(0).at(0).toInt();
    }

    QTemporaryDir m_ajustes;
    QTemporaryDir m_aeat;
    ScriptedDialogs dialogos;
};

TEST_F(ConfirmacionSimultaneaTest, OneReturnIsStoredAndTheOtherProgramIsToldAndKeepsItsValues)
{
    Programa primero(server(), m_base);
    Programa segundo(server(), m_base);
    segundo.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).setAsFloat(77.0);
    ASSERT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();

    // The second confirms while the first has written its pages and not yet
    // committed them.
    bool confirmoElSegundo = false;
    const std::optional<QString> ruta = ConfirmarPaginasModelo390(
        primero.datos, [&](const DatosFicheroModelo390 &) {
            ui::guardEvent([&] { segundo.ventana->qvBotonConfirmarDeclaracionClick(); });
            confirmoElSegundo = true;
            return FicheroAgencia(m_aeat.filePath(QStringLiteral("OPE.B23608896.390.2016")), QStringLiteral("x"));
        });
    ASSERT_TRUE(confirmoElSegundo);
    EXPECT_TRUE(ruta.has_value());

    ASSERT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("AvisoError"), QStringLiteral("Aviso")}));
    EXPECT_TRUE(dialogos.shown()[0].details.startsWith(QStringLiteral("Coincidencia en el uso del registro.\rOtro "
                                                                      "usuario lo tiene en uso.\rInténtelo de nuevo.")))
        << dialogos.shown()[0].details.toStdString();
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(filas(QStringLiteral("MODELO390_P%1").arg(p)), 1) << p;
    // The second program still holds its new return, as typed.
    EXPECT_EQ(segundo.datos.tModelo390_P2.state(), ds::DataSetState::Insert);
    EXPECT_EQ(segundo.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).asFloat(), 77.0);

    // Once the first is stored the second goes through, and replaces it.
    dialogos.clear();
    ui::guardEvent([&] { segundo.ventana->qvBotonConfirmarDeclaracionClick(); });
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("Proceso de Exportación finalizado")))
        << dialogos.shown()[0].text.toStdString();
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(filas(QStringLiteral("MODELO390_P%1").arg(p)), 1) << p;
}

} // namespace
