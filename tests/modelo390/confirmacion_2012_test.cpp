// The 2012 window's confirmation and hand-over to the agency's web service,
// over a generated company whose tax id is B12345678, with a stand-in
// browser: the exact links of confirm, present and draft; present and draft
// write nothing however often pressed; a confirmation whose file cannot be
// written opens nothing, shows only its error and keeps no additional data;
// a host setting that is not secure stops it before anything is written; a
// reopened return keeps its four stored amounts and its 16 % boxes; a 0
// typed over an exempt supply is filed; a confirmation that fails leaves
// the stored return in the filing form; a return another user stored since
// the window read it is not written over until confirmed again.
#include "instalacion_xml_modelo390.h"
#include "teclear_casilla.h"

#include "app/ModuloDatosModelo390.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "support/RecordedUrls.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {


const QString Nif = QStringLiteral("B12345678");
const QString Consulta = QStringLiteral("/es13/h/servurlp.html?WEB=INTERNET&PRG=390&EJE=2012&VER=1.00&URL=%1&IDI=E&EXT=?FIC=");

// A company of tax id B12345678 installed for the 2012 window, and the
// stand-in browser.
struct Instalacion : empresa390::InstalacionXmlModelo390 {
    Instalacion() : InstalacionXmlModelo390(2012, Nif) {}

    QString enlace(const char *Servidor, const char *Modo) const
    {
        return QString::fromLatin1(Servidor) + Consulta.arg(QLatin1String(Modo))
               + QString::fromLatin1(QUrl::toPercentEncoding(copia()));
    }
    QStringList textos(const QString &Tipo) const
    {
        QStringList t;
        for (const ui::DialogRequest &r : empresa.dialogos.shown()) {
            if (r.kind == Tipo)
                t << r.text;
        }
        return t;
    }

    RecordedUrls navegador;
};

void pulsar(TFormModelo390_2012 &Ventana, const char *Boton)
{
    QTest::mouseClick(Ventana.control<TqvBoton>(QString::fromLatin1(Boton)), Qt::LeftButton);
}

TEST(Confirmacion2012, ConfirmWritesTheFileOpensTheValidationAndNamesTheCopy)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();
    ventana.control<QLineEdit>(QStringLiteral("qvDBEditFechaPoder_2"))->setText(QStringLiteral("01/02/2012"));
    pulsar(ventana, "qvBotonConfirmarDeclaracion");

    EXPECT_EQ(i.navegador.opened(), QStringList{i.enlace("https://www2.agenciatributaria.gob.es", "IMP")});
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QString aviso = i.textos(QStringLiteral("Aviso")).front();
    EXPECT_EQ(aviso, QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero (XML) guardado en: \r\n")
                         + i.copia());
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("\r\n") + i.copia()));

    // Both files hold the posted return, the year of the document and the
    // window's own texts among it.
    const QByteArray bytes = empresa390::leerFichero(i.guardada());
    EXPECT_EQ(empresa390::leerFichero(i.copia()), bytes);
    EXPECT_TRUE(bytes.contains("<IdDoc>\r\n    <CodModelo>390</CodModelo>\r\n    <Ejercicio>2012</Ejercicio>\r\n"));
    EXPECT_TRUE(bytes.contains("<FechaPoder>01/02/2012</FechaPoder>"));
    EXPECT_EQ(ventana.tcModelo390_2012().state(), ds::DataSetState::Browse);
    // The additional data are kept.
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(Nif, QStringLiteral("2012"))).value(QStringLiteral("FechaPoder_2")),
              QStringLiteral("01/02/2012"));
}

