// Two programs on one Modelo 349 return through the server, both showing
// the same operator line: the one that stores its change second, over a
// copy read before the other's, is asked what to do with it; dropped,
// nothing of it is stored and the first one's change stays. A change the other still holds uncommitted is the
// record in use of the engine, told once.
#include "empresa_servidor.h"
#include "support/ScriptedDialogs.h"

#include "app/ModuloDatosModelo349.h"
#include "app/Principal.h"
#include "modelo349/ConflictosModelo349.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

namespace {

struct Programa : empresa_servidor::Sesion {
    Programa(const FirebirdServer &servidor, const QString &base) : Sesion(servidor, base)
    {
        datos.setSesionModelo349(sesion, &empresa);
        datos.tModelo349.open();
        EXPECT_TRUE(datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), 1));
        datos.AbrirLineasModelo349();
    }

    // A change of the line typed and left, as the grid posts it.
    void cambiar(const char *campo, const QVariant &valor)
    {
        ui::guardEvent([&] {
            TqvIBDataSet &t = datos.tOpeIntracomunitarias349;
            t.edit();
            t.fieldByName(QLatin1String(campo)).setValue(valor);
            t.post();
        });
    }

    TDatosModelo349 datos;
};

class LineaModelo349Simultanea : public empresa_servidor::Modelo349ServidorTest {
protected:
    LineaModelo349Simultanea() : Modelo349ServidorTest(QStringLiteral("linea349")) {}

    void SetUp() override
    {
        Modelo349ServidorTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            guardarDeclaracionModelo349Con2Lineas();
    }

    QVariant linea(const char *campo) const
    {
        return filasServidor(QStringLiteral("SELECT %1 FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                            "WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1")
                                 .arg(QLatin1String(campo)))
            .at(0)
            .at(0);
    }

    QString detalles() const
    {
        QStringList textos;
        for (const ui::DialogRequest &r : dialogos.shown())
            textos << r.details;
        return textos.join(QLatin1Char('|'));
    }

    ScriptedDialogs dialogos;
};

TEST_F(LineaModelo349Simultanea, TheStaleSecondChangeWritesNothingAndTheFirstStays)
{
    Programa a(server(), m_base);
    Programa b(server(), m_base);

    a.cambiar("BASE_IMPONIBLE_349", 11111.0);
    EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 11111.0);
    EXPECT_TRUE(dialogos.shown().empty()) << detalles().toStdString();

    // Asked what to do with its change, the second drops it: the line as
    // stored shows, and nothing more is said.
    dialogos.queueAnswer(TqvIBDataSet::Descartar);
    b.cambiar("NOMBRE_RAZONSOC_OPE_INTRA_349", QStringLiteral("ALPHA FRANCE"));
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("RegistroCambiado")});
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith(
        QStringLiteral("Otro usuario ha cambiado este registro después de que esta ventana lo leyera.")))
        << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 11111.0);
    EXPECT_EQ(linea("NOMBRE_RAZONSOC_OPE_INTRA_349").toString(), QStringLiteral("ALPHA SARL"));
    EXPECT_EQ(b.datos.tOpeIntracomunitarias349.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat(), 11111.0);

    // The other holds a change it has not committed yet: the engine's
    // record in use, one notice, nothing written.
    dialogos.clear();
    fb::Statement pendiente(&a.sesion.BaseDatos, &a.sesion.IBTransaccion);
    pendiente.setSql(QStringLiteral("UPDATE OPE_INTRACOMUNITARIAS_MOD_349 SET CLAVE_OPERACION_349 = \"E\" "
                                    "WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1"));
    pendiente.execute();
    b.cambiar("NOMBRE_RAZONSOC_OPE_INTRA_349", QStringLiteral("ALPHA FRANCE"));
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    EXPECT_TRUE(dialogos.shown()[0].details.contains(QStringLiteral("Error InterBase: ("))) << detalles().toStdString();
    a.sesion.IBTransaccion.commit();
    EXPECT_EQ(linea("NOMBRE_RAZONSOC_OPE_INTRA_349").toString(), QStringLiteral("ALPHA SARL"));
}

