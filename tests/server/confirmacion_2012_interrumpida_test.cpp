// A program confirming a 2012 return is killed once the filing document has
// taken its name and before the additional data, which keep the 16 % rows
// (filled from the purchases at 16 % in the company's book), are written.
// The next opening tells of it, withdraws the agency copy that was never
// handed over and shows totals that add up the rows it shows;
// confirming again leaves the document, the additional data and the totals
// in agreement, and the opening after that is silent. Killed once the
// additional data have taken their name too, the confirmation is stored
// whole: the next opening says so. Either opening removes what the
// confirmation left (the temporary file of the additional data, the
// earlier files it kept under a second name) and names it.
#include "programa_modelo390.h"
#include "modelo390/teclear_casilla.h"
#include "support/ProgramaHijo.h"
#include "support/RecordedUrls.h"
#include "support/ScriptedDialogs.h"

#include "components/qvDBEdit.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/system/KeptFile.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <memory>

namespace {

// The child program: the database, the agency folder, the settings folder,
// the program folder and where it is killed, separated by "|".
const char *const VariableHijo = "NUBRA_CONFIRMACION_2012_INTERRUMPIDA";

// Where the child's confirmation is killed: the additional data whole in
// their temporary file, before they take their name; or once they have.
const QString AntesDelNombre = QStringLiteral("antes");
const QString TrasElNombre = QStringLiteral("tras");

// The files of the folders given below Carpeta, by their paths.
QStringList ficheros(const QString &Carpeta)
{
    QStringList rutas;
    QDirIterator it(Carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        rutas << it.next();
    rutas.sort();
    return rutas;
}

const QString Nif = QStringLiteral("B23608896");

using empresa_servidor::Leer;
using empresa_servidor::Ventana2012;

// The rate rows of the domestic current goods (boxes 190 to 606), whose
// totals are boxes 48 and 49.
const char *const FilasSeccion[] = {"Tipo4_BI7",  "Tipo7_BI1",  "Tipo8_BI6", "Tipo10_BI6",
                                    "Tipo16_BI1", "Tipo18_BI7", "Tipo21_BI7"};

QString cuota(const char *Base)
{
    return QString::fromLatin1(Base).replace(QStringLiteral("_BI"), QStringLiteral("_Cuota"));
}

// Boxes 48 and 49 of the window add up the rows it shows.
void comprobarTotales(Ventana2012 &Programa)
{
    double bases = 0;
    double cuotas = 0;
    for (const char *f : FilasSeccion) {
        bases += Programa.importe(QString::fromLatin1(f));
        cuotas += Programa.importe(cuota(f));
    }
    EXPECT_NEAR(Programa.importe(QStringLiteral("Total_BI1")), bases, 0.001);
    EXPECT_NEAR(Programa.importe(QStringLiteral("Total_Cuota1")), cuotas, 0.001);
}

// The purchase at 16 % the tests write into the company's book, by its key.
const int CompraAl16 = 990001;

double cuotaAl16(double Base)
{
    return std::round(Base * 16) / 100;
}

double importeGuardado(const QString &Ruta, const char *Campo)
{
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    return xmlds::readXmlRecordFile(registro, Ruta)[registro.indexOf(QString::fromLatin1(Campo))].toDouble();
}

class Confirmacion2012InterrumpidaTest : public empresa_servidor::EmpresaServidorTest {
protected:
    Confirmacion2012InterrumpidaTest()
        : EmpresaServidorTest(QStringLiteral("confirmacion2012"), empresa_servidor::InsertEmpresaPruebas)
    {
    }

    void SetUp() override
    {
        EmpresaServidorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        empresa_servidor::ProgramaModelo390(m_ajustes.path(), m_aeat.path(), QStringLiteral("2012"));
        QString modelos;
        ASSERT_NO_FATAL_FAILURE(empresa_servidor::InstalarXml(m_carpeta.path(), QStringLiteral("2012"), modelos));
        m_guardada = modelos + QStringLiteral("MOD390_B23608896_2012.xml");
        m_copia = m_aeat.filePath(QStringLiteral("MOD390_B23608896_2012.xml"));
    }

    void TearDown() override
    {
        places::setAeatFolder(QString());
        EmpresaServidorTest::TearDown();
    }

    // A purchase at 16 % written into the company's book: received,
    // deductible, of class 1, current goods, of a VAT type that does not go
    // to box 44. The loaders put it in box 194 and its VAT in box 195.
    void comprarAl16(double Base)
    {
        // The company buys nothing else at the former rate: box 194 holds
        // only this line.
        ASSERT_EQ(filasServidor(QStringLiteral("SELECT COUNT(*) FROM BASESLIBROIVA WHERE PORCENTAJEIVA_BIVA = 16"))
                      .at(0)
                      .value(0)
                      .toInt(),
                  0);
        filasServidor(
            QStringLiteral("INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (990000, 0)"));
        filasServidor(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA) "
                                     "VALUES (%1, 'S', 0)")
                          .arg(CompraAl16));
        filasServidor(QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, "
                                     "ID_TABLAIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, "
                                     "PORCENTAJERECARGO_BIVA, IMPORTERECARGO_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, "
                                     "INVERSIONSN_BIVA, BIEN_O_SERVICIO_BIVA) "
                                     "VALUES (%1, %1, 990000, %2, 16, %3, 0, 0, 1, 1, 0, 'B')")
                          .arg(CompraAl16)
                          .arg(Base, 0, 'f', 2)
                          .arg(cuotaAl16(Base), 0, 'f', 2));
    }

    // The purchase at 16 % changed in the book to the base given.
    void cambiarCompraAl16(double Base)
    {
        filasServidor(QStringLiteral("UPDATE BASESLIBROIVA SET BASEIMPONIBLE_BIVA = %2, IMPORTEIVA_BIVA = %3 "
                                     "WHERE IDBASESLIBROIVA_BIVA = %1")
                          .arg(CompraAl16)
                          .arg(Base, 0, 'f', 2)
                          .arg(cuotaAl16(Base), 0, 'f', 2));
        ASSERT_EQ(filasServidor(QStringLiteral("SELECT SUM(BASEIMPONIBLE_BIVA) FROM BASESLIBROIVA "
                                               "WHERE PORCENTAJEIVA_BIVA = 16"))
                      .at(0)
                      .value(0)
                      .toDouble(),
                  Base);
    }

    // A new return with 900 in the 16 % base, filled by the loaders from a
    // purchase at 16 % and closed to typing, confirmed whole before the
    // confirmation that is cut short.
    void confirmarPrimera()
    {
        ASSERT_NO_FATAL_FAILURE(comprarAl16(900));
        Ventana2012 inicial(server(), m_base);
        inicial.pulsar("qvBotonNuevaLiquidacion");
        ASSERT_DOUBLE_EQ(inicial.importe(QStringLiteral("Tipo16_BI1")), 900.0);
        ASSERT_DOUBLE_EQ(inicial.importe(QStringLiteral("Tipo16_Cuota1")), 144.0);
        EXPECT_FALSE(inicial.ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo16_BI1"))->isEnabled());
        inicial.pulsar("qvBotonConfirmarDeclaracion");
        ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }

    QTemporaryDir m_ajustes;
    QTemporaryDir m_aeat;
    QTemporaryDir m_carpeta;
    QString m_guardada;
    QString m_copia;
    ScriptedDialogs dialogos;
    RecordedUrls navegador;
};

