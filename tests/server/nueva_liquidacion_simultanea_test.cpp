// Two programs creating the next Modelo 349 return of a company at the same
// time, on two connections to one server database: never two returns of one
// year and period. A period that the other program stored meanwhile makes
// the second take the next one (or, past the year's last quarter, tells it
// that there is no later period); a period the other program is still storing
// is refused with the program's lock-conflict notice, and nothing is stored.
// A whole new return is made by one program at a time, but a period dialog
// left open holds nothing back; one killed while making it leaves nothing
// stored.
#include "empresa_servidor.h"
#include "support/ProgramaHijo.h"
#include "support/ScriptedDialogs.h"

#include "app/ModuloDatosModelo349.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "modelo349/CargaModelo349.h"
#include "modelo349/ElegirFecha.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The child program of the killed loading: the database.
const char *const VariableHijo = "NUBRA_349_BASE_A_MATAR";

// The statement that stores a draft return of 2016 of that period, keyed by
// the program's generator, as another program would.
QString cabecera(const char *Periodo)
{
    return QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, PERIODO_349, "
                          "FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) VALUES (GEN_ID(GENIDMODELO_349, 1), "
                          "2016, \"B\", \"B23608896\", \"%1\", \"NOW\", \"NOW\", 7)")
        .arg(QLatin1String(Periodo));
}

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

    // "  Nueva Liquidación" whole, as the window runs it; Periodo runs while
    // the period dialog (accepted as it opens) would be on screen.
    bool nuevaLiquidacionCompleta(const std::function<void()> &Periodo = {})
    {
        bool cargada = false;
        ui::guardEvent([&] {
            cargada = CargaModelo349(datos).NuevaLiquidacion(2016, [&](const QString &) {
                if (Periodo)
                    Periodo();
                return ElegirFechaModelo349(datos);
            });
        });
        return cargada;
    }

    QString periodo() const { return datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString(); }
    int id() const { return datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }

    TDatosModelo349 datos;
};

class NuevaLiquidacionSimultaneaTest : public empresa_servidor::Modelo349ServidorTest {
protected:
    NuevaLiquidacionSimultaneaTest() : Modelo349ServidorTest(QStringLiteral("liquidacion349")) {}

    // The periods of 2016's returns as stored, in order.
    QStringList periodos() const
    {
        QStringList result;
        for (const fb::Row &fila : filasServidor(QStringLiteral(
                 "SELECT PERIODO_349 FROM MODELO_349 WHERE EJERCICIO_349 = 2016 ORDER BY PERIODO_349")))
            result << fila.at(0).toString();
        return result;
    }