// While one program asks its user what to do with a line another user
// changed, nothing of that return is held: the other program stores its
// lines and its header at once, without a word. The answer is then asked
// again over the return as stored by then, and stored.
TEST_F(LineaModelo349Simultanea, WhileOneProgramAsksTheOtherStoresIntoTheReturnAtOnce)
{
    Programa a(server(), m_base);
    Programa b(server(), m_base);
    a.cambiar("BASE_IMPONIBLE_349", 11111.0);
    ASSERT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 11111.0);

    QStringList dichosAlOtro;
    bool preguntado = false;
    dialogos.queueAction([&](const ui::DialogRequest &r) {
        preguntado = r.kind == QStringLiteral("RegistroCambiado");
        const size_t antes = dialogos.shown().size();
        QElapsedTimer reloj;
        reloj.start();
        a.cambiar("BASE_IMPONIBLE_349", 22222.0);
        ui::guardEvent([&] {
            TqvIBDataSet &t = a.datos.tModelo349;
            t.edit();
            t.fieldByName(QStringLiteral("TELEFONO_CONTACTO_349")).setAsString(QStringLiteral("609000002"));
            t.post();
        });
        // At once: no engine wait, no "another user is storing" refusal.
        EXPECT_LT(reloj.elapsed(), 5000);
        for (size_t i = antes; i < dialogos.shown().size(); ++i)
            dichosAlOtro << dialogos.shown()[i].text + dialogos.shown()[i].details;
        EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 22222.0);
        return int(TqvIBDataSet::GuardarEncima);
    });
    b.cambiar("NOMBRE_RAZONSOC_OPE_INTRA_349", QStringLiteral("ALPHA FRANCE"));
    EXPECT_TRUE(preguntado);
    EXPECT_TRUE(dichosAlOtro.isEmpty()) << dichosAlOtro.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linea("NOMBRE_RAZONSOC_OPE_INTRA_349").toString(), QStringLiteral("ALPHA FRANCE"));
    EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 22222.0);
    EXPECT_EQ(filasServidor(QStringLiteral("SELECT TELEFONO_CONTACTO_349 FROM MODELO_349 WHERE IDMODELO_349 = 1"))
                  .at(0)
                  .at(0)
                  .toString(),
              QStringLiteral("609000002"));
}

// The second program first stores the header over the first's change
// ("Guardar lo mío encima"); then both change the same line, each its own
// field. The line's question names nothing as changed by both, and storing
// over writes the second's name alone: the first's base and the header's
// total as its lines stay.
TEST_F(LineaModelo349Simultanea, AfterTheHeaderWasStoredOverALineKeepsTheOthersBase)
{
    Programa a(server(), m_base);
    Programa b(server(), m_base);
    const auto cabecera = [](Programa &p, const char *nombre) {
        ui::guardEvent([&] {
            TqvIBDataSet &t = p.datos.tModelo349;
            t.edit();
            t.fieldByName(QStringLiteral("NOMBRE_RAZONSOCIAL_349")).setAsString(QLatin1String(nombre));
            t.post();
        });
    };
    ui::guardEvent([&] {
        b.datos.tModelo349.edit();
        b.datos.tModelo349.fieldByName(QStringLiteral("NOMBRE_RAZONSOCIAL_349")).setAsString(QStringLiteral("HDR B"));
    });
    cabecera(a, "HDR A");
    dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    ui::guardEvent([&] { b.datos.tModelo349.post(); });
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("RegistroCambiado")});
    ASSERT_EQ(filasServidor(QStringLiteral("SELECT NOMBRE_RAZONSOCIAL_349 FROM MODELO_349 WHERE IDMODELO_349 = 1"))
                  .at(0)
                  .at(0)
                  .toString(),
              QStringLiteral("HDR B"));
    dialogos.clear();

    ui::guardEvent([&] {
        TqvIBDataSet &t = b.datos.tOpeIntracomunitarias349;
        t.edit();
        t.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).setAsString(QStringLiteral("LINEA B"));
    });
    a.cambiar("BASE_IMPONIBLE_349", 1000.0);
    ASSERT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 1000.0);
    dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    ui::guardEvent([&] { b.datos.tOpeIntracomunitarias349.post(); });
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("RegistroCambiado")});
    EXPECT_FALSE(dialogos.shown()[0].text.contains(QStringLiteral("Los dos han cambiado")))
        << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(linea("NOMBRE_RAZONSOC_OPE_INTRA_349").toString(), QStringLiteral("LINEA B"));
    EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 1000.0);
    EXPECT_EQ(filasServidor(QStringLiteral("SELECT IMPORTE_OPER_INTRA_349 - (SELECT SUM(BASE_IMPONIBLE_349) FROM "
                                           "OPE_INTRACOMUNITARIAS_MOD_349 WHERE ID_MODELO_349 = 1) FROM MODELO_349 "
                                           "WHERE IDMODELO_349 = 1"))
                  .at(0)
                  .at(0)
                  .toDouble(),
              0.0);
}