TEST(Confirmacion2012, PresentAndDraftOpenTheFilingServiceEachTimeAndWriteNothing)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    const QByteArray antes = empresa390::leerFichero(i.guardada());
    pulsar(ventana, "qvBoton2");
    pulsar(ventana, "qvBoton2");
    pulsar(ventana, "qvBoton3");

    const QString presentar = i.enlace("https://www1.agenciatributaria.gob.es", "PIR");
    EXPECT_EQ(i.navegador.opened(),
              (QStringList{presentar, presentar, i.enlace("https://www1.agenciatributaria.gob.es", "ICI")}));
    EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), antes);
    EXPECT_TRUE(QDir(i.aeat.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(RutaOtrosXml()));

    // The installation's filing host.
    GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("ServidorPresentacionAEAT"),
                         QStringLiteral("https://presentacion.example"), rdString);
    i.navegador.clear();
    pulsar(ventana, "qvBoton3");
    EXPECT_EQ(i.navegador.opened(), QStringList{i.enlace("https://presentacion.example", "ICI")});
}

TEST(Confirmacion2012, AFileThatCannotBeWrittenOpensNothingAndShowsOnlyItsError)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();
    const QByteArray antes = empresa390::leerFichero(i.guardada());
    // The agency copy cannot take its name.
    ASSERT_TRUE(QDir().mkpath(i.copia() + QStringLiteral("/ocupado")));
    pulsar(ventana, "qvBotonConfirmarDeclaracion");

    EXPECT_TRUE(i.navegador.opened().isEmpty());
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_FALSE(i.textos(QStringLiteral("ShowMessage")).front().contains(QStringLiteral("finalizado")));
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), antes);
    EXPECT_FALSE(QFile::exists(RutaOtrosXml()));
}

TEST(Confirmacion2012, AHostSettingThatIsNotSecureStopsItBeforeAnythingIsWritten)
{
    Instalacion i;
    GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("ServidorValidacionAEAT"),
                         QStringLiteral("http://www2.agenciatributaria.gob.es"), rdString);
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();
    const QByteArray antes = empresa390::leerFichero(i.guardada());
    pulsar(ventana, "qvBotonConfirmarDeclaracion");

    EXPECT_TRUE(i.navegador.opened().isEmpty());
    ASSERT_EQ(i.textos(QStringLiteral("ShowMessage")).size(), 1);
    EXPECT_TRUE(i.textos(QStringLiteral("ShowMessage")).front().contains(QStringLiteral("\"ServidorValidacionAEAT\"")));
    EXPECT_TRUE(i.textos(QStringLiteral("Aviso")).isEmpty());
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), antes);
    EXPECT_FALSE(QFile::exists(i.copia()));
    EXPECT_FALSE(QFile::exists(RutaOtrosXml()));
}

TEST(Confirmacion2012, AReopenedReturnConfirmedKeepsItsFourStoredAmounts)
{
    Instalacion i;
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    ds::RecordValues v(int(registro.fields().size()));
    const struct {
        const char *campo;
        double importe;
    } importes[] = {{"ComCuotasEjercicioAnteriorTerrC", 93.5},
                    {"EntregasIntracomunitariasExenta", 103.25},
                    {"ExportacionesExentasConDrchoDed", 104.75},
                    {"EntregasBienesInstalacionOtrosE", 112.5},
                    {"ResLiqAnualTerrComun", 1.0}};
    for (const auto &c : importes)
        v[registro.indexOf(QString::fromLatin1(c.campo))] = c.importe;
    {
        QFile f(i.guardada());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012")));
    }
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});

    const ds::RecordValues leido = xmlds::readXmlRecordFile(registro, i.guardada());
    for (const auto &c : importes)
        EXPECT_EQ(leido[registro.indexOf(QString::fromLatin1(c.campo))].toDouble(), c.importe) << c.campo;
    EXPECT_EQ(leido[registro.indexOf(QStringLiteral("IdDoc_Ejercicio"))].toInt(), 2012);
}