TEST_F(Confirmacion2012InterrumpidaTest, AProgramKilledBetweenTheDocumentAndTheAdditionalDataIsToldAtTheNextOpening)
{
    const QString seccion = SeccionOtrosXml(Nif, QStringLiteral("2012"));
    ASSERT_NO_FATAL_FAILURE(confirmarPrimera());
    ASSERT_EQ(LeerOtrosXml(RutaOtrosXml(), seccion).value(QStringLiteral("Tipo16_BI1")), QStringLiteral("900"));
    ASSERT_EQ(LeerHuellaOtrosXml(RutaOtrosXml(), seccion), HuellaOtrosXml(Leer(m_guardada)));
    ASSERT_DOUBLE_EQ(importeGuardado(m_guardada, "Total_BI1"), 900.0);

    // The purchase at 16 % is now of 1.900: the child's new return takes it
    // in box 194.
    ASSERT_NO_FATAL_FAILURE(cambiarCompraAl16(1900));
    const QStringList antes = ficheros(m_carpeta.path());
    const FinHijo hijo = EjecutarHijo(
        VariableHijo, {m_base, m_aeat.path(), m_ajustes.path(), m_carpeta.path(), AntesDelNombre},
        QStringLiteral("Confirmacion2012Interrumpida.ConfirmsAndIsKilled"));
    ASSERT_TRUE(hijo.roto) << hijo.salida;
    // Left: the additional data's temporary file and the earlier files kept.
    const QStringList restos = ReplacementFile::leftoverPaths(RutaOtrosXml())
                               + QStringList{KeptFile::leftoverPath(m_guardada), KeptFile::leftoverPath(m_copia)};
    ASSERT_EQ(restos.size(), 3);
    for (const QString &resto : restos)
        ASSERT_TRUE(QFile::exists(resto)) << resto.toStdString();

    // The document, box 48 counting 1.900 in box 194, has its name in both
    // places; the additional data still keep 900 in box 194.
    EXPECT_DOUBLE_EQ(importeGuardado(m_guardada, "Tipo4_BI7"), 5700.0);
    EXPECT_DOUBLE_EQ(importeGuardado(m_guardada, "Total_BI1"), 7600.0);
    EXPECT_EQ(Leer(m_copia), Leer(m_guardada));
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), seccion).value(QStringLiteral("Tipo16_BI1")), QStringLiteral("900"));

    // The next opening tells of it: the agency copy, never handed over, is
    // withdrawn, and boxes 48 and 49 add up the rows shown.
    dialogos.clear();
    navegador.clear();
    Ventana2012 a(server(), m_base);
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(dialogos.shown()[0].text,
              QStringLiteral("La última confirmación de esta declaración no terminó: se guardó su fichero pero no sus "
                             "datos adicionales (\"OtrosXML.ini\"), que siguen siendo los de la confirmación anterior. "
                             "El fichero para la Agencia Tributaria\r\n")
                  + QDir::toNativeSeparators(m_copia)
                  + QStringLiteral("\r\nse ha retirado y los totales se muestran sumados de nuevo con esos datos: "
                                   "revise la declaración y pulse \"Confirmar y Validar Declaración\" para "
                                   "guardarla entera.\r\n\r\nSe han borrado los ficheros que esa confirmación dejó a "
                                   "medias o guardaba mientras tanto:\r\n")
                  + QDir::toNativeSeparators(restos.join(QStringLiteral("\r\n"))));
    EXPECT_FALSE(QFile::exists(m_copia));
    EXPECT_EQ(ficheros(m_carpeta.path()), antes);
    EXPECT_TRUE(navegador.opened().isEmpty());
    EXPECT_EQ(QDir(m_aeat.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_DOUBLE_EQ(a.importe(QStringLiteral("Tipo4_BI7")), 5700.0);
    EXPECT_DOUBLE_EQ(a.importe(QStringLiteral("Tipo16_BI1")), 900.0);
    EXPECT_DOUBLE_EQ(a.importe(QStringLiteral("Tipo16_Cuota1")), 144.0);
    comprobarTotales(a);
    EXPECT_EQ(a.ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Total_BI1"))->text(), QStringLiteral("6.600,00"));
    EXPECT_EQ(a.ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Total_Cuota1"))->text(), QStringLiteral("372,00"));

    // Confirming again writes both: the filed boxes 48 and 49 are the
    // window's, the section names the document.
    dialogos.clear();
    a.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("Proceso de Exportación finalizado")));
    EXPECT_EQ(navegador.opened().size(), 1);
    EXPECT_DOUBLE_EQ(importeGuardado(m_guardada, "Total_BI1"), 6600.0);
    EXPECT_DOUBLE_EQ(importeGuardado(m_guardada, "Total_Cuota1"), 372.0);
    EXPECT_EQ(Leer(m_copia), Leer(m_guardada));
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), seccion).value(QStringLiteral("Tipo16_BI1")), QStringLiteral("900"));
    EXPECT_EQ(LeerHuellaOtrosXml(RutaOtrosXml(), seccion), HuellaOtrosXml(Leer(m_guardada)));
    EXPECT_EQ(ficheros(m_carpeta.path()), antes);

    dialogos.clear();
    Ventana2012 b(server(), m_base);
    EXPECT_TRUE(dialogos.kinds().isEmpty()) << dialogos.kinds().join(' ').toStdString();
    EXPECT_DOUBLE_EQ(b.importe(QStringLiteral("Total_BI1")), 6600.0);
    comprobarTotales(b);
}

