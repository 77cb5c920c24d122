// A program confirming a Modelo 390 return filed as XML is killed at a
// chosen point between its two files: the return of 2014 in the current
// layout (the stored return and its file in the program folder, the copy
// in the agency folder), and the 2011 return (between its two temporary
// files the copy is still the stored return's and stays). The next opening tells what
// it found and did, and leaves the stored file, the agency copy and the
// stored return in agreement; the opening after it is silent.
#include "programa_modelo390.h"
#include "modelo390/teclear_casilla.h"
#include "support/ProgramaHijo.h"
#include "support/ScriptedDialogs.h"

#include "modelo390/ConfirmacionModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/FicheroXmlModelo390.h"
#include "platform/system/KeptFile.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The child program: the database, the agency folder, the settings folder,
// the program folder and the point it is killed at, separated by "|".
const char *const VariableHijo = "NUBRA_CONFIRMACION_XML_INTERRUMPIDA";

const QString Nif = QStringLiteral("B23608896");

using empresa_servidor::Leer;

// Where the child's confirmation is killed.
enum class Punto {
    // 2014: the filing file whole in its temporary file, before the commit.
    AntesDelCommit,
    // 2014: the stored file has taken its name; the agency copy is whole in
    // its temporary file.
    CopiaEnTemporal,
    // 2014: the stored file has taken its name; the agency copy's temporary
    // file is not there yet (it is removed as the program dies).
    CopiaSinEmpezar,
    // 2011: the stored file whole in its temporary file, the copy's not
    // begun: the copy is still the stored return's.
    EntreTemporales2011,
    // 2011: the copy has taken its name, the stored file could not (it is
    // in use), and the earlier copy is whole in its temporary file on its
    // way back.
    ReponiendoCopia2011,
};

QString ejercicio(Punto p)
{
    return p == Punto::ReponiendoCopia2011 || p == Punto::EntreTemporales2011 ? QStringLiteral("2011")
                                                                               : QStringLiteral("2014");
}

// The file of 2014 that the stored return makes.
QByteArray ficheroDeLaBase(empresa_servidor::Ventana390 &Programa)
{
    return ContenidoXmlModelo390(LeerDeclaracionGuardada(Programa.datos), DisenoModelo390Actual().catalogo,
                                 QStringLiteral("2014"));
}

// Mounts the file over itself for the life of the guard: no other file can
// take its name ("Device or resource busy"), as a file another program
// holds open. Not mounted without the rights to.
class FicheroOcupado {
public:
    // None with an empty Ruta.
    explicit FicheroOcupado(const QString &Ruta) : m_ruta(Ruta)
    {
        m_montado = !Ruta.isEmpty() && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), Ruta, Ruta}) == 0;
    }
    ~FicheroOcupado() { liberar(); }
    bool montado() const { return m_montado; }
    void liberar()
    {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {m_ruta});
        m_montado = false;
    }

private:
    QString m_ruta;
    bool m_montado = false;
};

class ConfirmacionXmlInterrumpidaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    ConfirmacionXmlInterrumpidaTest()
        : EmpresaServidorTest(QStringLiteral("confirmacionxml"), empresa_servidor::InsertEmpresaPruebas)
    {
    }

    void TearDown() override
    {
        places::setAeatFolder(QString());
        EmpresaServidorTest::TearDown();
    }

    QString valorGuardado2014()
    {
        return filasServidor(QStringLiteral("SELECT P2_01_390 FROM MODELO390_P2")).at(0).value(0).toString();
    }

    ScriptedDialogs dialogos;
};