TEST(Confirmacion2012, AZeroTypedOverAnExemptSupplyIsFiled)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    const double cargado = ventana.Trabajo().ExportacionesExentasConDrchoDedu;
    const double volumen = r.fieldByName(QStringLiteral("TotalVolOp")).asFloat();
    TeclearCasilla(ventana, QStringLiteral("ExportacionesExentasConDrchoDed"), QStringLiteral("2000"));
    EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("TotalVolOp")).asFloat(), volumen - cargado + 2000);
    TeclearCasilla(ventana, QStringLiteral("ExportacionesExentasConDrchoDed"), QStringLiteral("0"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_ExportacionesExentasConDrchoDed"))->text(), QString());
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ExportacionesExentasConDrchoDedu, 0.0);
    EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("TotalVolOp")).asFloat(), volumen - cargado);
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});

    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    const ds::RecordValues leido = xmlds::readXmlRecordFile(registro, i.guardada());
    EXPECT_EQ(leido[registro.indexOf(QStringLiteral("ExportacionesExentasConDrchoDed"))].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(leido[registro.indexOf(QStringLiteral("TotalVolOp"))].toDouble(), volumen - cargado);
}

TEST(Confirmacion2012, TheSixteenPerCentBoxesComeBackWhenTheReturnIsReopened)
{
    Instalacion i;
    {
        TFormModelo390_2012 ventana(i.empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        ventana.qvBotonNuevaLiquidacionClick();
        TeclearCasilla(ventana, QStringLiteral("Tipo16_BI1"), QStringLiteral("1000,5"));
        xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
        EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("Tipo16_Cuota1")).asFloat(), 160.08);
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }
    // The filing document has no element for them; the section keeps them.
    EXPECT_FALSE(empresa390::leerFichero(i.guardada()).contains("1000.5"));
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("Tipo16_BI1")).asFloat(), 1000.5);
    EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("Tipo16_Cuota1")).asFloat(), 160.08);
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo16_BI1"))->text(), QStringLiteral("1.000,50"));
    // A change on the page re-adds the totals with them.
    const double total = r.fieldByName(QStringLiteral("Total_Cuota1")).asFloat();
    const double cuota4 = r.fieldByName(QStringLiteral("Tipo4_Cuota7")).asFloat();
    TeclearCasilla(ventana, QStringLiteral("Tipo4_BI7"), QStringLiteral("100"));
    EXPECT_NEAR(r.fieldByName(QStringLiteral("Total_Cuota1")).asFloat(), total - cuota4 + 4, 0.001);
    EXPECT_GE(total, 160.08);
}

TEST(Confirmacion2012, AConfirmationThatFailsLeavesTheStoredReturnInTheFilingForm)
{
    Instalacion i;
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    ds::RecordValues v(int(registro.fields().size()));
    v[registro.indexOf(QStringLiteral("EntregasIntracomunitariasExenta"))] = 103.25;
    v[registro.indexOf(QStringLiteral("ComCuotasEjercicioAnteriorTerrC"))] = 93.5;
    const QByteArray confirmada = ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012"));
    ASSERT_TRUE(confirmada.contains("<EntregasIntracomunitariasExentas>103.25</EntregasIntracomunitariasExentas>"));
    {
        QFile f(i.guardada());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(confirmada);
    }
    TFormModelo390_2012 ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // Opening reads the document as it is.
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), confirmada);
    TeclearCasilla(ventana, QStringLiteral("Tipo21_BI1"), QStringLiteral("100"));
    // The agency folder takes nothing more.
    ASSERT_TRUE(QDir().mkpath(i.copia() + QStringLiteral("/ocupado")));
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), confirmada);
}