    // One invoice of the VAT book with one intra-community base line.
    void factura(int Id, const char *Lado, const char *Fecha, const char *Nombre, const char *Nif, double Base,
                 double Iva)
    {
        filasServidor(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA, "
                                        "FECHAFACTURA_LIVA, NOMBRE_LIVA, CODIGOPAIS_LIVA, NUM_IDENT_PAIS_RESI_LIVA) "
                                        "VALUES (%1, \"%2\", 0, \"%3\", \"%4\", \"%5\", \"%6\")")
                             .arg(Id)
                             .arg(QLatin1String(Lado), QLatin1String(Fecha), QLatin1String(Nombre),
                                  QLatin1String(Nif).left(2), QLatin1String(Nif)));
        filasServidor(QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, "
                                        "BASEIMPONIBLE_BIVA, IMPORTEIVA_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, "
                                        "BIEN_O_SERVICIO_BIVA) VALUES (%1, %1, %2, %3, 5, 1, \"B\")")
                             .arg(Id)
                             .arg(Base, 0, 'f', 2)
                             .arg(Iva, 0, 'f', 2));
    }

    // The invoices linked to a return, by id.
    QList<int> enlazadas(int IdModelo) const
    {
        QList<int> ids;
        for (const fb::Row &f : filasServidor(QStringLiteral("SELECT IDLIBROIVA_LIVA FROM LIBROIVA "
                                                             "WHERE ID_MODELO349_LIVA = %1 ORDER BY 1")
                                                  .arg(IdModelo)))
            ids << f.at(0).toInt();
        return ids;
    }

    // The sum of the operator lines of a return.
    double declarado(int IdModelo) const
    {
        return filasServidor(QStringLiteral("SELECT SUM(BASE_IMPONIBLE_349) FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                            "WHERE ID_MODELO_349 = %1")
                                 .arg(IdModelo))
            .at(0)
            .at(0)
            .toDouble();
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
        pendiente.setSql(cabecera("3T"));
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

// Both read the third quarter as the year's last return; the first stores
// the fourth before the second posts it: the second is not told of a record
// in use that no retry would free, but that the year has no later period,
// and it stores nothing.
TEST_F(NuevaLiquidacionSimultaneaTest, TheFourthQuarterStoredMeanwhileLeavesTheOtherNoLaterPeriod)
{
    for (const char *periodo : {"1T", "2T", "3T"})
        filasServidor(cabecera(periodo));
    Programa primero(server(), m_base);
    Programa segundo(server(), m_base);
    bool hecho = false;
    segundo.datos.tModelo349.onBeforePost = [&](ds::DataSet &) {
        if (!std::exchange(hecho, true)) {
            EXPECT_EQ(primero.nuevaLiquidacion(), QStringLiteral("4T"));
        }
    };
    EXPECT_EQ(segundo.nuevaLiquidacion(), QString());
    segundo.datos.tModelo349.onBeforePost = nullptr;
    EXPECT_TRUE(hecho);
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")}) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogos.shown()[0].text,
              QStringLiteral("\n\nLas declaraciones del ejercicio 2016 ya llegan al cuarto trimestre (4T):\n"
                             "no hay ningún período posterior en el que crear una nueva liquidación."));
    EXPECT_EQ(segundo.datos.tModelo349.state(), ds::DataSetState::Browse);
    EXPECT_EQ(periodos(), (QStringList{QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"),
                                       QStringLiteral("4T")}));
}

// The first user's period dialog stays open while the second makes a whole
// new return: the open dialog holds no lock and nothing of the first one's
// return is stored, so the second gets the proposed quarter with no notice
// of a record in use. The first one's "&Aceptar" on that quarter is then
// refused in the dialog, naming it; the next quarter chosen with a key is
// made, and no invoice is declared twice. Escape on the dialog writes
// nothing.
TEST_F(NuevaLiquidacionSimultaneaTest, AnOpenPeriodDialogLetsAnotherUserMakeItsReturn)
{
    factura(1, "S", "2016-02-10", "ALPHA SARL", "FR11111111111", 1000, 210);
    factura(2, "R", "2016-04-15", "GAMMA SRL", "IT33333333333", 5000, 0);
    factura(3, "R", "2016-05-20", "GAMMA SRL", "IT33333333333", 700, 0);
    factura(4, "S", "2016-08-10", "ALPHA SARL", "FR11111111111", 300, 63);
    Programa primero(server(), m_base);
    Programa segundo(server(), m_base);
    ASSERT_TRUE(primero.nuevaLiquidacionCompleta());
    ASSERT_EQ(primero.periodo(), QStringLiteral("1T"));
    const int trimestre1 = primero.id();
    EXPECT_EQ(enlazadas(trimestre1), QList<int>{1});

    dialogos.clear();
    QStringList mientras;           // stored while the first one's dialog is open
    bool segundaHecha = false;
    QStringList vistosSegunda;      // the notices and dialogs of the second
    QString propuesto, tipoPropuesto;
    bool sigueAbierto = false;      // after the refused "&Aceptar"
    QString avisoRechazo;
    dialogos.queueAction([&](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFormElegirFecha *>(QApplication::activeModalWidget());
            if (!d)
                return;
            propuesto = d->EditNumero->text();
            tipoPropuesto = d->EditTipo->text();
            mientras = periodos();
            // The second user presses "  Nueva Liquidación" and accepts its
            // dialog.
            const size_t antes = dialogos.shown().size();
            segundaHecha = segundo.nuevaLiquidacionCompleta();
            for (size_t i = antes; i < dialogos.shown().size(); ++i)
                vistosSegunda << dialogos.shown()[i].kind;
            // The first accepts the quarter proposed to it.
            const size_t antesAceptar = dialogos.shown().size();
            QTest::mouseClick(d->BitBtnAceptar, Qt::LeftButton);
            sigueAbierto = d->isVisible();
            if (dialogos.shown().size() > antesAceptar)
                avisoRechazo = dialogos.shown().back().text;
            // Then steps to the next quarter and accepts it.
            d->RxSpinEditTrimestre->setFocus();
            QTest::keyClick(d->RxSpinEditTrimestre, Qt::Key_Up);
            QTest::mouseClick(d->BitBtnAceptar, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        return request.run();
    });
    bool cargada = false;
    ui::guardEvent([&] {
        cargada = CargaModelo349(primero.datos).NuevaLiquidacion(
            2016, [&](const QString &) { return ElegirFechaModelo349(primero.datos); });
    });

    EXPECT_EQ(propuesto, QStringLiteral("2"));
    EXPECT_EQ(tipoPropuesto, QStringLiteral(" T"));
    EXPECT_EQ(mientras, QStringList{QStringLiteral("1T")});
    EXPECT_TRUE(segundaHecha);
    EXPECT_EQ(vistosSegunda, (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}))
        << vistosSegunda.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(segundo.periodo(), QStringLiteral("2T"));
    EXPECT_EQ(enlazadas(segundo.id()), (QList<int>{2, 3}));
    EXPECT_DOUBLE_EQ(declarado(segundo.id()), 5700);

    EXPECT_TRUE(sigueAbierto);
    EXPECT_EQ(avisoRechazo, QStringLiteral("\n\nEl ejercicio 2016 ya tiene una declaraci\u00F3n del per\u00EDodo 2T:\n"
                                           "elija otro per\u00EDodo para la nueva liquidaci\u00F3n."));
    ASSERT_TRUE(cargada) << dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(dialogos.kinds().contains(QStringLiteral("AvisoError")))
        << dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(primero.periodo(), QStringLiteral("3T"));
    EXPECT_EQ(enlazadas(primero.id()), QList<int>{4});
    EXPECT_DOUBLE_EQ(declarado(primero.id()), 300);
    EXPECT_EQ(enlazadas(trimestre1), QList<int>{1});
    EXPECT_EQ(periodos(), (QStringList{QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T")}));

    // Escape on the next dialog: nothing stored, nothing told, the return
    // shown before still current.
    dialogos.clear();
    const int tercero = primero.id();
    dialogos.queueAction([&](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [] {
            if (QWidget *d = QApplication::activeModalWidget())
                QTest::keyClick(d, Qt::Key_Escape);
        });
        return request.run();
    });
    EXPECT_FALSE(primero.nuevaLiquidacionCompleta());
    EXPECT_EQ(dialogos.kinds(), QStringList{QStringLiteral("TFormElegirFecha")});
    EXPECT_EQ(periodos(), (QStringList{QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T")}));
    EXPECT_EQ(primero.id(), tercero);
    EXPECT_EQ(primero.datos.tModelo349.state(), ds::DataSetState::Browse);
}

// Another user stores the period this one is choosing while its dialog is
// up (the dialog answered without its own check, as a race past it would
// be): told at the storing of the header with the dialog's own words, and
// nothing of this return is stored.
TEST_F(NuevaLiquidacionSimultaneaTest, APeriodStoredAfterTheDialogIsToldAndStoresNothing)
{
    Programa primero(server(), m_base);
    bool hecho = false;
    EXPECT_FALSE(primero.nuevaLiquidacionCompleta([&] {
        hecho = true;
        filasServidor(cabecera("1T"));
    }));
    EXPECT_TRUE(hecho);
    ASSERT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}))
        << dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogos.shown().back().text,
              QStringLiteral("\n\nEl ejercicio 2016 ya tiene una declaraci\u00F3n del per\u00EDodo 1T:\n"
                             "elija otro per\u00EDodo para la nueva liquidaci\u00F3n."));
    EXPECT_EQ(periodos(), QStringList{QStringLiteral("1T")});
    EXPECT_EQ(primero.datos.tModelo349.state(), ds::DataSetState::Browse);
}

// The program that the next test kills: its "  Nueva Liquidación" dies in
// the middle of the loading, two lines posted and nothing committed. Only
// run by that test (it names the database).
TEST(NuevaLiquidacionInterrumpida, ProgramaQueMuere)
{
    const QString base = qEnvironmentVariable(VariableHijo);
    const std::optional<FirebirdServer> servidor = FirebirdServer::fromEnvironment();
    if (base.isEmpty() || !servidor)
        GTEST_SKIP() << "run by KilledWhileLoadingLeavesNothingAndTheNextReturnIsClean";
    ScriptedDialogs dialogos;
    Decimales = 2;
    ParIdUsuario = 7;
    Programa programa(*servidor, base);
    int lineas = 0;
    programa.datos.tOpeIntracomunitarias349.onAfterPost = [&](ds::DataSet &) {
        if (++lineas == 2)
            ::raise(SIGKILL);
    };
    programa.nuevaLiquidacionCompleta();
    ADD_FAILURE() << "the loading ended";
}

// Killed during the loading of a new return, before its commit: nothing of
// it is stored (no header, lines or links), and the next "  Nueva
// Liquidación" makes the same period whole.
TEST_F(NuevaLiquidacionSimultaneaTest, KilledWhileLoadingLeavesNothingAndTheNextReturnIsClean)
{
    factura(1, "S", "2016-02-10", "ALPHA SARL", "FR11111111111", 1000, 210);
    factura(2, "R", "2016-03-15", "GAMMA SRL", "IT33333333333", 5000, 0);
    factura(3, "S", "2016-03-20", "BETA GMBH", "DE222222222", 300, 63);

    const FinHijo hijo = EjecutarHijo(VariableHijo, {m_base},
                                      QStringLiteral("NuevaLiquidacionInterrumpida.ProgramaQueMuere"));
    ASSERT_TRUE(hijo.roto) << hijo.salida;

    EXPECT_TRUE(periodos().isEmpty());
    EXPECT_TRUE(filasServidor(QStringLiteral("SELECT 1 FROM OPE_INTRACOMUNITARIAS_MOD_349")).empty());
    EXPECT_TRUE(filasServidor(QStringLiteral("SELECT 1 FROM LIBROIVA WHERE ID_MODELO349_LIVA IS NOT NULL")).empty());

    Programa programa(server(), m_base);
    ASSERT_TRUE(programa.nuevaLiquidacionCompleta());
    EXPECT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}));
    EXPECT_EQ(periodos(), QStringList{QStringLiteral("1T")});
    EXPECT_EQ(enlazadas(programa.id()), (QList<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(declarado(programa.id()), 6300);
    EXPECT_EQ(programa.datos.tModelo349.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger(), 3);
}

} // namespace