// A program confirms the return while another shows it as a draft: a line
// change of the other while the confirmation is not yet committed is the
// record in use, and once it is, the confirmed return; neither stores
// anything, nor does a delete.
TEST_F(LineaModelo349Simultanea, ALineOfAReturnBeingConfirmedOrConfirmedElsewhereIsNotStored)
{
    Programa a(server(), m_base);
    Programa b(server(), m_base);
    const QString confirmada =
        QStringLiteral("La declaración está confirmada: desconfírmela antes de modificarla o de borrar sus líneas.");

    fb::Statement confirmacion(&a.sesion.BaseDatos, &a.sesion.IBTransaccion);
    confirmacion.setSql(QStringLiteral("UPDATE MODELO_349 SET ESTADO_349 = \"C\" WHERE IDMODELO_349 = 1"));
    confirmacion.execute();
    b.cambiar("BASE_IMPONIBLE_349", 1111.0);
    ASSERT_EQ(dialogos.shown().size(), 1u) << detalles().toStdString();
    EXPECT_FALSE((dialogos.shown()[0].text + detalles()).contains(confirmada)) << detalles().toStdString();
    EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 30750.0);

    a.sesion.IBTransaccion.commit();
    dialogos.clear();
    b.cambiar("BASE_IMPONIBLE_349", 1111.0);
    ASSERT_EQ(dialogos.shown().size(), 1u) << detalles().toStdString();
    EXPECT_TRUE((dialogos.shown()[0].text + detalles()).contains(confirmada)) << detalles().toStdString();
    EXPECT_EQ(linea("BASE_IMPONIBLE_349").toDouble(), 30750.0);

    dialogos.clear();
    ui::guardEvent([&] { b.datos.tOpeIntracomunitarias349.remove(); });
    ASSERT_EQ(dialogos.shown().size(), 1u) << detalles().toStdString();
    EXPECT_TRUE((dialogos.shown()[0].text + detalles()).contains(confirmada)) << detalles().toStdString();
    EXPECT_EQ(filasServidor(QStringLiteral("SELECT COUNT(*) FROM OPE_INTRACOMUNITARIAS_MOD_349")).at(0).at(0).toInt(), 1);
}

// A line added to the return that another user deleted meanwhile: the
// engine's foreign-key refusal is told once, in the program's words; the
// line is dropped, nothing is stored, and the returns are read again.
TEST_F(LineaModelo349Simultanea, ALineAddedToAReturnAnotherUserDeletedIsToldOnceInSpanish)
{
    Programa a(server(), m_base);
    Programa b(server(), m_base);
    QObject ventana;
    int lecturas = 0;
    InstalarAvisosConflicto349(a.datos, ventana, [&] { ++lecturas; });

    ui::guardEvent([&] { b.datos.tModelo349.remove(); });
    ASSERT_TRUE(dialogos.shown().empty()) << detalles().toStdString();
    ASSERT_TRUE(filasServidor(QStringLiteral("SELECT 1 FROM MODELO_349 WHERE IDMODELO_349 = 1")).empty());

    ui::guardEvent([&] {
        TqvIBDataSet &t = a.datos.tOpeIntracomunitarias349;
        t.append();
        t.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).setAsString(QStringLiteral("NUEVA SA"));
        t.post();
    });
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(dialogos.shown()[0].text, TextoDeclaracionBorrada349());
    EXPECT_EQ(a.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Browse);
    EXPECT_EQ(lecturas, 1);
    EXPECT_TRUE(filasServidor(QStringLiteral("SELECT 1 FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                             "WHERE NOMBRE_RAZONSOC_OPE_INTRA_349 = 'NUEVA SA'"))
                    .empty());
    QuitarAvisosConflicto349(a.datos);
}

} // namespace
