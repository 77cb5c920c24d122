// The 2012 window's confirmation and hand-over to the agency's web service,
// over a generated company whose tax id is B12345678, with a stand-in
// browser: the exact links of confirm, present and draft; present and draft
// write nothing however often pressed; a confirmation whose file cannot be
// written opens nothing, shows only its error and keeps no additional data;
// a host setting that is not secure stops it before anything is written; a
// reopened return keeps its four stored amounts, its 16 % boxes (filled by
// the loaders, closed to typing) and every
// other field the filing document has no element for; a 0 typed over an
// exempt supply is filed, and so is an emptied one or an emptied box 93 as
// 0; box 65 is filed in the general format, as box 84; the signature's
// month picked is filed; a confirmation that fails leaves the stored return
// in the filing form, and one whose additional data cannot be kept writes
// neither file; a return another user stored since the window read it is
// not written over until confirmed again.
#include "instalacion_xml_modelo390.h"
#include "teclado_anterior.h"

#include "app/ModuloDatosModelo390.h"
#include "app/Varios.h"
#include "modelo390/engine/SumaCasillas.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/ValorXml.h"
#include "app/FormatoNumerico.h"
#include "platform/xmldataset/XmlRecordReader.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/system/IniFile.h"
#include "platform/system/ReplacementFile.h"
#include "support/DiscoLleno.h"
#include "support/RecordedUrls.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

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

void abrir(TFormModelo390_2012 &Ventana)
{
    Ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Ventana));
}

double importe(TFormModelo390_2012 &Ventana, const QString &Campo)
{
    return Ventana.tcModelo390_2012().fieldByName(Campo).asFloat();
}

// The text of the first element of that name in the document.
QString elemento(const QByteArray &Documento, const char *Nombre)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(Nombre)));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(Documento));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(no está)");
}

// A purchase at 16 % written into the company's book: received, deductible,
// of a VAT type that does not go to box 44; its class, investment mark and
// goods-or-services mark choose the section whose 16 % row the loaders put
// it in.
struct CompraAl16 {
    int clase;
    int inversion;
    const char *bienServicio;
    double base;
};

double cuotaAl16(double Base)
{
    return std::round(Base * 16) / 100;
}

void comprarAl16(Instalacion &I, std::initializer_list<CompraAl16> Compras)
{
    // The generated company buys nothing at the former rate: each 16 % row
    // holds only the lines written here.
    ASSERT_EQ(I.empresa.filas(QStringLiteral("SELECT COUNT(*) FROM BASESLIBROIVA WHERE PORCENTAJEIVA_BIVA = 16"))
                  .value(0)
                  .value(0)
                  .toInt(),
              0);
    QString script = QStringLiteral("INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (990000, 0)");
    int id = 990000;
    for (const CompraAl16 &c : Compras) {
        ++id;
        script += QStringLiteral(";\nINSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA) "
                                 "VALUES (%1, 'S', 0)")
                      .arg(id);
        script += QStringLiteral(";\nINSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, "
                                 "ID_TABLAIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, "
                                 "PORCENTAJERECARGO_BIVA, IMPORTERECARGO_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, "
                                 "INVERSIONSN_BIVA, BIEN_O_SERVICIO_BIVA) "
                                 "VALUES (%1, %1, 990000, %2, 16, %3, 0, 0, %4, 1, %5, '%6')")
                      .arg(id)
                      .arg(c.base, 0, 'f', 2)
                      .arg(cuotaAl16(c.base), 0, 'f', 2)
                      .arg(c.clase)
                      .arg(c.inversion)
                      .arg(QLatin1String(c.bienServicio));
    }
    I.empresa.ejecutar(script);
}

