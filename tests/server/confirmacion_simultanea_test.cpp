// Two programs on one server database, on two connections. Confirming the
// first Modelo 390 return of a company at the same time: one return is
// stored, the other program is told with the program's lock-conflict notice
// (one notice) and keeps what its user typed. Confirming over a return the
// other program stored since this one read it: refused with the same
// notice, the other's return stands; confirming again replaces it whole. A
// program killed in the middle of its confirmation, before the commit:
// nothing of it is stored, and the next opening says so. The 2012 window
// holds the return alike while it writes its files.
#include "programa_modelo390.h"
#include "modelo390/teclear_casilla.h"
#include "support/ProgramaHijo.h"
#include "support/RecordedUrls.h"
#include "support/ScriptedDialogs.h"

#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "modelo390/ConfirmacionModelo390.h"
#include "modelo390/Modelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/FicheroModelo390.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "components/qvBoton.h"
#include "platform/ui/EventGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <tuple>

namespace {

// The child program of the killed confirmation: the database, the agency
// folder and the settings folder, separated by "|".
const char *const VariableHijo = "NUBRA_CONFIRMACION_INTERRUMPIDA";

using empresa_servidor::Leer;

const QString Coincidencia = QStringLiteral("Coincidencia en el uso del registro.\rOtro usuario lo tiene en uso.\r"
                                            "Inténtelo de nuevo.    -No es un error-\r"
                                            "---------------------------------------\r");

// One program's session, company record, page datasets and window.
struct Programa : empresa_servidor::Sesion {
    // Nueva: the user presses "  Nueva Liquidación" at once.
    Programa(const FirebirdServer &servidor, const QString &base, bool nueva = true) : Sesion(servidor, base)
    {
        datos.setSesionModelo390(sesion, &empresa);
        ventana = std::make_unique<TFormModelo390>(datos);
        ventana->show();
        if (nueva)
            ventana->qvBotonNuevaLiquidacionClick();
    }

    void confirmar() { ui::guardEvent([&] { ventana->qvBotonConfirmarDeclaracionClick(); }); }
    ds::Field &campo(int pagina, const QString &columna) { return datos.PaginaModelo390(pagina).fieldByName(columna); }
    // The user types into a box of this program's window.
    void teclear(const QString &columna, const QString &texto)
    {
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        TeclearCasilla(*ventana, columna, texto);
    }
    // Every field of the pages as the window holds it, by name.
    QMap<QString, QString> paginas()
    {
        QMap<QString, QString> textos;
        for (int p : {1, 2, 3, 4, 6, 7})
            for (ds::Field *f : datos.PaginaModelo390(p).fields())
                textos.insert(f->fieldName(), f->isNull() ? QStringLiteral("(nulo)") : f->asString());
        return textos;
    }
    // The pages' rows as the window holds them, for the file's writer.
    DatosFicheroModelo390 filas()
    {
        DatosFicheroModelo390 d;
        for (int p : {1, 2, 3, 4, 6, 7}) {
            QVariantMap fila;
            for (ds::Field *f : datos.PaginaModelo390(p).fields())
                fila.insert(f->fieldName(), f->value());
            d.setPagina(p, fila);
        }
        d.setEntidad(true);
        return d;
    }

    TDatosModelo390 datos;
    std::unique_ptr<TFormModelo390> ventana;
};

class ConfirmacionSimultaneaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    ConfirmacionSimultaneaTest()
        : EmpresaServidorTest(QStringLiteral("confirmacion"), empresa_servidor::InsertEmpresaPruebas)
    {
    }

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        empresa_servidor::ProgramaModelo390(m_ajustes.path(), m_aeat.path(), QStringLiteral("2016"));
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
    }

    void TearDown() override
    {
        places::setAeatFolder(QString());
        EmpresaServidorTest::TearDown();
    }

    // The first row of a query, on a connection of the test's own.
    fb::Row valores(const QString &sql) { return filasServidor(sql).at(0); }

    int filas(const QString &tabla) { return valores(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).at(0).toInt(); }

    QTemporaryDir m_ajustes;
    QTemporaryDir m_aeat;
    ScriptedDialogs dialogos;
};

