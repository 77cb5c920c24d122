// The 2012 return window over a generated company: a new return from the
// template with the company's identification, a stored return opened from
// its file (long names read as the short ones, the file left as it was,
// amounts shown by the form's display, the working values of page 6 kept),
// a file that does not read left alone, the
// page-1 answers kept in "OtrosXML.ini", and pictures of the pages.
#include "capturas_paginas.h"
#include "empresa_modelo390.h"

#include "app/FormatoNumerico.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/DisenoModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "support/Rueda.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

// Builds the options for the generated company: a fixed seed, fiscal year 2012 and 40 VAT book
// entries. personaFisica picks a natural person instead of the default legal entity; the
// stored-return test passes true so the surname fields appear.
fixtures::DemoCompanyOptions opciones(bool personaFisica = false)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 2012;
    o.fiscalYear = 2012;
    o.vatBookEntries = 40;
    o.naturalPerson = personaFisica;
    return o;
}

// The program folder of the test with our template in place.
QString conPlantilla(EmpresaModelo390 &empresa)
{
    // The return files live in Mod_Oficiales/Modelo390 under the company's own folder, so every
    // test starts from an empty folder.
    const QString carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
    QDir().mkpath(carpeta);
    // QFile::copy does not overwrite an existing file, and its result is not checked. The window
    // copies this template to MOD390_<NIF>_2012.xml when no stored return exists.
    QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2012.xml"),
                carpeta + QStringLiteral("MOD390_2012.xml"));
    return carpeta;
}

QString nif(EmpresaModelo390 &empresa)
{
    // The company's NIF names both the return file and the company's section in OtrosXML.ini.
    return empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString();
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // A missing file reads as a fixed marker instead of empty bytes, so a failed comparison prints
    // something readable.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

void pulsar(QWidget *w)
{
    // QTest clicks at the widget's centre. The tests use this for the toggle edits, which change
    // on a click.
    QTest::mouseClick(w, Qt::LeftButton);
}

TEST(FormModelo390_2012, ANewReturnFromTheTemplateTakesTheCompanysIdentification)
{
    EmpresaModelo390 empresa(opciones());
    const QString carpeta = conPlantilla(empresa);
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // The title keeps its two leading spaces.
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("  Modelo 390 - 2012"));

    // The template took the company's place; the record starts empty.
    const QString guardada = carpeta + QStringLiteral("MOD390_%1_2012.xml").arg(nif(empresa));
    // Opening the window with no stored return leaves the copied template under the company's
    // name.
    EXPECT_TRUE(QFile::exists(guardada));
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    // Before the new-return button is pressed, the record is an unposted insert built from the
    // template.
    EXPECT_EQ(r.state(), ds::DataSetState::Insert);
    EXPECT_TRUE(r.fieldByName(QStringLiteral("Tipo21_BI1")).isNull());
    // The creditors' contest answer starts as "NO". The group number stays disabled until the
    // special regime is marked, as the page-one test shows.
    EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEditConcursoAcreedores_1"))->text(), QStringLiteral("NO"));
    EXPECT_FALSE(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_NGrupo"))->isEnabled());

    ventana.qvBotonNuevaLiquidacionClick();
    // recordCount does not include a pending insert, so one is added while the state is Insert;
    // the total must be exactly one return.
    EXPECT_EQ(r.recordCount() + (r.state() == ds::DataSetState::Insert ? 1 : 0), 1);
    const auto texto = [&](const char *c) { return r.fieldByName(QString::fromLatin1(c)).asString(); };
    EXPECT_EQ(texto("CodModelo"), QStringLiteral("390"));
    EXPECT_EQ(texto("VER"), QStringLiteral("1.2"));
    // The seal is always ten characters; only its length is checked, not its content.
    EXPECT_EQ(texto("Sello").size(), 10);
    EXPECT_EQ(r.fieldByName(QStringLiteral("Devengo_Ejercicio")).asInteger(), 2012);
    // The document's own fiscal year stays 0, while the accrual year takes 2012.
    EXPECT_EQ(r.fieldByName(QStringLiteral("IdDoc_Ejercicio")).asInteger(), 0);
    EXPECT_EQ(texto("IdentPersJuridica_NIF"), nif(empresa).toUpper());
    EXPECT_EQ(texto("Ident_NIF1"), nif(empresa).toUpper());
    EXPECT_EQ(texto("Nombre1"), QString());
    // Anno is the year the test runs, not the fiscal year 2012.
    EXPECT_EQ(r.fieldByName(QStringLiteral("Anno")).asInteger(), QDate::currentDate().year());
    // After the button, this amount has a value even when the books give 0.
    EXPECT_FALSE(r.fieldByName(QStringLiteral("Tipo21_BI1")).isNull());
    // The page shows the entity's name; an amount of 0 shows empty.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Nombre"))->text(), texto("RazonSocial1"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_RazonSocial_3"))->text(), texto("RazonSocial1"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo4_BI2"))->text(), QString());
    // Nonzero amounts are shown with the "#,##0.00" mask, so the edit text must match
    // FormatearNumero over the field's value.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo21_BI1"))->text(),
              FormatearNumero(QStringLiteral("#,##0.00"), r.fieldByName(QStringLiteral("Tipo21_BI1")).asFloat()));
    // Surname fields stay hidden for a legal entity.
    EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Ape11"))->isHidden());
    // On failure, the stream prints the kinds of the dialogs that were shown.
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();

    // Nothing goes to disk: the file is still the template.
    EXPECT_EQ(leer(guardada), leer(carpeta + QStringLiteral("MOD390_2012.xml")));
}