TEST_F(Confirmacion2012InterrumpidaTest, AProgramKilledOnceBothFilesAreWrittenIsToldItsReturnIsStored)
{
    const QString seccion = SeccionOtrosXml(Nif, QStringLiteral("2012"));
    ASSERT_NO_FATAL_FAILURE(confirmarPrimera());
    const QByteArray anterior = Leer(m_guardada);
    // The purchase at 16 % is now of 1.900: the child's new return takes it
    // in box 194.
    ASSERT_NO_FATAL_FAILURE(cambiarCompraAl16(1900));
    const QStringList antes = ficheros(m_carpeta.path());
    const FinHijo hijo = EjecutarHijo(
        VariableHijo, {m_base, m_aeat.path(), m_ajustes.path(), m_carpeta.path(), TrasElNombre},
        QStringLiteral("Confirmacion2012Interrumpida.ConfirmsAndIsKilled"));
    ASSERT_TRUE(hijo.roto) << hijo.salida;

    // Both files and the copy are the new return's; the earlier files are
    // still kept under their second name.
    EXPECT_DOUBLE_EQ(importeGuardado(m_guardada, "Tipo4_BI7"), 5700.0);
    EXPECT_EQ(Leer(m_copia), Leer(m_guardada));
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), seccion).value(QStringLiteral("Tipo16_BI1")), QStringLiteral("1900"));
    EXPECT_EQ(LeerHuellaOtrosXml(RutaOtrosXml(), seccion), HuellaOtrosXml(Leer(m_guardada)));
    const QStringList restos = {KeptFile::leftoverPath(m_guardada), KeptFile::leftoverPath(m_copia)};
    EXPECT_EQ(Leer(restos[0]), anterior);
    EXPECT_TRUE(QFile::exists(restos[1]));
    const QByteArray guardada = Leer(m_guardada);

    dialogos.clear();
    navegador.clear();
    {
        Ventana2012 a(server(), m_base);
        ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        EXPECT_EQ(dialogos.shown()[0].text,
                  QStringLiteral("La última confirmación de esta declaración se guardó entera: su fichero, sus datos "
                                 "adicionales (\"OtrosXML.ini\") y el fichero para la Agencia Tributaria\r\n")
                      + QDir::toNativeSeparators(m_copia)
                      + QStringLiteral("\r\nestán guardados, pero el programa terminó antes de abrir su validación en "
                                       "la Agencia Tributaria: pulse \"Confirmar y Validar Declaración\" para validarla.\r\n\r\n"
                                       "Se han borrado los ficheros que esa confirmación dejó a medias o guardaba "
                                       "mientras tanto:\r\n")
                      + QDir::toNativeSeparators(restos.join(QStringLiteral("\r\n"))));
        EXPECT_TRUE(navegador.opened().isEmpty());
        EXPECT_DOUBLE_EQ(a.importe(QStringLiteral("Tipo16_BI1")), 1900.0);
        EXPECT_DOUBLE_EQ(a.importe(QStringLiteral("Tipo4_BI7")), 5700.0);
    }
    EXPECT_EQ(ficheros(m_carpeta.path()), antes);
    EXPECT_EQ(Leer(m_guardada), guardada);
    EXPECT_EQ(Leer(m_copia), guardada);

    dialogos.clear();
    Ventana2012 b(server(), m_base);
    EXPECT_TRUE(dialogos.kinds().isEmpty()) << dialogos.kinds().join(' ').toStdString();
}