// Two users on one program folder and company, each with the window open:
// A opens the stored return and types box 11; B makes a new return, types
// box 13 and confirms. A's confirmation is refused with the record-in-use
// notice: nothing written, nothing opened, what A typed stays. Confirming
// again, A's return replaces B's whole.
TEST(Confirmacion2012, AReturnAnotherUserStoredSinceIsRefusedAndConfirmingAgainReplacesIt)
{
    Instalacion i;
    {
        TFormModelo390_2012 inicial(i.empresa.datos);
        empresa390::mostrarActiva(inicial);
        inicial.qvBotonNuevaLiquidacionClick();
        pulsar(inicial, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }
    const QString seccion = SeccionOtrosXml(Nif, QStringLiteral("2012"));
    const QHash<QString, QString> otrosIniciales = LeerOtrosXml(RutaOtrosXml(), seccion);

    TFormModelo390_2012 a(i.empresa.datos);
    empresa390::mostrarActiva(a);
    TeclearCasilla(a, QStringLiteral("Tipo21_BI3"), QStringLiteral("111"));

    TDatosModelo390 datosB;
    datosB.setSesionModelo390(i.empresa.sesion, &i.empresa.empresa);
    TFormModelo390_2012 b(datosB);
    empresa390::mostrarActiva(b);
    b.qvBotonNuevaLiquidacionClick();
    TeclearCasilla(b, QStringLiteral("Tipo21_BI4"), QStringLiteral("777"));
    b.control<QLineEdit>(QStringLiteral("qvDBEditFechaPoder_2"))->setText(QStringLiteral("03/04/2012"));
    i.empresa.dialogos.clear();
    i.navegador.clear();
    pulsar(b, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QByteArray deB = empresa390::leerFichero(i.guardada());
    const QHash<QString, QString> otrosDeB = LeerOtrosXml(RutaOtrosXml(), seccion);
    ASSERT_EQ(otrosDeB.value(QStringLiteral("FechaPoder_2")), QStringLiteral("03/04/2012"));
    ASSERT_NE(otrosIniciales.value(QStringLiteral("FechaPoder_2")), QStringLiteral("03/04/2012"));
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    const auto importe = [&](const char *Campo) {
        return xmlds::readXmlRecordFile(registro, i.guardada())[registro.indexOf(QString::fromLatin1(Campo))].toDouble();
    };
    ASSERT_EQ(importe("Tipo21_BI4"), 777.0);

    i.empresa.dialogos.clear();
    i.navegador.clear();
    pulsar(a, "qvBotonConfirmarDeclaracion");
    empresa390::comprobarDeclaracionCambiada(i.empresa.dialogos);
    EXPECT_TRUE(i.navegador.opened().isEmpty());
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), deB);
    EXPECT_EQ(empresa390::leerFichero(i.copia()), deB);
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), seccion), otrosDeB);
    EXPECT_EQ(QDir(i.aeat.path()).entryList(QDir::Files | QDir::Hidden), QStringList{i.nombre()});
    // What A typed stays on screen.
    EXPECT_EQ(a.tcModelo390_2012().fieldByName(QStringLiteral("Tipo21_BI3")).asFloat(), 111.0);
    EXPECT_EQ(a.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo21_BI3"))->text(), QStringLiteral("111,00"));

    i.empresa.dialogos.clear();
    pulsar(a, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(i.empresa.dialogos.shown()[0].text.contains(QStringLiteral("Proceso de Exportación finalizado")));
    EXPECT_EQ(i.navegador.opened().size(), 1);
    // The stored return is A's whole: both files are the document of A's
    // window, and the section holds A's answers.
    QHash<QString, QString> controles;
    for (const QLineEdit *e : a.findChildren<QLineEdit *>())
        if (!e->objectName().isEmpty())
            controles.insert(e->objectName(), e->text());
    const QByteArray documentoDeA =
        ContenidoXmlModelo390_2012(a.tcModelo390_2012().currentValues(), controles, QStringLiteral("2012"));
    EXPECT_EQ(empresa390::leerFichero(i.guardada()).toStdString(), documentoDeA.toStdString());
    EXPECT_EQ(empresa390::leerFichero(i.copia()), documentoDeA);
    EXPECT_EQ(importe("Tipo21_BI3"), 111.0);
    EXPECT_EQ(importe("Tipo21_BI4"), a.tcModelo390_2012().fieldByName(QStringLiteral("Tipo21_BI4")).asFloat());
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), seccion).value(QStringLiteral("FechaPoder_2")),
              otrosIniciales.value(QStringLiteral("FechaPoder_2")));
}

} // namespace