TEST(FormModelo390_2012, PageSevensFirstProrrataRowShowsTheMainActivity)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // The button is clicked as a user would, not by calling its handler, so the click goes through
    // the form's signal wiring.
    pulsar(ventana.control<QWidget>(QStringLiteral("qvBotonNuevaLiquidacion")));
    // The main activity picked on page 1 with the keys.
    auto *lista = ventana.control<QComboBox>(QStringLiteral("qvDBComboBoxActividad_1"));
    // Key_Down needs at least one activity in the list to move to.
    ASSERT_GT(lista->count(), 0);
    lista->setFocus();
    // The key press only reaches the combo once it holds focus, and focus can arrive after
    // setFocus returns, so the test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->hasFocus(); }));
    // Moving off the empty position selects the first activity, which writes its description into
    // Pral_Descripcion.
    QTest::keyClick(lista, Qt::Key_Down);
    const QString actividad = ventana.tcModelo390_2012().fieldByName(QStringLiteral("Pral_Descripcion")).asString();
    ASSERT_FALSE(actividad.isEmpty());

    // The tab indexes are zero-based, so index 6 is page 7.
    ventana.PageControl1()->setCurrentIndex(6);
    auto *fila1 = ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Pro_Actividad_1"));
    auto *cnae = ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_CNAE"));
    ASSERT_NE(fila1, nullptr);
    // The row must be inside page 7's tab, not just anywhere on the window.
    EXPECT_TRUE(ventana.PageControl1()->widget(6)->isAncestorOf(fila1));
    // The widgets of a newly selected tab become visible only after the switch is processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fila1->isVisible(); }));
    EXPECT_EQ(fila1->text(), actividad);
    // The row mirrors page 1's choice and cannot be edited here.
    EXPECT_FALSE(fila1->isEnabled());
    // On the row of boxes 114 to 118, before them.
    const QRect r1(fila1->mapTo(&ventana, QPoint()), fila1->size());
    const QRect r114(cnae->mapTo(&ventana, QPoint()), cnae->size());
    EXPECT_LT(r1.right(), r114.left());
    // Two rectangles share a row when each one's top lies above the other's bottom.
    EXPECT_TRUE(r1.top() < r114.bottom() && r114.top() < r1.bottom()) << r1.top() << " " << r114.top();
}

