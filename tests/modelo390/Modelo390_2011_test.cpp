// The 2011 return window over a generated company: a stored return opened
// from its file (amounts held with a comma and shown by the form's display,
// an unreadable one told once), the template that leaves the store empty
// until a new return, new returns appended and the last one worked on, the
// group regime's boxes bound to the record, and pictures of the pages.
#include "capturas_paginas.h"
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/PaginasModelo390.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/DisenoModelo390_2011.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"
#include "platform/dataset/Field.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "support/Rueda.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones(bool personaFisica = false)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 2011;
    o.fiscalYear = 2011;
    o.vatBookEntries = 60;
    o.naturalPerson = personaFisica;
    return o;
}

// Builds the Mod_Oficiales/Modelo390 folder under the company's folder, creating it with mkpath if
// it is missing. The path ends in a slash, so callers append a bare file name, and both a stored
// return and the template land in the same place.
QString carpetaModelo(EmpresaModelo390 &empresa)
{
    const QString carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
    QDir().mkpath(carpeta);
    return carpeta;
}

// The program folder of the test with our template in place.
QString conPlantilla(EmpresaModelo390 &empresa)
{
    const QString carpeta = carpetaModelo(empresa);
    // Copies the built 2011 template under its plain name, MOD390_2011.xml, with no NIF in it.
    // After the window opens, the tests expect a stored file named with the company's NIF, so the
    // window works from this template.
    QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2011.xml"),
                carpeta + QStringLiteral("MOD390_2011.xml"));
    return carpeta;
}

QString nif(EmpresaModelo390 &empresa)
{
    // The company's DNI_EMP field names each stored return file. Uppercased, it is also the NIF a
    // new return writes into the record.
    return empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString();
}

// A stored return of the company with those values, every other field empty.
void guardar(EmpresaModelo390 &empresa, const QList<QPair<const char *, QString>> &Valores)
{
    // Makes a record sized to the layout's field count and sets each listed field at the index
    // indexOf gives it. Every other field keeps its default. The record is written as XML to
    // MOD390_<nif>_2011.xml, the file the window opens.
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2011();
    ds::RecordValues v(int(registro.fields().size()));
    for (const auto &[campo, valor] : Valores)
        v[registro.indexOf(QString::fromLatin1(campo))] = valor;
    QFile f(carpetaModelo(empresa) + QStringLiteral("MOD390_%1_2011.xml").arg(nif(empresa)));
    // ASSERT_TRUE inside a void helper only ends the helper, so the calling test goes on running
    // with no stored return.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(VolcadoXmlModelo390_2011(v));
}

void abrir(TFormModelo390_2011 &ventana)
{
    // Waiting until the window is exposed lets clicks, focus and wheel events reach real widgets
    // with real geometry.
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
}

void pulsar(QWidget *w)
{
    // With no position given, QTest clicks at the widget's centre. This is how a box a click
    // changes gets its answer written.
    QTest::mouseClick(w, Qt::LeftButton);
}

QString texto(TFormModelo390_2011 &ventana, const char *campo)
{
    // Reads the text held in the record, not what the control displays. Several tests check both,
    // because a held "1234,5" is displayed as "1.234,50".
    return ventana.tcModelo390().fieldByName(QString::fromLatin1(campo)).asString();
}

int registros(xmlds::XmlRecordDataSet &r)
{
    // An appended record that is not yet posted is not part of recordCount. Counting the Insert
    // state makes an empty store with one new return give 0 + 1 = 1.
    return r.recordCount() + (r.state() == ds::DataSetState::Insert ? 1 : 0);
}