// A box the window does not offer for typing: shown grey on its page, and
// real keys typed into it, clicked first as the user would, change neither
// what it shows nor its field.
void comprobarCerrada(TFormModelo390_2012 &Ventana, const QString &Campo)
{
    SCOPED_TRACE(Campo.toStdString());
    auto *edit = Ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + Campo);
    ASSERT_NE(edit, nullptr);
    MostrarPaginaDe(Ventana.PageControl1(), edit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), ColorNoDisponible);
    const QString texto = edit->text();
    const double valor = Ventana.tcModelo390_2012().fieldByName(Campo).asFloat();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("25,5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->text(), texto);
    EXPECT_EQ(Ventana.tcModelo390_2012().fieldByName(Campo).asFloat(), valor);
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
    comprarAl16(i, {{1, 0, "B", 1000.5}});
    {
        TFormModelo390_2012 ventana(i.empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        ventana.qvBotonNuevaLiquidacionClick();
        xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
        // The loaders fill box 194 from the purchase; the user cannot type it.
        EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("Tipo16_BI1")).asFloat(), 1000.5);
        EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("Tipo16_Cuota1")).asFloat(), 160.08);
        comprobarCerrada(ventana, QStringLiteral("Tipo16_BI1"));
        comprobarCerrada(ventana, QStringLiteral("Tipo16_Cuota1"));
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
    comprobarCerrada(ventana, QStringLiteral("Tipo16_BI1"));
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

TEST(Confirmacion2012, EverySixteenPerCentRowComesBackAndCountsInItsTotals)
{
    Instalacion i;
    // The 16 % base of each section the loaders fill (194, 200, 206, 212,
    // 218, 224, 593) from a purchase of its own, and the section's totals.
    // An imported investment good counts in both import sections: box 206
    // holds the purchases of 206 and 212.
    const struct {
        int base;
        int total;
        CompraAl16 compra;
        double importe;
        double cuota;
    } filas[] = {{1, 1, {1, 0, "B", 1000.5}, 1000.5, 160.08}, {3, 3, {1, 1, "B", 1000}, 1000, 160},
                 {5, 5, {2, 0, "B", 1100}, 2300, 368},        {6, 6, {2, 1, "B", 1200}, 1200, 192},
                 {7, 7, {5, 0, "B", 1300}, 1300, 208},        {8, 8, {5, 1, "B", 1400}, 1400, 224},
                 {9, 9, {5, 0, "S", 1500}, 1500, 240}};
    comprarAl16(i, {filas[0].compra, filas[1].compra, filas[2].compra, filas[3].compra, filas[4].compra,
                    filas[5].compra, filas[6].compra});
    const auto campo = [](const char *Nombre, int Numero) { return QString::fromLatin1(Nombre) + QString::number(Numero); };
    std::map<QString, double> totales;
    {
        TFormModelo390_2012 ventana(i.empresa.datos);
        abrir(ventana);
        pulsar(ventana, "qvBotonNuevaLiquidacion");
        for (const auto &f : filas) {
            SCOPED_TRACE(f.base);
            EXPECT_DOUBLE_EQ(importe(ventana, campo("Tipo16_BI", f.base)), f.importe);
            EXPECT_NEAR(importe(ventana, campo("Tipo16_Cuota", f.base)), f.cuota, 1e-9);
            comprobarCerrada(ventana, campo("Tipo16_BI", f.base));
        }
        for (const auto &f : filas) {
            for (const char *t : {"Total_BI", "Total_Cuota"})
                totales[campo(t, f.total)] = importe(ventana, campo(t, f.total));
            EXPECT_GE(totales[campo("Total_BI", f.total)], f.importe);
        }
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        ventana.close();
    }
    EXPECT_FALSE(empresa390::leerFichero(i.guardada()).contains("<Tipo16>"));

    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    for (const auto &f : filas) {
        SCOPED_TRACE(f.base);
        EXPECT_DOUBLE_EQ(importe(ventana, campo("Tipo16_BI", f.base)), f.importe);
        EXPECT_NEAR(importe(ventana, campo("Tipo16_Cuota", f.base)), f.cuota, 1e-9);
        EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + campo("Tipo16_BI", f.base))->text(),
                  FormatearNumero(QStringLiteral("#,##0.00"), f.importe));
        comprobarCerrada(ventana, campo("Tipo16_BI", f.base));
    }
    for (const auto &[total, valor] : totales)
        EXPECT_DOUBLE_EQ(importe(ventana, total), valor) << total.toStdString();

    // Box 196 changed: boxes 50 and 51 are re-added with 200 and 201 in them.
    const double base196 = importe(ventana, QStringLiteral("Tipo4_BI9"));
    const double cuota197 = importe(ventana, QStringLiteral("Tipo4_Cuota9"));
    TeclearCasilla(ventana, QStringLiteral("Tipo4_BI9"), QStringLiteral("100"));
    EXPECT_NEAR(importe(ventana, QStringLiteral("Total_BI3")), totales[QStringLiteral("Total_BI3")] - base196 + 100, 1e-6);
    EXPECT_NEAR(importe(ventana, QStringLiteral("Total_Cuota3")), totales[QStringLiteral("Total_Cuota3")] - cuota197 + 4,
                1e-6);
}