TEST_F(ConfirmacionXmlInterrumpidaTest, TheNextOpeningTellsAndLeavesTheFilesInAgreement)
{
    const QString sinGuardar = QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó "
                                              "nada de ella");
    const QString copiaRepuesta2014 =
        QStringLiteral("\r\n\r\nLa declaración está guardada y ese fichero, que no la contenía, se ha grabado de "
                       "nuevo con ella.");
    const struct {
        Punto punto;
        // The notice: its start, then the path it names (the stored file's
        // or the copy's), then its end.
        QString inicio;
        bool nombraCopia;
        QString fin;
        // After the kill: the new amount stored (2014) and the copy's
        // temporary files left.
        bool guardado;
        int temporalesCopia;
    } casos[] = {
        {Punto::AntesDelCommit, sinGuardar + QStringLiteral(": la declaración guardada y el fichero para la Agencia "
                                                            "Tributaria\r\n"),
         false, QStringLiteral("\r\nsiguen como estaban antes de esa confirmación."), false, 0},
        {Punto::CopiaEnTemporal,
         QStringLiteral("La última confirmación de esta declaración no terminó de grabar el fichero para la Agencia "
                        "Tributaria:\r\n"),
         true, copiaRepuesta2014, true, 1},
        {Punto::CopiaSinEmpezar,
         QStringLiteral("La última confirmación de esta declaración no terminó de grabar el fichero para la Agencia "
                        "Tributaria:\r\n"),
         true, copiaRepuesta2014, true, 0},
        {Punto::EntreTemporales2011, sinGuardar + QStringLiteral(": la declaración guardada y el fichero para la "
                                                                 "Agencia Tributaria\r\n"),
         true, QStringLiteral("\r\nsiguen como estaban antes de esa confirmación."), false, 0},
        {Punto::ReponiendoCopia2011,
         sinGuardar + QStringLiteral(": la declaración guardada sigue como estaba, y el fichero para la Agencia "
                                     "Tributaria\r\n"),
         true, QStringLiteral("\r\nno la contenía y se ha repuesto como estaba antes de esa confirmación."), false, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.punto));
        const QString anio = ejercicio(c.punto);
        const bool es2011 = anio == QLatin1String("2011");
        QTemporaryDir ajustes;
        QTemporaryDir aeat;
        QTemporaryDir carpeta;
        empresa_servidor::ProgramaModelo390(ajustes.path(), aeat.path(), anio);
        QString modelos;
        ASSERT_NO_FATAL_FAILURE(empresa_servidor::InstalarXml(carpeta.path(), anio, modelos));
        const DestinosFicheroXml destinos = DestinosXmlModelo390(Nif, anio);

        // A first confirmation, stored whole: box 01 = 16910 in 2014, box
        // 6 of the 2011 return 250.
        dialogos.clear();
        if (es2011) {
            empresa_servidor::Ventana2011 inicial(server(), m_base);
            inicial.pulsar("qvBotonNuevaLiquidacion");
            TeclearCasilla(*inicial.ventana, QStringLiteral("Tipo4_BI3"), QStringLiteral("250"));
            inicial.pulsar("qvBotonConfirmarDeclaracion");
        } else {
            empresa_servidor::Ventana390 inicial(server(), m_base);
            inicial.ventana->qvBotonNuevaLiquidacionClick();
            TeclearCasilla(*inicial.ventana, QStringLiteral("P2_01_390"), QStringLiteral("16910"));
            inicial.pulsar("qvBotonConfirmarDeclaracion");
        }
        ASSERT_FALSE(dialogos.kinds().isEmpty());
        ASSERT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("Proceso de Exportación finalizado")))
            << dialogos.shown()[0].text.toStdString();
        const QByteArray guardadoAntes = Leer(destinos.Principal);
        const QByteArray copiaAntes = Leer(destinos.Copia);
        ASSERT_TRUE(guardadoAntes.contains(es2011 ? "<BI>250</BI>" : "16910")) << guardadoAntes.toStdString();
        ASSERT_TRUE(copiaAntes.contains(es2011 ? "250" : "16910"));

        // The 2011 stored file cannot take the new return's name.
        const bool reponiendo = c.punto == Punto::ReponiendoCopia2011;
        FicheroOcupado ocupado(reponiendo ? destinos.Principal : QString());
        if (reponiendo && !ocupado.montado())
            GTEST_SKIP() << "the stored file cannot be held in use without root (mount --bind): the 2011 case is "
                            "not run";
        const FinHijo hijo = EjecutarHijo(
            VariableHijo,
            {m_base, aeat.path(), ajustes.path(), carpeta.path(), QString::number(int(c.punto))},
            QStringLiteral("ConfirmacionXmlInterrumpida.ConfirmsAndIsKilled"));
        ocupado.liberar();
        ASSERT_TRUE(hijo.roto) << hijo.salida;
        // The earlier files the confirmation kept under a second name while
        // it wrote (the 2011 one, to put them back should its "Por poder,"
        // rows not be kept): the opening removes them and names them.
        QStringList restos;
        for (const QString &ruta : {destinos.Principal, destinos.Copia}) {
            if (QFileInfo(KeptFile::leftoverPath(ruta)).isFile())
                restos << QDir::toNativeSeparators(KeptFile::leftoverPath(ruta));
        }
        const QString borrados =
            restos.isEmpty() ? QString()
                             : QStringLiteral("\r\n\r\nSe han borrado los ficheros que esa confirmación dejó a "
                                              "medias o guardaba mientras tanto:\r\n")
                                   + restos.join(QStringLiteral("\r\n"));

        // What the kill left.
        const int nuevo = es2011 ? 555 : 11111;
        EXPECT_EQ(Leer(destinos.Principal).contains(QByteArray::number(nuevo)), c.guardado);
        if (!es2011) {
            EXPECT_EQ(valorGuardado2014(), c.guardado ? QStringLiteral("11111") : QStringLiteral("16910"));
        }
        EXPECT_EQ(ReplacementFile::leftoverPaths(destinos.Copia).size(), c.temporalesCopia) << hijo.salida;
        if (reponiendo) {
            // The copy holds the return never stored; its temporary file
            // the earlier copy.
            EXPECT_TRUE(Leer(destinos.Copia).contains("555"));
            EXPECT_EQ(Leer(ReplacementFile::leftoverPaths(destinos.Copia).value(0)), copiaAntes);
        } else {
            EXPECT_EQ(Leer(destinos.Copia), copiaAntes);
        }

        // The next opening tells, and the files agree.
        dialogos.clear();
        const auto comprobarAcuerdo = [&](const char *Momento) {
            SCOPED_TRACE(Momento);
            EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QFileInfo(destinos.Copia).fileName()});
            EXPECT_EQ(ReplacementFile::leftoverPaths(destinos.Principal), QStringList{});
            if (es2011) {
                EXPECT_EQ(Leer(destinos.Principal), guardadoAntes);
                EXPECT_EQ(Leer(destinos.Copia), copiaAntes);
            }
        };
        if (es2011) {
            empresa_servidor::Ventana2011 a(server(), m_base);
            ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            EXPECT_EQ(dialogos.shown()[0].text, c.inicio
                                                    + QDir::toNativeSeparators(c.nombraCopia ? destinos.Copia
                                                                                             : destinos.Principal)
                                                    + c.fin + borrados);
            comprobarAcuerdo("opened");
        } else {
            empresa_servidor::Ventana390 a(server(), m_base);
            ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            EXPECT_EQ(dialogos.shown()[0].text, c.inicio
                                                    + QDir::toNativeSeparators(c.nombraCopia ? destinos.Copia
                                                                                             : destinos.Principal)
                                                    + c.fin + borrados);
            comprobarAcuerdo("opened");
            EXPECT_EQ(Leer(destinos.Principal), ficheroDeLaBase(a));
            EXPECT_EQ(Leer(destinos.Copia), Leer(destinos.Principal));
        }
        dialogos.clear();
        if (es2011) {
            empresa_servidor::Ventana2011 b(server(), m_base);
        } else {
            empresa_servidor::Ventana390 b(server(), m_base);
        }
        EXPECT_TRUE(dialogos.kinds().isEmpty()) << dialogos.kinds().join(' ').toStdString();
        comprobarAcuerdo("opened again");
    }
}