TEST_F(ConfirmacionSimultaneaTest, OneReturnIsStoredAndTheOtherProgramIsToldAndKeepsItsValues)
{
    Programa primero(server(), m_base);
    Programa segundo(server(), m_base);
    // Typed, so that the totals that add it follow.
    segundo.teclear(QStringLiteral("P2_01_390"), QStringLiteral("77"));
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

    // One notice, the engine's text its last line.
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    EXPECT_TRUE(dialogos.shown()[0].details.startsWith(Coincidencia)) << dialogos.shown()[0].details.toStdString();
    EXPECT_TRUE(dialogos.shown()[0].details.contains(QStringLiteral("\rError InterBase: (")));
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(filas(QStringLiteral("MODELO390_P%1").arg(p)), 1) << p;
    // The second program still holds its new return, as typed.
    EXPECT_EQ(segundo.datos.tModelo390_P2.state(), ds::DataSetState::Insert);
    EXPECT_EQ(segundo.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).asFloat(), 77.0);

    // Once the first is stored, the second is told that the return it read
    // has been replaced; confirming again, it replaces the first one.
    dialogos.clear();
    segundo.confirmar();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    EXPECT_TRUE(dialogos.shown()[0].details.contains(QStringLiteral("Otro usuario ha guardado esta declaración")));
    dialogos.clear();
    segundo.confirmar();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("Proceso de Exportación finalizado")))
        << dialogos.shown()[0].text.toStdString();
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(filas(QStringLiteral("MODELO390_P%1").arg(p)), 1) << p;
}