TEST(Confirmacion2012, EveryStoredFieldReadsBackAsItWasConfirmed)
{
    Instalacion i;
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    ds::RecordValues confirmado;
    {
        TFormModelo390_2012 ventana(i.empresa.datos);
        abrir(ventana);
        pulsar(ventana, "qvBotonNuevaLiquidacion");
        // Every field a value of its own, none empty or 0, those on the
        // hidden pages and the intra-group rows included.
        xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
        r.fieldByName(QStringLiteral("Mes")).setValue(QStringLiteral("MARZO"));
        r.fieldByName(QStringLiteral("ResRegGeneral")).setValue(QStringLiteral("1234,5"));
        for (int k = 0; k < r.fieldCount(); ++k) {
            const xmlds::XmlRecordField &c = registro.fields()[size_t(k)];
            if (c.name == QLatin1String("Mes") || c.name == QLatin1String("ResRegGeneral"))
                continue;
            // The joint filing has no place in the 2012 document: the window
            // offers no box for it.
            if (c.name == QLatin1String("Conjunta_NIF") || c.name == QLatin1String("RazonSocial2"))
                continue;
            // The percentages go to 100, a phone is digits, a tax id valid
            // and a pro-rata type "G" or "E".
            const Casilla *casilla = CatalogoModelo390_2012().buscarColumna(c.name);
            const ClaseCasilla clase = casilla ? casilla->clase : ClaseCasilla::SinDeclarar;
            if (clase == ClaseCasilla::Nif)
                r.field(k).setValue(QStringLiteral("12345678Z"));
            else if (clase == ClaseCasilla::TipoProrrata)
                r.field(k).setValue(QStringLiteral("G"));
            else if (clase == ClaseCasilla::Porcentaje && c.name != QLatin1String("Porc"))
                // The territories share at most 100 between them.
                r.field(k).setValue(10.25 + k % 5);
            else if (c.name == QLatin1String("Porc"))
                r.field(k).setValue(62.25);
            else if (c.name.startsWith(QLatin1String("Telefono")))
                r.field(k).setValue(QStringLiteral("96%1").arg(k));
            else if (c.kind == xmlds::XmlValueKind::Amount)
                r.field(k).setValue(k + 1.25);
            else if (c.kind == xmlds::XmlValueKind::Integer)
                r.field(k).setValue(k + 1);
            else
                r.field(k).setValue(QStringLiteral("%1%2").arg(QChar(u'A' + k % 26)).arg(k).left(c.size));
        }
        // The totals of pages 2 to 4 the sums of their boxes, in the order
        // they are computed, as the confirmation files no other.
        const CatalogoCasillas &catalogo = CatalogoModelo390_2012();
        const auto campo = [&](const ClaveCasilla &Clave) -> ds::Field & {
            return r.fieldByName(catalogo.casilla(Clave).columna);
        };
        for (const SumaCasillas &s : catalogo.sumas()) {
            if (s.destino.pagina < 2 || s.destino.pagina > 4)
                continue;
            double total = 0;
            for (const SumaCasillas::Termino &t : s.terminos) {
                const ds::Field &f = campo(t.casilla);
                total += t.signo * (f.dataType() == ds::FieldType::String ? LeerImporte(f.asString()).value_or(0.0)
                                                                         : f.asFloat());
            }
            total = Redondear(total, Decimales);
            if (campo(s.destino).dataType() == ds::FieldType::String)
                campo(s.destino).setValue(QString::number(total, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
            else
                campo(s.destino).setValue(total);
        }
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")})
            << (i.empresa.dialogos.shown().empty() ? std::string() : i.empresa.dialogos.shown()[0].text.toStdString());
        confirmado = r.currentValues();
        ventana.close();
    }
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    const ds::RecordValues leido = ventana.tcModelo390_2012().currentValues();
    int comparados = 0;
    for (size_t k = 0; k < registro.fields().size(); ++k) {
        const xmlds::XmlRecordField &c = registro.fields()[k];
        // The filing takes the group number from its box on page 1.
        if (c.name == QLatin1String("NumGrupo"))
            continue;
        // The document leaves an amount of 0 out (the loader gave 0 for
        // some of the exempt supplies): it reads back empty, shown alike.
        if (c.kind == xmlds::XmlValueKind::Amount)
            EXPECT_NEAR(leido[int(k)].toDouble(), confirmado[int(k)].toDouble(), 1e-9) << c.name.toStdString();
        else
            EXPECT_EQ(xmlds::xmlValueText(c.kind, leido[int(k)]), xmlds::xmlValueText(c.kind, confirmado[int(k)]))
                << c.name.toStdString();
        ++comparados;
    }
    EXPECT_EQ(comparados, 416);
}

// Types a text into a box of page 1 with the focus on it, "ω" among it as
// the keyboard gives it.
void teclearTexto(TFormModelo390_2012 &Ventana, QLineEdit *Edit, const QString &Texto)
{
    Ventana.PageControl1()->setCurrentIndex(0);
    Edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->hasFocus(); }));
    QTest::keyClick(Edit, Qt::Key_End);
    for (const QChar c : Texto) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(Edit, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void salir(QLineEdit *Edit)
{
    QTest::keyClick(Edit, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Edit->hasFocus(); }));
}