// The child program of the test above; skipped when run on its own.
TEST(ConfirmacionXmlInterrumpida, ConfirmsAndIsKilled)
{
    const QStringList datos = qEnvironmentVariable(VariableHijo).split(QLatin1Char('|'));
    if (datos.size() != 5)
        GTEST_SKIP() << "run by TheNextOpeningTellsAndLeavesTheFilesInAgreement";
    const std::optional<FirebirdServer> servidor = FirebirdServer::fromEnvironment();
    ASSERT_TRUE(servidor.has_value());
    const Punto punto = Punto(datos[4].toInt());
    empresa_servidor::ProgramaModelo390(datos[2], datos[1], ejercicio(punto));
    places::setProgramFolder(datos[3]);
    ScriptedDialogs dialogos;
    const DestinosFicheroXml destinos = DestinosXmlModelo390(Nif, ejercicio(punto));

    // The point: the Nth temporary file whole of the stored file or the copy.
    const QString principal = destinos.Principal + QLatin1Char('.');
    const QString copia = destinos.Copia + QLatin1Char('.');
    int copias = 0;
    ReplacementFile::setAfterWriteForTests([&](const QString &Temporal) {
        const bool deCopia = Temporal.startsWith(copia);
        copias += deCopia ? 1 : 0;
        switch (punto) {
        case Punto::AntesDelCommit:
        case Punto::EntreTemporales2011:
            if (Temporal.startsWith(principal))
                std::raise(SIGKILL);
            return;
        case Punto::CopiaSinEmpezar:
            if (deCopia)
                QFile::remove(Temporal);
            [[fallthrough]];
        case Punto::CopiaEnTemporal:
            if (deCopia)
                std::raise(SIGKILL);
            return;
        case Punto::ReponiendoCopia2011:
            if (deCopia && copias == 2)
                std::raise(SIGKILL);
            return;
        }
    });
    if (ejercicio(punto) == QLatin1String("2011")) {
        empresa_servidor::Ventana2011 programa(*servidor, datos[0]);
        TeclearCasilla(*programa.ventana, QStringLiteral("Tipo4_BI3"), QStringLiteral("555"));
        programa.pulsar("qvBotonConfirmarDeclaracion");
    } else {
        empresa_servidor::Ventana390 programa(*servidor, datos[0]);
        TeclearCasilla(*programa.ventana, QStringLiteral("P2_01_390"), QStringLiteral("11111"));
        programa.pulsar("qvBotonConfirmarDeclaracion");
    }
    ADD_FAILURE() << "the confirmation went on: " << dialogos.kinds().join(' ').toStdString() << " "
                  << (dialogos.shown().empty() ? std::string() : dialogos.shown().back().text.toStdString());
}

} // namespace