// A opens the stored return and types box 11; B makes a new return, types
// box 13 and confirms; A confirms: A is refused with the notice and keeps
// what it typed, B's return and file stand. Confirming again, A replaces
// B's return knowingly and whole, the file too.
TEST_F(ConfirmacionSimultaneaTest, AConfirmationOverAReturnAnotherUserStoredSinceIsRefused)
{
    {
        Programa inicial(server(), m_base);
        inicial.confirmar();
        ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }
    dialogos.clear();
    const QString p2 = QStringLiteral("SELECT P2_11_390, P2_13_390 FROM MODELO390_P2");

    Programa a(server(), m_base, false);
    a.teclear(QStringLiteral("P2_11_390"), QStringLiteral("111"));

    // B's return differs from A's on other pages too.
    Programa b(server(), m_base);
    b.teclear(QStringLiteral("P2_13_390"), QStringLiteral("777"));
    b.teclear(QStringLiteral("P3_190_390"), QStringLiteral("2500"));
    b.teclear(QStringLiteral("P7_230_390"), QStringLiteral("40"));
    b.confirmar();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QString fichero = m_aeat.filePath(QStringLiteral("OPE.B23608896.390.2016"));
    QFile deB(fichero);
    ASSERT_TRUE(deB.open(QIODevice::ReadOnly));
    const QByteArray escritoPorB = deB.readAll();
    deB.close();
    const fb::Row guardadaPorB = valores(p2);
    EXPECT_EQ(guardadaPorB.value(1).toDouble(), 777.0);

    dialogos.clear();
    a.confirmar();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    const QString detalle = dialogos.shown()[0].details;
    // The notice says what happened, not that the return is in use.
    EXPECT_TRUE(detalle.startsWith(QStringLiteral("Otro usuario ha guardado esta declaración después "
                                                  "de que esta ventana la leyera: no se ha guardado "
                                                  "nada")))
        << detalle.toStdString();
    EXPECT_EQ(valores(p2), guardadaPorB);
    QFile despues(fichero);
    ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
    EXPECT_EQ(despues.readAll(), escritoPorB);
    EXPECT_EQ(QDir(m_aeat.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(fichero).fileName()});
    // What A typed stays on screen.
    EXPECT_EQ(a.datos.tModelo390_P2.state(), ds::DataSetState::Edit);
    EXPECT_EQ(a.campo(2, QStringLiteral("P2_11_390")).asFloat(), 111.0);

    // Confirming again, A's return replaces B's whole: every page of the
    // stored return and the file are what A's window shows, none of B's.
    const QMap<QString, QString> enA = a.paginas();
    const QString esperado = ContenidoFicheroModelo390(DisenoModelo390Actual(), a.filas(), QStringLiteral("A1234567B"));
    {
        Programa lector(server(), m_base, false);
        const QMap<QString, QString> guardadas = lector.paginas();
        for (const char *columna : {"P2_13_390", "P3_190_390", "P7_230_390"})
            EXPECT_NE(guardadas.value(QString::fromLatin1(columna)).toStdString(),
                      enA.value(QString::fromLatin1(columna)).toStdString())
                << columna;
    }
    dialogos.clear();
    a.confirmar();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(valores(p2).value(0).toDouble(), 111.0);
    Programa lector(server(), m_base, false);
    const QMap<QString, QString> guardadas = lector.paginas();
    ASSERT_EQ(guardadas.keys(), enA.keys());
    for (auto it = enA.begin(); it != enA.end(); ++it)
        EXPECT_EQ(guardadas.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    QFile deA(fichero);
    ASSERT_TRUE(deA.open(QIODevice::ReadOnly));
    EXPECT_EQ(deA.readAll().toStdString(), esperado.toStdString());
}

// On a stored return, the user of another program types box 11 = 555 and
// clicks "Confirmar"; that program is killed once the filing file is
// written, before the commit. The database keeps the old return and the
// old file stays; the temporary file left is no stored return's, so the
// next opening says that nothing of that confirmation was stored, and
// removes it.
TEST_F(ConfirmacionSimultaneaTest, AProgramKilledBeforeTheCommitStoresNothingAndTheNextOpeningSaysSo)
{
    {
        Programa inicial(server(), m_base);
        inicial.confirmar();
        ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }
    const QString fichero = m_aeat.filePath(QStringLiteral("OPE.B23608896.390.2016"));
    const QByteArray antes = Leer(fichero);
    ASSERT_EQ(antes.size(), 6061);

    const FinHijo hijo =
        EjecutarHijo(VariableHijo, {m_base, m_aeat.path(), m_ajustes.path()},
                                       QStringLiteral("ConfirmacionInterrumpida.ConfirmsAndIsKilledBeforeTheCommit"));
    ASSERT_TRUE(hijo.roto) << hijo.salida;

    EXPECT_EQ(valores(QStringLiteral("SELECT P2_11_390 FROM MODELO390_P2")).value(0).toDouble(), 0.0);
    EXPECT_EQ(Leer(fichero), antes);
    ASSERT_EQ(ReplacementFile::leftoverPaths(fichero).size(), 1) << hijo.salida;
    EXPECT_TRUE(Leer(ReplacementFile::leftoverPaths(fichero).front()).contains("00000000000055500"));

    dialogos.clear();
    Programa a(server(), m_base, false);
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(dialogos.shown()[0].text,
              QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó nada de ella: la "
                             "declaración guardada y el fichero para la Agencia Tributaria\r\n")
                  + QDir::toNativeSeparators(fichero)
                  + QStringLiteral("\r\nsiguen como estaban antes de esa confirmación."));
    EXPECT_EQ(QDir(m_aeat.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(fichero).fileName()});
    EXPECT_EQ(Leer(fichero), antes);
    EXPECT_EQ(a.campo(2, QStringLiteral("P2_11_390")).asFloat(), 0.0);
}