// The child program of the tests above; skipped when run on its own.
TEST(Confirmacion2012Interrumpida, ConfirmsAndIsKilled)
{
    const QStringList datos = qEnvironmentVariable(VariableHijo).split(QLatin1Char('|'));
    if (datos.size() != 5)
        GTEST_SKIP() << "run by the tests of Confirmacion2012InterrumpidaTest";
    const std::optional<FirebirdServer> servidor = FirebirdServer::fromEnvironment();
    ASSERT_TRUE(servidor.has_value());
    empresa_servidor::ProgramaModelo390(datos[2], datos[1], QStringLiteral("2012"));
    places::setProgramFolder(datos[3]);
    ScriptedDialogs dialogos;
    RecordedUrls navegador;

    // A new return over the stored one: nothing typed yet, so nothing to
    // ask; box 194 takes the 1.900 bought at 16 % since.
    Ventana2012 programa(*servidor, datos[0]);
    ASSERT_TRUE(dialogos.kinds().isEmpty()) << dialogos.kinds().join(' ').toStdString();
    programa.pulsar("qvBotonNuevaLiquidacion");
    ASSERT_TRUE(dialogos.kinds().isEmpty()) << dialogos.kinds().join(' ').toStdString();
    ASSERT_DOUBLE_EQ(programa.importe(QStringLiteral("Tipo16_BI1")), 1900.0);
    ASSERT_DOUBLE_EQ(programa.importe(QStringLiteral("Tipo16_Cuota1")), 304.0);
    TeclearCasilla(*programa.ventana, QStringLiteral("Tipo4_BI7"), QStringLiteral("5700"));
    // The document has taken its name by then.
    const QString ini = RutaOtrosXml();
    if (datos[4] == AntesDelNombre) {
        ReplacementFile::setAfterWriteForTests([ini](const QString &Temporal) {
            if (Temporal.startsWith(ini + QLatin1Char('.')))
                std::raise(SIGKILL);
        });
    } else {
        ReplacementFile::setAfterCommitForTests([ini](const QString &Ruta) {
            if (Ruta == ini)
                std::raise(SIGKILL);
        });
    }
    programa.pulsar("qvBotonConfirmarDeclaracion");
    ADD_FAILURE() << "the confirmation went on: " << dialogos.kinds().join(' ').toStdString();
}

} // namespace