QString textoNoAdmitido(const char *Casilla, const char *Caracter)
{
    return QStringLiteral("La casilla %1 de la página 1 no admite el carácter \"%2\", que ni la base de datos ni el "
                          "fichero de la Agencia Tributaria pueden guardar: escríbalo sin él.")
        .arg(QString::fromUtf8(Casilla), QString::fromUtf8(Caracter));
}

// A character the database or the filing document cannot hold ("ω", and
// "€", which the additional data's file would hold but the document's code
// page does not) is refused in Spanish where it is typed, naming the box and
// the character: the box keeps what it held, and the confirmation files
// what the boxes show.
TEST(Confirmacion2012, AKeptTextTheAdditionalDataCannotTakeIsRefusedInSpanishWhereItIsTyped)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    pulsar(ventana, "qvBotonNuevaLiquidacion");
    i.empresa.dialogos.clear();

    // The name of the second power of attorney, which only the additional
    // data keep (the joint filing's boxes, kept there too, have no place in
    // the 2012 document and are closed).
    EXPECT_FALSE(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_RazonSocial2"))->isEnabled());
    auto *razon = ventana.control<QLineEdit>(QStringLiteral("qvDBEditNombre_2"));
    teclearTexto(ventana, razon, QStringLiteral("ACME"));
    salir(razon);
    ASSERT_TRUE(i.empresa.dialogos.kinds().isEmpty());
    for (const char *caracter : {"ω", "€"}) {
        SCOPED_TRACE(caracter);
        i.empresa.dialogos.clear();
        teclearTexto(ventana, razon, QString::fromUtf8(caracter));
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u);
        EXPECT_EQ(i.empresa.dialogos.shown()[0].text,
                  textoNoAdmitido("\"Nombre\" de la fila 2 de \"Por poder,\" (Firma)", caracter));
        EXPECT_EQ(razon->text(), QStringLiteral("ACME"));
        salir(razon);
        EXPECT_EQ(i.empresa.dialogos.shown().size(), 1u);
    }

    // A notary of the second power of attorney.
    i.empresa.dialogos.clear();
    auto *notaria = ventana.control<QLineEdit>(QStringLiteral("qvDBEditNotaria_2"));
    teclearTexto(ventana, notaria, QStringLiteral("NOTARÍAω"));
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u);
    EXPECT_EQ(i.empresa.dialogos.shown()[0].text, textoNoAdmitido("\"Notaría\" de la fila 2 de \"Por poder,\" (Firma)", "ω"));
    EXPECT_EQ(notaria->text(), QStringLiteral("NOTARÍA"));
    salir(notaria);

    i.empresa.dialogos.clear();
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QHash<QString, QString> otros = LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(Nif, QStringLiteral("2012")));
    EXPECT_EQ(otros.value(QStringLiteral("Nombre_2")), QStringLiteral("ACME"));
    EXPECT_EQ(otros.value(QStringLiteral("Notaria_2")), QStringLiteral("NOTARÍA"));
}