// The child program of the test above; skipped when run on its own.
TEST(ConfirmacionInterrumpida, ConfirmsAndIsKilledBeforeTheCommit)
{
    const QStringList datos = qEnvironmentVariable(VariableHijo).split(QLatin1Char('|'));
    if (datos.size() != 3)
        GTEST_SKIP() << "run by AProgramKilledBeforeTheCommitStoresNothingAndTheNextOpeningSaysSo";
    const std::optional<FirebirdServer> servidor = FirebirdServer::fromEnvironment();
    ASSERT_TRUE(servidor.has_value());
    empresa_servidor::ProgramaModelo390(datos[2], datos[1], QStringLiteral("2016"));
    ScriptedDialogs dialogos;

    Programa programa(*servidor, datos[0], false);
    programa.teclear(QStringLiteral("P2_11_390"), QStringLiteral("555"));
    ReplacementFile::setAfterWriteForTests([](const QString &) { std::raise(SIGKILL); });
    QTest::mouseClick(programa.ventana->findChild<TqvBoton *>(QStringLiteral("qvBotonConfirmarDeclaracion")),
                      Qt::LeftButton);
    ADD_FAILURE() << "the confirmation went on: " << dialogos.kinds().join(' ').toStdString();
}

// Two programs with the 2012 window on one program folder and company: while
// the first writes its files, the second's confirmation is told with the
// program's lock-conflict notice and writes nothing; the first's return is
// the one stored.
TEST_F(ConfirmacionSimultaneaTest, The2012WindowsConfirmOneAtATime)
{
    QTemporaryDir carpeta;
    QString modelos;
    ASSERT_NO_FATAL_FAILURE(empresa_servidor::InstalarXml(carpeta.path(), QStringLiteral("2012"), modelos));
    Ejercicio_0 = QStringLiteral("2012");
    RecordedUrls navegador;
    const QString guardada = modelos + QStringLiteral("MOD390_B23608896_2012.xml");

    empresa_servidor::Ventana2012 primera(server(), m_base);
    primera.pulsar("qvBotonNuevaLiquidacion");
    empresa_servidor::Ventana2012 segunda(server(), m_base);
    segunda.pulsar("qvBotonNuevaLiquidacion");
    // Typed, so that the totals that add them follow.
    for (auto [ventana, campo, texto] : {std::tuple{primera.ventana.get(), "Tipo21_BI3", "111"},
                                         std::tuple{segunda.ventana.get(), "Tipo21_BI4", "777"}}) {
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
        TeclearCasilla(*ventana, QLatin1String(campo), QLatin1String(texto));
    }
    const QByteArray plantilla = Leer(guardada);

    // The second confirms once the first's file is whole, before it is named.
    bool confirmoLaSegunda = false;
    ReplacementFile::setAfterWriteForTests([&](const QString &) {
        if (std::exchange(confirmoLaSegunda, true))
            return;
        segunda.pulsar("qvBotonConfirmarDeclaracion");
        EXPECT_EQ(Leer(guardada), plantilla) << "the second wrote nothing";
    });
    primera.pulsar("qvBotonConfirmarDeclaracion");
    ReplacementFile::setAfterWriteForTests({});
    ASSERT_TRUE(confirmoLaSegunda);

    ASSERT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("AvisoError"), QStringLiteral("Aviso")}));
    EXPECT_TRUE(dialogos.shown()[0].details.startsWith(Coincidencia)) << dialogos.shown()[0].details.toStdString();
    EXPECT_TRUE(dialogos.shown()[0].details.contains(QStringLiteral("\rError InterBase: (")));
    EXPECT_TRUE(dialogos.shown()[1].text.contains(QStringLiteral("Proceso de Exportación finalizado")));
    EXPECT_EQ(navegador.opened().size(), 1);
    const QByteArray escrita = Leer(guardada);
    EXPECT_TRUE(escrita.contains("111")) << escrita.toStdString();
    EXPECT_FALSE(escrita.contains("777"));
    // What the second typed stays.
    EXPECT_EQ(segunda.ventana->tcModelo390_2012().fieldByName(QStringLiteral("Tipo21_BI4")).asFloat(), 777.0);
}

} // namespace