TEST(FormModelo390_2011, AStoredReturnHoldsItsAmountsWithACommaAndShowsThemAsTheForm)
{
    EmpresaModelo390 empresa(opciones());
    // The file holds amounts with a point and no thousands mark. The record then holds "1234,5",
    // and the box shows "1.234,50" with a thousands point and two decimals. An empty Tipo16_Cuota1
    // is held as "0" and shown empty.
    guardar(empresa, {{"Tipo16_BI1", QStringLiteral("1234.5")},
                      {"Tipo16_Cuota1", QString()},
                      {"ResRegGeneral", QStringLiteral("1500.25")},
                      {"Comun", QStringLiteral("100")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("  Modelo 390"));
    EXPECT_EQ(ventana.size(), QSize(960, 682));
    // A readable stored return raises no dialog. When it fails, the message lists every dialog
    // kind that was shown.
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();
    // The opened return is left in Edit, ready for typing.
    EXPECT_EQ(ventana.tcModelo390().state(), ds::DataSetState::Edit);

    EXPECT_EQ(texto(ventana, "Tipo16_BI1"), QStringLiteral("1234,5"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo16_BI1"))->text(), QStringLiteral("1.234,50"));
    // An empty amount is held as "0" and shows empty.
    EXPECT_EQ(texto(ventana, "Tipo16_Cuota1"), QStringLiteral("0"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo16_Cuota1"))->text(), QString());
    EXPECT_EQ(texto(ventana, "ResRegGeneral"), QStringLiteral("1500,25"));
    // "1500.25" is held as "1500,25" and shown as "1.500,25".
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_ResRegGeneral"))->text(), QStringLiteral("1.500,25"));
    // A plain amount shows as it is held.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Comun"))->text(), QStringLiteral("100"));
    // The first "Por poder," block comes from the company.
    EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEditNif_1"))->text(),
              empresa.empresa.fieldByName(QStringLiteral("REPRESENTANTE_NIF_EMP")).asString());
}

TEST(FormModelo390_2011, AnUnreadableAmountShowsEmptyAndIsToldOnce)
{
    EmpresaModelo390 empresa(opciones());
    // "12a" cannot be read as an amount. The box stays empty, and the only notice is one "Aviso"
    // whose text is the bad value.
    guardar(empresa, {{"Tipo4_BI1", QStringLiteral("12a")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    auto *edit = ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo4_BI1"));
    EXPECT_EQ(edit->text(), QString());
    // Repaints and other pages ask for the text again: no second notice.
    ventana.PageControl1()->setCurrentIndex(1);
    QTest::qWait(20);
    ventana.tcModelo390().fieldByName(QStringLiteral("Tipo4_BI1")).displayText();
    ventana.tcModelo390().fieldByName(QStringLiteral("Tipo4_BI1")).displayText();
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(empresa.dialogos.shown().front().text, QStringLiteral("12a"));
    // Another value in the box is told in its turn.
    ventana.tcModelo390().fieldByName(QStringLiteral("Tipo4_BI1")).setAsString(QStringLiteral("x1"));
    // A different bad value, set through setAsString, brings a second notice, for two in all.
    EXPECT_EQ(empresa.dialogos.kinds().size(), 2);
}

TEST(FormModelo390_2011, ATypedAmountIsKeptAsTheRecordsTextAndABadOneIsRefused)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    ds::Field &base = ventana.tcModelo390().fieldByName(QStringLiteral("Tipo7_BI1"));
    // setText reads the displayed form: the thousands point is dropped and the comma stays, so
    // "1.234,56" is held as "1234,56".
    base.setText(QStringLiteral("1.234,56"));
    EXPECT_EQ(base.asString(), QStringLiteral("1234,56"));
    // A point is the thousands point, as in every amount box: what it
    // cannot group is refused, not read as decimals; so are more decimals
    // than the company's and an exponent. The field keeps its text.
    for (const char *malo : {"99.5", "0.125", "100,555", "1e5"}) {
        // Each refused text throws, and the held text stays "1234,56". In "99.5" the point cannot
        // group thousands, "0.125" is likewise not read as decimals, "100,555" has more decimals
        // than the company's, and "1e5" is an exponent.
        EXPECT_ANY_THROW(base.setText(QString::fromLatin1(malo))) << malo;
        EXPECT_EQ(base.asString(), QStringLiteral("1234,56")) << malo;
    }
    // An empty text is held as "0", the same as an empty amount read from the file.
    base.setText(QString());
    EXPECT_EQ(base.asString(), QStringLiteral("0"));
    // A word is refused, and the held "0" stays.
    EXPECT_ANY_THROW(base.setText(QStringLiteral("doce")));
    EXPECT_EQ(base.asString(), QStringLiteral("0"));
}

TEST(FormModelo390_2011, TheTemplateLeavesNoRecordUntilANewReturnAppendsOne)
{
    EmpresaModelo390 empresa(opciones());
    const QString carpeta = conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    // Only the template was in the folder, yet after opening the return named with the NIF exists.
    // The store inside it holds no record.
    const QString guardada = carpeta + QStringLiteral("MOD390_%1_2011.xml").arg(nif(empresa));
    EXPECT_TRUE(QFile::exists(guardada));
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390();
    EXPECT_EQ(registros(r), 0);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();

    // The button's handler is called directly. It appends one record, left in Insert, and fills
    // the header: model 390, fiscal year 2011 twice, a ten-character Sello, the current year and
    // day, and the uppercased NIF.
    ventana.qvBotonNuevaLiquidacionClick();
    EXPECT_EQ(registros(r), 1);
    EXPECT_EQ(texto(ventana, "CodModelo"), QStringLiteral("390"));
    EXPECT_EQ(texto(ventana, "IdDoc_Ejercicio"), QStringLiteral("2011"));
    EXPECT_EQ(texto(ventana, "Devengo_Ejercicio"), QStringLiteral("2011"));
    EXPECT_EQ(texto(ventana, "Sello").size(), 10);
    // Anno and Dia are compared with today's date, read again at the moment of comparison.
    EXPECT_EQ(texto(ventana, "Anno"), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(texto(ventana, "Dia"), QString::number(QDate::currentDate().day()));
    EXPECT_EQ(texto(ventana, "IdentPersJuridica_NIF"), nif(empresa).toUpper());
    EXPECT_EQ(texto(ventana, "Nombre1"), QString());
    // Every amount holds a text: "0" or what the books gave.
    EXPECT_EQ(texto(ventana, "Tipo4_BI2"), QStringLiteral("0"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo4_BI2"))->text(), QString());
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Nombre"))->text(), texto(ventana, "RazonSocial1"));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

TEST(FormModelo390_2011, TwoNewReturnsGiveTwoRecordsAndTheWindowWorksOnTheSecond)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390();
    ventana.qvBotonNuevaLiquidacionClick();
    // A change to the first one stays with it.
    r.fieldByName(QStringLiteral("NumGrupo")).setAsString(QStringLiteral("PRIMERA"));
    // The second click keeps the first record. After posting, the count is 2, the new record is
    // the second, and the first still holds "PRIMERA". The new record starts with NumGrupo null.
    ventana.qvBotonNuevaLiquidacionClick();
    EXPECT_EQ(registros(r), 2);
    EXPECT_EQ(r.state(), ds::DataSetState::Insert);
    EXPECT_TRUE(r.fieldByName(QStringLiteral("NumGrupo")).isNull());
    EXPECT_EQ(texto(ventana, "CodModelo"), QStringLiteral("390"));
    r.post();
    EXPECT_EQ(r.recNo(), 2);
    r.first();
    EXPECT_EQ(r.fieldByName(QStringLiteral("NumGrupo")).asString(), QStringLiteral("PRIMERA"));
}

TEST(FormModelo390_2011, ANewReturnHoldsWhatTheLoadersGiveForEveryBox)
{
    fixtures::DemoCompanyOptions o = opciones();
    // With 400 book entries, the loaders have enough movements to fill several amount boxes.
    o.vatBookEntries = 400;
    EmpresaModelo390 empresa(o);
    conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();

    // The loaders run apart over every amount at 0, as a new return starts.
    const CatalogoCasillas &catalogo = CatalogoModelo390_2011();
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2011();
    // Rebuilds the window's starting point apart from it: every catalogue box whose column is an
    // amount is set to 0.0. Boxes that are not amounts are left out of the values.
    ValoresCasillas esperado;
    for (const Casilla &c : catalogo.casillas()) {
        if (EsImporteModelo390_2011(registro.indexOf(c.columna)))
            esperado.asignar(c.clave, 0.0);
    }
    // Runs the same loaders over the company's query database and transaction, with the same
    // Decimales. This fills esperado in place and returns the page 6 result, which is compared
    // below with the window's working values.
    const ResultadoPagina6 pagina6 = CargarModelo390Anterior(DisenoModelo390_2011(), *empresa.datos.qConsultas.database(),
                                                             *empresa.datos.qConsultas.transaction(), Decimales, esperado);
    int conImporte = 0;
    for (const Casilla &c : catalogo.casillas()) {
        if (!EsImporteModelo390_2011(registro.indexOf(c.columna)))
            continue;
        // Each amount column must hold exactly the text TextoImporteModelo390_2011 makes from the
        // loaded value for that key, with "0" for an untouched amount.
        EXPECT_EQ(texto(ventana, c.columna.toLatin1().constData()),
                  TextoImporteModelo390_2011(esperado.importe(c.clave), c.clave))
            << c.columna.toStdString();
        // Counts the boxes the books filled. More than five shows the comparison did not pass only
        // because every box was zero.
        conImporte += esperado.importe(c.clave) != 0;
    }
    EXPECT_GT(conImporte, 5) << "the books gave amounts";
    EXPECT_DOUBLE_EQ(ventana.Trabajo().EntregasBienesInstalacionOtrosEM, pagina6.EntregasBienesInstalacionOtrosEM);
    // ComCuotasEjercicioAnteriorTC is expected at 0 in the window's working values.
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ComCuotasEjercicioAnteriorTC, 0.0);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

TEST(FormModelo390_2011, ANaturalPersonWhoIsHisOwnRepresentativeGetsNoRepresentativesData)
{
    EmpresaModelo390 empresa(opciones(true));
    // LOWER makes the representative's NIF differ from DNI_EMP only in case. The test expects it
    // still to count as the taxpayer himself, so the NIF match ignores case.
    empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET REPRESENTANTE_NIF_EMP = LOWER(DNI_EMP), "
                                    "REPRESENTANTE_VIAPUBLICA_EMP = \"MAYOR\", TELEFONO1_EMP = \"911111111\", "
                                    "REPRESENTANTE_TELEFONO1_EMP = \"922222222\""));
    // Closing and reopening the company record picks up the UPDATE before the new return reads it.
    empresa.empresa.close();
    empresa.empresa.open();
    conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    EXPECT_EQ(texto(ventana, "Ident_NIF1"), nif(empresa).toUpper());
    // When the representative is the taxpayer, none of the representative's data is copied: no
    // second NIF, street, phone or postcode, and Ape12 stays null. Telefono1 keeps the company's
    // own phone, 911111111.
    for (const char *campo : {"Ident_NIF2", "ViaPublica", "Telefono2", "CPostal"})
        EXPECT_EQ(texto(ventana, campo), QString()) << campo;
    EXPECT_TRUE(ventana.tcModelo390().fieldByName(QStringLiteral("Ape12")).isNull());
    EXPECT_EQ(texto(ventana, "Telefono1"), QStringLiteral("911111111"));

    // Another representative fills the block, his phone the company's too.
    empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET REPRESENTANTE_NIF_EMP = \"00000001R\""));
    empresa.empresa.close();
    empresa.empresa.open();
    // A different representative NIF fills the block with his street. Telefono1 becomes his phone,
    // 922222222, in place of the company's.
    ventana.qvBotonNuevaLiquidacionClick();
    EXPECT_EQ(texto(ventana, "Ident_NIF2"), QStringLiteral("00000001R"));
    EXPECT_EQ(texto(ventana, "ViaPublica"), QStringLiteral("MAYOR"));
    EXPECT_EQ(texto(ventana, "Telefono1"), QStringLiteral("922222222"));
}

TEST(FormModelo390_2011, TheGroupMarksOfTheStoredReturnOpenTheGroupControls)
{
    EmpresaModelo390 empresa(opciones());
    // The group mark and the dependent mark read from the file open all eight group controls. The
    // previous-return number, qvDBEdit19 and qvDBComboBox3 stay disabled.
    guardar(empresa, {{"GrupoEntidades", QStringLiteral("X")},
                      {"Dependiente", QStringLiteral("X")},
                      {"NumGrupo", QStringLiteral("G12")},
                      {"NIFEntidadDominante", QStringLiteral("B12345678")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    for (const char *nombre : {"qvDBEdit_NGrupo", "qvDBEdit_Dominante", "qvDBEdit_Dependiente", "qvDBEdit_Tipo_Esp_SI",
                               "qvDBEdit_Tipo_Esp_NO", "qvDBEdit_Liq_Ult_Per_SI", "qvDBEdit_Liq_Ult_Per_NO",
                               "qvDBEdit_Nif_Dominante"})
        EXPECT_TRUE(ventana.control<QWidget>(QString::fromLatin1(nombre))->isEnabled()) << nombre;
    EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_NGrupo"))->text(), QStringLiteral("G12"));
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Num_Decl_Anter"))->isEnabled());
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit19"))->isEnabled());
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBComboBox3"))->isEnabled());

    // Removing the group mark empties the eight group fields at once.
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Tipo_Esp_SI")));
    EXPECT_EQ(texto(ventana, "Art.6.5_SI"), QStringLiteral("X"));
    // Clicking the group mark again removes it. All eight group fields are emptied together and
    // the group number box is disabled.
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Reg_Esp")));
    for (const char *campo : {"GrupoEntidades", "NumGrupo", "Dominante", "Dependiente", "Art.6.5_SI", "Art.6.5_NO",
                              "UltAutoliquid_SI", "UltAutoliquid_NO"})
        EXPECT_EQ(texto(ventana, campo), QString()) << campo;
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_NGrupo"))->isEnabled());
    // No dialog appears during the group clicks.
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

TEST(FormModelo390_2011, ClicksWriteTheAnswersIntoTheRecordPuttingItInEditFirst)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390();
    // Posting leaves the record in Browse. The next click must put it back into Edit before it
    // writes "X".
    r.post();
    EXPECT_EQ(r.state(), ds::DataSetState::Browse);
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Reg_Esp")));
    EXPECT_EQ(r.state(), ds::DataSetState::Edit);
    EXPECT_EQ(texto(ventana, "GrupoEntidades"), QStringLiteral("X"));
    r.post();
    // The SI/NO pair holds one mark. The first click on SI marks SI. The second click on SI moves
    // the mark to NO and empties SI.
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Liq_Ult_Per_SI")));
    EXPECT_EQ(texto(ventana, "UltAutoliquid_SI"), QStringLiteral("X"));
    EXPECT_EQ(texto(ventana, "UltAutoliquid_NO"), QString());
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Liq_Ult_Per_SI")));
    EXPECT_EQ(texto(ventana, "UltAutoliquid_SI"), QString());
    EXPECT_EQ(texto(ventana, "UltAutoliquid_NO"), QStringLiteral("X"));
    // Dependiente enables the parent's NIF box. Dominante then takes the mark from Dependiente and
    // disables that box again.
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dependiente")));
    EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Nif_Dominante"))->isEnabled());
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dominante")));
    EXPECT_EQ(texto(ventana, "Dominante"), QStringLiteral("X"));
    EXPECT_EQ(texto(ventana, "Dependiente"), QString());
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Nif_Dominante"))->isEnabled());
    // A box a click changes takes no typing.
    QTest::keyClicks(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dominante")), QStringLiteral("Q"));
    EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dominante"))->text(), QStringLiteral("X"));
    // The substitute-return mark enables the box for the previous return's number.
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Decl_Sust")));
    EXPECT_EQ(texto(ventana, "DecSustitutiva"), QStringLiteral("X"));
    EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Num_Decl_Anter"))->isEnabled());
}

TEST(FormModelo390_2011, ClickingOnAnEmptyStoreAppendsTheRecordFirst)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    // When the store is empty, the click first appends a record and then writes its "X". The count
    // is 1 because the appended record is in Insert.
    pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dev_Mensual")));
    EXPECT_EQ(registros(ventana.tcModelo390()), 1);
    EXPECT_EQ(texto(ventana, "RegDevMensual"), QStringLiteral("X"));
}

TEST(FormModelo390_2011, TheRepresentativesPhoneTypedIsTheTaxpayersToo)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {{"Telefono1", QStringLiteral("911111111")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    EXPECT_EQ(texto(ventana, "Telefono1"), QStringLiteral("911111111"));
    // After a phone is typed into Telefono2, Telefono1 holds the same "933" and replaces the
    // stored "911111111".
    TeclearCasilla(ventana, QStringLiteral("Telefono2"), QStringLiteral("933"));
    EXPECT_EQ(texto(ventana, "Telefono2"), QStringLiteral("933"));
    EXPECT_EQ(texto(ventana, "Telefono1"), QStringLiteral("933"));
}

TEST(FormModelo390_2011, TheMainActivityAndKeyGoToTheRecord)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    auto *actividad = ventana.control<QComboBox>(QStringLiteral("qvDBComboBoxActividad_1"));
    ASSERT_GT(actividad->count(), 0);
    // setCurrentIndex does not emit activated; in Qt, activated comes only from user choice. The
    // test emits it itself so the form's handler runs. Descripcion takes the first 40 characters
    // of the item, and Epigrafe gets a value.
    actividad->setCurrentIndex(0);
    emit actividad->activated(0);
    EXPECT_EQ(texto(ventana, "Descripcion"), actividad->itemText(0).left(40));
    EXPECT_FALSE(texto(ventana, "Epigrafe").isEmpty());
    auto *clave = ventana.control<QComboBox>(QStringLiteral("qvDBComboBox2"));
    // Choosing index 5 in the key picker holds "5" in Clave, and the code box qvDBEdit18 shows
    // "5".
    clave->setCurrentIndex(5);
    emit clave->activated(5);
    EXPECT_EQ(texto(ventana, "Clave"), QStringLiteral("5"));
    EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit18"))->text(), QStringLiteral("5"));
}

TEST(FormModelo390_2011, TheWheelOverAKeyPickerNeverClickedScrollsThePageAndLeavesTheKey)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {{"Clave", QStringLiteral("1")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    auto *clave = ventana.control<QComboBox>(QStringLiteral("qvDBComboBox2"));
    auto *codigo = ventana.control<QLineEdit>(QStringLiteral("qvDBEdit18"));
    ASSERT_TRUE(clave->isVisible());
    // The user is typing elsewhere on page 1 and scrolls it with the wheel,
    // the pointer resting over the main activity's key.
    codigo->setFocus();
    ASSERT_TRUE(codigo->hasFocus());
    const int indice = clave->currentIndex();
    // The scroll offset read before the turn must grow after two wheel steps. The key's index,
    // Clave and the code box stay as they were.
    const int antes = rueda::Desplazamiento(clave);
    ASSERT_GE(antes, 0);
    rueda::Girar(clave, 2);
    EXPECT_GT(rueda::Desplazamiento(clave), antes);
    EXPECT_EQ(clave->currentIndex(), indice);
    EXPECT_EQ(texto(ventana, "Clave"), QStringLiteral("1"));
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    // The same from the window system, over the page's first activity too.
    auto *actividad = ventana.control<QComboBox>(QStringLiteral("qvDBComboBoxActividad_1"));
    const QString descripcion = texto(ventana, "Descripcion");
    // Wheel events sent along the window system's path, over the key and over the first activity,
    // change neither Clave nor Descripcion. The activity picker stays at index -1, and no dialog
    // appears.
    rueda::GirarDesdeElSistema(clave, 2);
    rueda::GirarDesdeElSistema(actividad, 2);
    EXPECT_EQ(texto(ventana, "Clave"), QStringLiteral("1"));
    EXPECT_EQ(texto(ventana, "Descripcion"), descripcion);
    EXPECT_EQ(actividad->currentIndex(), -1);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();

    // Once the user clicks it, the wheel chooses the key as before.
    clave->setFocus();
    rueda::Girar(clave, 2);
    EXPECT_EQ(clave->currentIndex(), indice + 2);
    EXPECT_EQ(texto(ventana, "Clave"), ClaveDeIndice(indice + 2));
}

TEST(EdicionCasillas2011, ARateRowBaseBringsItsQuotaAndTotalsKeptAsTexts)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {{"TipoX_BI1", QStringLiteral("40")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    // The base typed as "1.000,5" is held as "1000,5". Its quota is 1000,5 × 16 / 100 = 160,08.
    // The row total TipoX_BI4 is 1000,5 plus the stored 40, giving 1040,5. TotalCuotasIVA and
    // ResRegGeneral both equal 160,08.
    TeclearCasilla(ventana, QStringLiteral("Tipo16_BI1"), QStringLiteral("1.000,5"));
    EXPECT_EQ(texto(ventana, "Tipo16_BI1"), QStringLiteral("1000,5"));
    EXPECT_EQ(texto(ventana, "Tipo16_Cuota1"), QStringLiteral("160,08"));
    EXPECT_EQ(texto(ventana, "TipoX_BI4"), QStringLiteral("1040,5"));
    EXPECT_EQ(texto(ventana, "TotalCuotasIVA"), QStringLiteral("160,08"));
    EXPECT_EQ(texto(ventana, "ResRegGeneral"), QStringLiteral("160,08"));
    // The quota total's box shows "160,08" with no thousands point, since the amount is under a
    // thousand.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_TipoX_Cuota4"))->text(), QStringLiteral("160,08"));

    // Boxes without a rate have no rule of their own in this layout, but
    // the totals they count in follow them (33, and the results after it);
    // so does the volume that box 110 counts in.
    TeclearCasilla(ventana, QStringLiteral("TipoX_BI1"), QStringLiteral("500"));
    // The rateless base 500 replaces the 40: 1000,5 + 500 = 1500,5. ResRegGeneral stays 160,08
    // because this row adds no quota.
    EXPECT_EQ(texto(ventana, "TipoX_BI4"), QStringLiteral("1500,5"));
    EXPECT_EQ(texto(ventana, "ResRegGeneral"), QStringLiteral("160,08"));
    TeclearCasilla(ventana, QStringLiteral("OpNoSujetas"), QStringLiteral("70"));
    EXPECT_EQ(texto(ventana, "OpNoSujetas"), QStringLiteral("70"));
    // OpNoSujetas at 70 makes TotalVolOp 70, since no other volume box in this record holds an
    // amount.
    EXPECT_EQ(texto(ventana, "TotalVolOp"), QStringLiteral("70"));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();
}

TEST(EdicionCasillas2011, AnExemptSupplyReaddsTheVolumeAndAPercentageSplitsTheResult)
{
    EmpresaModelo390 empresa(opciones());
    guardar(empresa, {{"OpRegGeneral", QStringLiteral("1000")},
                      {"LiqAnual_SumResultados", QStringLiteral("300")},
                      {"ResRegGeneral", QStringLiteral("300")}});
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    TeclearCasilla(ventana, QStringLiteral("EntregasIntracomunitariasExenta"), QStringLiteral("250"));
    // The typed exempt supply reaches the window's working values as 250.0. The volume is added up
    // again: 1000 + 250 = 1250.
    EXPECT_DOUBLE_EQ(ventana.Trabajo().EntregasIntracomunitariasExentas, 250.0);
    EXPECT_EQ(texto(ventana, "TotalVolOp"), QStringLiteral("1250"));
    TeclearCasilla(ventana, QStringLiteral("Comun"), QStringLiteral("60"));
    // Comun at 60 splits the result: 60 % of the stored 300 gives ResTerrComun 180. The
    // previous-year quota box is disabled in this case.
    EXPECT_EQ(texto(ventana, "ResTerrComun"), QStringLiteral("180"));
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_CompCuotasEjercicioAnterior"))->isEnabled());
}

TEST(EdicionCasillas2011, TheLockRuleHoldsAfterANewReturn)
{
    EmpresaModelo390 empresa(opciones());
    // An auxiliary account with an opening debit of 980.15 gives the new return an amount for
    // CompCuotasEjercicioAnterior.
    empresa.ejecutar(QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                                    "INICIALDEBE_CTA, INICIALHABER_CTA) VALUES (990001, '47000099', 980.15, 0)"));
    conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    // Only the first six characters are compared, so the held text need only begin with "980,15".
    // With that amount, its box is enabled.
    EXPECT_EQ(texto(ventana, "CompCuotasEjercicioAnterior").left(6), QStringLiteral("980,15"));
    EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_CompCuotasEjercicioAnterior"))->isEnabled());
    // Each territory percentage box and ComCuotasEjercicioAnteriorTerrC is disabled once that
    // amount is present.
    for (const char *c : {"Comun", "Alava", "Guipuzcoa", "Vizcaya", "Navarra", "ComCuotasEjercicioAnteriorTerrC"})
        EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_") + QLatin1String(c))->isEnabled()) << c;
}

TEST(CapturasModelo390_2011, EachPageOfANewReturn)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    TFormModelo390_2011 ventana(empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    // The pages are fitted to the width before each page of the new return is captured under the
    // name Modelo390_2011. No dialog may appear during capture.
    PaginasCabenAlAncho(ventana.PageControl1());
    CapturarPaginas(ventana, ventana.PageControl1(), QStringLiteral("Modelo390_2011"));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

} // namespace