TEST(FormModelo390_2012, ANewReturnTakesWhatTheLoadersGiveForEveryBox)
{
    fixtures::DemoCompanyOptions o = opciones();
    // More book entries give more boxes a nonzero amount, so the comparison below covers more than
    // zeros.
    o.vatBookEntries = 300;
    EmpresaModelo390 empresa(o);
    conPlantilla(empresa);
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();

    // The loaders over every amount at 0, as a new return starts them.
    const CatalogoCasillas &catalogo = CatalogoModelo390_2012();
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    // Every Float-typed box starts at 0 under its catalogue key, the same starting point the
    // window uses for a new return.
    ValoresCasillas esperado;
    for (const Casilla &c : catalogo.casillas()) {
        if (r.fieldByName(c.columna).dataType() == ds::FieldType::Float)
            esperado.asignar(c.clave, 0.0);
    }
    // The loader is run directly on the company's own database and transaction with the same
    // decimals. It fills esperado in place and returns page 6's working values for comparison.
    const ResultadoPagina6 pagina6 = CargarModelo390Anterior(DisenoModelo390_2012(), *empresa.datos.qConsultas.database(),
                                                             *empresa.datos.qConsultas.transaction(), Decimales, esperado);
    // Counting the nonzero boxes guards against an all-zero result that would match trivially.
    int conImporte = 0;
    for (const Casilla &c : catalogo.casillas()) {
        const ds::Field &f = r.fieldByName(c.columna);
        // Text and integer fields are not filled by the loaders.
        if (f.dataType() != ds::FieldType::Float)
            continue;
        EXPECT_DOUBLE_EQ(f.asFloat(), esperado.importe(c.clave)) << c.columna.toStdString();
        conImporte += f.asFloat() != 0;
    }
    EXPECT_GT(conImporte, 5) << "the books gave amounts";
    // The window's working copy of page 6 must hold what the loader returned.
    EXPECT_DOUBLE_EQ(ventana.Trabajo().EntregasIntracomunitariasExentas, pagina6.EntregasIntracomunitariasExentas);
    // A new return takes nothing from a previous year's territory share.
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ComCuotasEjercicioAnteriorTC, 0.0);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