TEST(Confirmacion2012, Box65IsKeptAndFiledInTheGeneralFormatAsBox84)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    pulsar(ventana, "qvBotonNuevaLiquidacion");
    TeclearCasilla(ventana, QStringLiteral("RegularizInversiones"), QStringLiteral("10,12"));
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    ASSERT_EQ(importe(ventana, QStringLiteral("ResRegimenSimplificado")), 0.0);
    // 65 = 47 - 64 with a decimal comma, held to the company's decimals as
    // the box shows it.
    const QString resultado = r.fieldByName(QStringLiteral("ResRegGeneral")).asString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+(,\\d{1,2})?$")).match(resultado).hasMatch()) << resultado.toStdString();
    const double esperado = Redondear(importe(ventana, QStringLiteral("TotalCuotasIVA")) - importe(ventana, QStringLiteral("SumDeducciones")), Decimales);
    EXPECT_NEAR(LeerImporte(resultado).value_or(0.5), esperado, 1e-9);
    EXPECT_NEAR(importe(ventana, QStringLiteral("LiqAnual_SumResultados")), esperado, 1e-9);
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_ResRegGeneral"))->text(),
              FormatearNumero(QStringLiteral("#,##0.00"), esperado));

    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QByteArray bytes = empresa390::leerFichero(i.guardada());
    EXPECT_EQ(elemento(bytes, "ResRegGeneral"), QString(resultado).replace(',', '.'));
    EXPECT_EQ(elemento(bytes, "SumResultados"), elemento(bytes, "ResRegGeneral"));
}

TEST(Confirmacion2012, AnEmptiedExemptSupplyOrBox93IsFiledAsZero)
{
    Instalacion i;
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    pulsar(ventana, "qvBotonNuevaLiquidacion");
    anterior390::VaciarEntregasYCasilla93(ventana, QStringLiteral("ExportacionesExentasConDrchoDed"),
                                          [&](const QString &c) { return importe(ventana, c); });
    const double volumen = importe(ventana, QStringLiteral("TotalVolOp"));
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});

    const QByteArray bytes = empresa390::leerFichero(i.guardada());
    for (const char *e : {"EntregasIntracomunitariasExentas", "ExportacionesExentasConDrchoDeduccion",
                          "EntregasBienesInstalacionOtrosEM", "ComCuotasEjercicioAnteriorTerrComun"})
        EXPECT_FALSE(bytes.contains(QByteArray("<") + e + ">")) << e;
    EXPECT_FALSE(bytes.contains(">2000<"));
    EXPECT_EQ(elemento(bytes, "TotalVolOp"), ImporteXml(volumen));
    EXPECT_EQ(elemento(bytes, "ResLiqAnualTerrComun"), elemento(bytes, "ResTerrComun"));
    EXPECT_EQ(empresa390::leerFichero(i.copia()), bytes);
}