TEST(FormModelo390_2012, AStoredReturnOpensWithItsValuesAndItsFileIsLeftAsItWas)
{
    EmpresaModelo390 empresa(opciones(true));
    const QString carpeta = conPlantilla(empresa);
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    // The values are indexed by the layout's field order. Only the fields set below are given.
    ds::RecordValues v(int(registro.fields().size()));
    v[registro.indexOf(QStringLiteral("Tipo21_BI1"))] = 1234.5;
    v[registro.indexOf(QStringLiteral("Tipo21_Cuota1"))] = 259.25;
    // The amount is given as text with a point, yet it reads back with a comma and displays with a
    // thousands point, as the checks below show.
    v[registro.indexOf(QStringLiteral("ResRegGeneral"))] = QStringLiteral("1500.25");
    // The layout uses the short name. The file written from it carries the long element
    // ComCuotasEjercicioAnteriorTerrComun, as the check at the end shows.
    v[registro.indexOf(QStringLiteral("ComCuotasEjercicioAnteriorTerrC"))] = 80.0;
    v[registro.indexOf(QStringLiteral("ResLiqAnualTerrComun"))] = 80.0;
    v[registro.indexOf(QStringLiteral("EntregasIntracomunitariasExenta"))] = 10.5;
    v[registro.indexOf(QStringLiteral("Nombre1"))] = QStringLiteral("ANA");
    v[registro.indexOf(QStringLiteral("Ape11"))] = QStringLiteral("PEREZ");
    v[registro.indexOf(QStringLiteral("Ape21"))] = QStringLiteral("GIL");
    const QString guardada = carpeta + QStringLiteral("MOD390_%1_2012.xml").arg(nif(empresa));
    QFile f(guardada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This is the same content builder whose output the file must still equal after the window
    // opens it.
    f.write(ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012")));
    f.close();

    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    // A return read from its file opens in Edit, not Insert.
    EXPECT_EQ(r.state(), ds::DataSetState::Edit);
    // 1234.5 shows as "1.234,50": a point for thousands, a comma for decimals, two decimals.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo21_BI1"))->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(r.fieldByName(QStringLiteral("ResRegGeneral")).asString(), QStringLiteral("1500,25"));
    EXPECT_EQ(r.fieldByName(QStringLiteral("ResRegGeneral")).displayText(), QStringLiteral("1.500,25"));
    // Page 6's working values come from the file's fields, not from the books.
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ComCuotasEjercicioAnteriorTC, 80.0);
    EXPECT_DOUBLE_EQ(ventana.Trabajo().EntregasIntracomunitariasExentas, 10.5);
    // A natural person: the strips show surnames and name.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_RazonSocial_2"))->text(), QStringLiteral("PEREZ GIL ANA"));
    EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Ape11"))->isHidden());

    // The file stays the filing document it was.
    const QByteArray ahora = leer(guardada);
    EXPECT_TRUE(ahora.contains("<ComCuotasEjercicioAnteriorTerrComun>80</ComCuotasEjercicioAnteriorTerrComun>"));
    // Byte equality shows that opening the return did not rewrite its file.
    EXPECT_EQ(ahora, ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012")));
}

TEST(FormModelo390_2012, AFileThatDoesNotReadIsShownAndLeftAsItWas)
{
    EmpresaModelo390 empresa(opciones());
    const QString carpeta = conPlantilla(empresa);
    const QString guardada = carpeta + QStringLiteral("MOD390_%1_2012.xml").arg(nif(empresa));
    // ResRegGeneral is closed by the RegGeneral end tag, so the content is not well-formed XML.
    const QByteArray roto = "<AEATIVA2012><RegGeneral><ResRegGeneral>1</RegGeneral>";
    QFile f(guardada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(roto);
    f.close();

    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // Exactly one warning is shown, and no other dialog.
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(empresa.dialogos.shown().front().text.contains(QStringLiteral("no es un documento XML válido")));
    // The unreadable file is neither replaced by the template nor rewritten.
    EXPECT_EQ(leer(guardada), roto);
    // The window works on: a new return can be made.
    ventana.qvBotonNuevaLiquidacionClick();
    EXPECT_EQ(ventana.tcModelo390_2012().fieldByName(QStringLiteral("CodModelo")).asString(), QStringLiteral("390"));
    // Making a new return in memory still does not touch the broken file.
    EXPECT_EQ(leer(guardada), roto);
}

TEST(FormModelo390_2012, ThePageOneAnswersAreKeptForTheCompanyAndYear)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    {
        TFormModelo390_2012 ventana(empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // A click toggles the mark; the next window reads it back as "X".
        pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Reg_Esp")));
        // Marking the entity as dependent enables the dominant entity's NIF.
        pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dependiente")));
        EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Nif_Dominante"))->isEnabled());
        // The click turns "NO" into "SI", which enables the second creditors' contest field.
        pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEditConcursoAcreedores_1")));
        EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEditConcursoAcreedores_1"))->text(), QStringLiteral("SI"));
        EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEditConcursoAcreedores_2"))->isEnabled());
        // Typing works here only because the special regime was marked above.
        QTest::keyClicks(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_NGrupo")), QStringLiteral("G7"));
        // A comma and an equals sign test that text with characters that matter in an ini file
        // comes back unchanged.
        ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Pro_Actividad_3"))->setText(QStringLiteral("Viña, =3"));
        // This call stores the answers as they stand now. Leaving the block then destroys the
        // window.
        ventana.CargarDatosAdicionales();
    }
    {
        // Not confirmed: a change after the last write is not kept.
        TFormModelo390_2012 ventana(empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // Each answer is restored from OtrosXML.ini, and the enabling rules are applied again from
        // those restored values.
        EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Reg_Esp"))->text(), QStringLiteral("X"));
        EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Dependiente"))->text(), QStringLiteral("X"));
        EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_NGrupo"))->text(), QStringLiteral("G7"));
        EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_NGrupo"))->isEnabled());
        EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_Nif_Dominante"))->isEnabled());
        EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEditConcursoAcreedores_2"))->isEnabled());
        EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Pro_Actividad_3"))->text(), QStringLiteral("Viña, =3"));
        // Unmarking disables the group number at once, but nothing stores it, so the third window
        // still reads "X".
        pulsar(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Reg_Esp")));
        EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_NGrupo"))->isEnabled());
    }
    {
        TFormModelo390_2012 ventana(empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_Reg_Esp"))->text(), QStringLiteral("X"));
    }
    // The answers are kept per company and year, so the 2011 section has no group.
    const QHash<QString, QString> otra = LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(nif(empresa), QStringLiteral("2011")));
    EXPECT_TRUE(otra.value(QStringLiteral("GrupoEntidades")).isEmpty());
}

TEST(FormModelo390_2012, TheWheelOverAnUnboundKeyPickerScrollsThePageAndStoresNothing)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    {
        TFormModelo390_2012 ventana(empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // The third activity's key is kept in "OtrosXML.ini", not in the return.
        auto *clave = ventana.control<QComboBox>(QStringLiteral("qvDBComboBox5"));
        auto *codigo = ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_OtrasClave_2"));
        ASSERT_TRUE(clave->isVisible());
        // Focus is moved to another edit so that the picker does not hold it while the wheel
        // turns.
        ventana.control<QLineEdit>(QStringLiteral("qvDBEdit_PralDescripcion"))->setFocus();
        const int antes = rueda::Desplazamiento(clave);
        ASSERT_GE(antes, 0);
        // Three wheel steps over the unfocused picker scroll the page down instead of changing the
        // choice.
        rueda::Girar(clave, 3);
        EXPECT_GT(rueda::Desplazamiento(clave), antes);
        // A wheel event sent as if it came from the system must also leave the picker unchosen.
        rueda::GirarDesdeElSistema(clave, 3);
        EXPECT_EQ(clave->currentIndex(), -1);
        // The code edit next to it stays empty because no key was chosen.
        EXPECT_EQ(codigo->text(), QString());
        ventana.CargarDatosAdicionales();
    }
    const QHash<QString, QString> guardadas =
        LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(nif(empresa), QStringLiteral("2012")));
    // The key is still stored, with an empty value, once the answers are written.
    ASSERT_TRUE(guardadas.contains(QStringLiteral("OtrasClave_2")));
    EXPECT_EQ(guardadas.value(QStringLiteral("OtrasClave_2")), QString());
}

TEST(FormModelo390_2012, ANewReturnPaintsTheLockRuleAndANegativeBox110InRed)
{
    EmpresaModelo390 empresa(opciones());
    // The account's opening debit of 980.15 is expected to carry into CompCuotasEjercicioAnterior,
    // so that box goes above 980.
    empresa.ejecutar(QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                                    "INICIALDEBE_CTA, INICIALHABER_CTA) VALUES (990001, '47000099', 980.15, 0)"));
    // The large negative non-subject amount in this 303 row is expected to drive box 110 below
    // zero.
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO303 (IDMODELO303_303, PERIODONUMERO_303, IMPORTEINGRESO_303, "
                                    "C42_ENTREGASINTRA_303, C43_EXPORTACIONES_303, C44_OPERACIONESNOSUJETAS_303, "
                                    "C49_IMPORTECOMPENSAR_303, C50_IMPORTEDEVOLUCION_303, DEVOLUCIONMENSUAL_303) "
                                    "VALUES (990001, 0, 0, 0, 0, -9999999, 0, 0, 0)"));
    conPlantilla(empresa);
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();
    xmlds::XmlRecordDataSet &r = ventana.tcModelo390_2012();
    EXPECT_GT(r.fieldByName(QStringLiteral("CompCuotasEjercicioAnterior")).asFloat(), 980.0);
    // With an amount to carry over, its box stays editable, while each territory box in the loop
    // is locked.
    EXPECT_TRUE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_CompCuotasEjercicioAnterior"))->isEnabled());
    for (const char *c : {"Comun", "ArabaAlava", "Gipuzkoa", "Bizkaia", "Navarra", "ComCuotasEjercicioAnteriorTerrC"})
        EXPECT_FALSE(ventana.control<QWidget>(QStringLiteral("qvDBEdit_") + QLatin1String(c))->isEnabled()) << c;

    auto *caja110 = ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_OpNoSujetas"));
    ASSERT_LT(r.fieldByName(QStringLiteral("OpNoSujetas")).asFloat(), 0.0);
    // A negative box 110 is painted pure red.
    EXPECT_EQ(caja110->palette().color(QPalette::Text), QColor(Qt::red));
    // OpRegGeneral is painted 0x80,0,0, not the pure red of a negative box 110.
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_OpRegGeneral"))->palette().color(QPalette::Text),
              QColor(0x80, 0, 0));
}

TEST(CapturasModelo390_2012, EachPageOfANewReturn)
{
    EmpresaModelo390 empresa(opciones());
    conPlantilla(empresa);
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();

    // The pages are first fitted to the window's width so each capture shows the whole page.
    PaginasCabenAlAncho(ventana.PageControl1());
    CapturarPaginas(ventana, ventana.PageControl1(), QStringLiteral("Modelo390_2012"));
    // Taking the pictures must not raise any dialog.
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

} // namespace