TEST(Confirmacion2012, TheSignaturesMonthPickedIsFiledAndReadBack)
{
    Instalacion i;
    QString elegido;
    {
        TFormModelo390_2012 ventana(i.empresa.datos);
        abrir(ventana);
        pulsar(ventana, "qvBotonNuevaLiquidacion");
        elegido = anterior390::ElegirOtroMes(ventana);
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }
    EXPECT_EQ(elemento(empresa390::leerFichero(i.guardada()), "Mes"), elegido);
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    EXPECT_EQ(anterior390::MesMostrado(ventana), elegido);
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
        pulsar(inicial, "qvBotonNuevaLiquidacion");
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
    pulsar(b, "qvBotonNuevaLiquidacion");
    TeclearCasilla(b, QStringLiteral("Tipo21_BI4"), QStringLiteral("777"));
    auto *fechaPoderB = b.control<QLineEdit>(QStringLiteral("qvDBEditFechaPoder_2"));
    teclearTexto(b, fechaPoderB, QStringLiteral("03/04/2012"));
    salir(fechaPoderB);
    ASSERT_EQ(fechaPoderB->text(), QStringLiteral("03/04/2012"));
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

// A first confirmation with box 194 at 900, filled by the loaders from a
// purchase at 16 %, which only the additional data keep; the window closed.
void confirmarPrimera(Instalacion &i)
{
    comprarAl16(i, {{1, 0, "B", 900}});
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    pulsar(ventana, "qvBotonNuevaLiquidacion");
    ASSERT_DOUBLE_EQ(importe(ventana, QStringLiteral("Tipo16_BI1")), 900.0);
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    ventana.close();
    i.empresa.dialogos.clear();
    i.navegador.clear();
}

// The additional data cannot take their name once the document has taken
// its own: the document goes back as it was in both places, the error is
// shown, nothing is handed to the agency, and the next opening is silent.
TEST(Confirmacion2012, AdditionalDataThatCannotBeWrittenPutTheDocumentBack)
{
    Instalacion i;
    confirmarPrimera(i);
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    const QByteArray otros = empresa390::leerFichero(RutaOtrosXml());
    {
        TFormModelo390_2012 ventana(i.empresa.datos);
        abrir(ventana);
        TeclearCasilla(ventana, QStringLiteral("Tipo4_BI7"), QStringLiteral("5700"));
        TeclearCasilla(ventana, QStringLiteral("Tipo21_BI7"), QStringLiteral("1900"));
        const QString ini = RutaOtrosXml();
        ReplacementFile::setAfterWriteForTests([ini](const QString &Temporal) {
            if (Temporal.startsWith(ini + QLatin1Char('.')))
                QFile::remove(Temporal);
        });
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ReplacementFile::setAfterWriteForTests({});
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
        EXPECT_TRUE(i.textos(QStringLiteral("ShowMessage")).front().contains(QStringLiteral("OtrosXML.ini")));
        EXPECT_TRUE(i.navegador.opened().isEmpty());
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
        EXPECT_EQ(empresa390::leerFichero(i.copia()), guardada);
        EXPECT_EQ(empresa390::leerFichero(RutaOtrosXml()), otros);
        ventana.close();
    }
    i.empresa.dialogos.clear();
    TFormModelo390_2012 ventana(i.empresa.datos);
    abrir(ventana);
    EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_DOUBLE_EQ(importe(ventana, QStringLiteral("Tipo16_BI1")), 900.0);
}

// The program folder on a real disk that fills up while a confirmation
// writes: once the stored document's temporary file is whole, the disk
// takes no more. The additional data fail at once with the system's reason
// (never "in use"), nothing is handed over and no success is told. The
// stored document goes back by its second name, needing no space: every
// file is byte for byte as before and the next opening finds nothing to
// tell. Where no second name can be made (something in its way), the
// document cannot go back on the full disk: the notice says that the
// stored return and its additional data now differ and what the next
// opening does, and that opening does it.
TEST(Confirmacion2012, AProgramFolderThatFillsUpAtTheAdditionalDataPutsTheDocumentBack)
{
    for (const bool sinSegundoNombre : {false, true}) {
        SCOPED_TRACE(sinSegundoNombre ? "no second name for the stored document" : "kept by a second name");
        DiscoLleno disco(1024);
        if (!disco.montado())
            GTEST_SKIP() << disco.motivo().toStdString();
        Instalacion i;
        confirmarPrimera(i);
        // The program folder, with that first confirmation, moved onto the disk.
        const QDir original(places::programFolder());
        QDirIterator ficheros(original.path(), QDir::Files, QDirIterator::Subdirectories);
        while (ficheros.hasNext()) {
            const QString ruta = ficheros.next();
            disco.escribir(original.relativeFilePath(ruta), empresa390::leerFichero(ruta));
        }
        places::setProgramFolder(disco.ruta());
        const QString guardada = disco.ruta() + QStringLiteral("Mod_Oficiales/Modelo390/") + i.nombre();
        // Open in another program too, the replaced document keeps its
        // space on the disk until that program lets it go.
        QFile abierto(guardada);
        if (sinSegundoNombre) {
            ASSERT_TRUE(QDir().mkpath(guardada + QStringLiteral(".anterior/ocupado")));
            ASSERT_TRUE(abierto.open(QIODevice::ReadOnly));
        }
        const QByteArray documento = empresa390::leerFichero(guardada);
        const QByteArray otros = empresa390::leerFichero(RutaOtrosXml());
        ASSERT_TRUE(otros.contains("HuellaXML"));
        ASSERT_EQ(empresa390::leerFichero(i.copia()), documento);
        {
            TFormModelo390_2012 ventana(i.empresa.datos);
            abrir(ventana);
            TeclearCasilla(ventana, QStringLiteral("Tipo21_BI7"), QStringLiteral("1900"));
            const QStringList antes = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
            ReplacementFile::setAfterWriteForTests([&](const QString &Temporal) {
                if (Temporal.startsWith(guardada + QLatin1Char('.')))
                    disco.llenar();
            });
            QElapsedTimer reloj;
            reloj.start();
            pulsar(ventana, "qvBotonConfirmarDeclaracion");
            ReplacementFile::setAfterWriteForTests({});
            EXPECT_LT(reloj.elapsed(), 5000);

            ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
            const QString aviso = i.textos(QStringLiteral("ShowMessage")).front();
            const QString motivo = QString::fromLocal8Bit(std::strerror(ENOSPC));
            const QString errorIni = QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                         .arg(ENOSPC)
                                         .arg(QDir::toNativeSeparators(RutaOtrosXml()), motivo);
            EXPECT_TRUE(i.navegador.opened().isEmpty());
            EXPECT_EQ(empresa390::leerFichero(i.copia()), documento);
            EXPECT_EQ(empresa390::leerFichero(RutaOtrosXml()), otros);
            QStringList quedan = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
            quedan.removeAll(QStringLiteral(".relleno"));
            EXPECT_EQ(quedan, antes);
            EXPECT_EQ(QDir(disco.ruta() + QStringLiteral("Mod_Oficiales/Modelo390")).entryList(QDir::Files),
                      (QStringList{QStringLiteral("MOD390_2012.xml"), i.nombre()}));
            if (sinSegundoNombre) {
                EXPECT_TRUE(aviso.startsWith(errorIni + QStringLiteral("\r\n\r\nNo se ha podido devolver a su estado "
                                                                       "anterior:\r\nError %1 al grabar el fichero %2: %3")
                                                            .arg(ENOSPC)
                                                            .arg(guardada, motivo)))
                    << aviso.toStdString();
                EXPECT_TRUE(aviso.contains(QStringLiteral("no coinciden. Al abrir de nuevo esta declaración se avisará")))
                    << aviso.toStdString();
                EXPECT_NE(empresa390::leerFichero(guardada), documento);
            } else {
                // The system's reason, then what was kept.
                EXPECT_EQ(aviso.toStdString(),
                          (errorIni
                           + QStringLiteral("\r\n\r\nNo se ha guardado nada: la declaración guardada, sus datos "
                                            "adicionales (\"OtrosXML.ini\") y el fichero para la Agencia "
                                            "Tributaria\r\n%1\r\nsiguen como estaban.")
                                 .arg(QDir::toNativeSeparators(i.copia())))
                              .toStdString());
                EXPECT_EQ(empresa390::leerFichero(guardada), documento);
            }
            ventana.close();
        }
        abierto.close();
        i.empresa.dialogos.clear();
        TFormModelo390_2012 ventana(i.empresa.datos);
        abrir(ventana);
        if (sinSegundoNombre) {
            // As the notice said: told, the agency copy withdrawn.
            ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            EXPECT_TRUE(i.empresa.dialogos.shown()[0].text.contains(QStringLiteral("no terminó")));
            EXPECT_FALSE(QFile::exists(i.copia()));
        } else {
            EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
            EXPECT_DOUBLE_EQ(importe(ventana, QStringLiteral("Tipo16_BI1")), 900.0);
        }
        ventana.close();
    }
}

// What the opening finds of the last confirmation, each case over a first
// one stored whole: a section kept before it named its document opens
// silently; a confirmation that ended before its document took its name
// (a temporary file left) stored nothing, which is told, and an agency copy
// already replaced is put back as the stored document, which is told too; a
// document the section does not name was stored without its additional
// data, which is told, its agency copy withdrawn and boxes 48 and 49 added
// up again from the rows shown.
TEST(Confirmacion2012, TheOpeningTellsOfAConfirmationThatDidNotFinish)
{
    const QString seccion = SeccionOtrosXml(Nif, QStringLiteral("2012"));
    enum class Aviso { Ninguno, NadaGuardado, CopiaRepuesta, SinDatosAdicionales };
    const struct {
        const char *caso;
        std::function<void(Instalacion &)> dejar;
        Aviso aviso;
        bool copia;
    } casos[] = {
        {"section without a stamp",
         [&](Instalacion &) {
             IniFile ini(RutaOtrosXml());
             ini.deleteKey(seccion, ClaveHuellaOtrosXml);
             ini.save();
         },
         Aviso::Ninguno, true},
        {"ended before the document took its name",
         [&](Instalacion &i) {
             QFile otro(i.guardada() + QStringLiteral(".ab12cd.tmp"));
             ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
             otro.write("<AEATIVA2012>otra</AEATIVA2012>\r\n");
         },
         Aviso::NadaGuardado, true},
        {"ended before the document took its name, the agency copy replaced",
         [&](Instalacion &i) {
             for (const QString &f : {i.guardada() + QStringLiteral(".ab12cd.tmp"), i.copia()}) {
                 QFile otro(f);
                 ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
                 otro.write("<AEATIVA2012>otra</AEATIVA2012>\r\n");
             }
         },
         Aviso::CopiaRepuesta, true},
        {"a document the section does not name",
         [&](Instalacion &) {
             IniFile ini(RutaOtrosXml());
             ini.writeString(seccion, ClaveHuellaOtrosXml, HuellaOtrosXml("otro documento"));
             ini.save();
         },
         Aviso::SinDatosAdicionales, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Instalacion i;
        confirmarPrimera(i);
        c.dejar(i);
        if (c.aviso == Aviso::SinDatosAdicionales) {
            // The document counts in box 48 more than the rows kept apart.
            const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
            ds::RecordValues v = xmlds::readXmlRecordFile(registro, i.guardada());
            v[registro.indexOf(QStringLiteral("Total_BI1"))] = v[registro.indexOf(QStringLiteral("Total_BI1"))].toDouble() + 1000;
            QFile f(i.guardada());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012")));
        }
        const QByteArray documento = empresa390::leerFichero(i.guardada());

        TFormModelo390_2012 ventana(i.empresa.datos);
        abrir(ventana);
        switch (c.aviso) {
        case Aviso::Ninguno:
            EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
            break;
        case Aviso::NadaGuardado:
            ASSERT_EQ(i.textos(QStringLiteral("Aviso")),
                      QStringList{QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó "
                                                 "nada de ella: la declaración guardada y el fichero para la Agencia "
                                                 "Tributaria\r\n")
                                  + QDir::toNativeSeparators(i.copia())
                                  + QStringLiteral("\r\nsiguen como estaban antes de esa confirmación.")});
            break;
        case Aviso::CopiaRepuesta:
            ASSERT_EQ(i.textos(QStringLiteral("Aviso")),
                      QStringList{QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó "
                                                 "nada de ella: la declaración guardada sigue como estaba, y el "
                                                 "fichero para la Agencia Tributaria\r\n")
                                  + QDir::toNativeSeparators(i.copia())
                                  + QStringLiteral("\r\nno la contenía y se ha repuesto como estaba antes de esa "
                                                   "confirmación.")});
            break;
        case Aviso::SinDatosAdicionales:
            ASSERT_EQ(i.textos(QStringLiteral("Aviso")).size(), 1);
            EXPECT_TRUE(i.textos(QStringLiteral("Aviso")).front().startsWith(
                QStringLiteral("La última confirmación de esta declaración no terminó: se guardó su fichero pero no "
                               "sus datos adicionales")));
            break;
        }
        EXPECT_EQ(i.empresa.dialogos.kinds().size(), c.aviso == Aviso::Ninguno ? 0 : 1);
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), documento);
        EXPECT_EQ(QFile::exists(i.copia()), c.copia);
        if (c.copia) {
            EXPECT_EQ(empresa390::leerFichero(i.copia()), documento);
        }
        EXPECT_EQ(QDir(i.carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList{});
        EXPECT_DOUBLE_EQ(importe(ventana, QStringLiteral("Tipo16_BI1")), 900.0);
        double bases = 0;
        for (const char *f : {"Tipo4_BI7", "Tipo7_BI1", "Tipo8_BI6", "Tipo10_BI6", "Tipo16_BI1", "Tipo18_BI7", "Tipo21_BI7"})
            bases += importe(ventana, QString::fromLatin1(f));
        EXPECT_NEAR(importe(ventana, QStringLiteral("Total_BI1")), bases, 1e-6);
        EXPECT_TRUE(i.navegador.opened().isEmpty());
        ventana.close();
    }
}

} // namespace
