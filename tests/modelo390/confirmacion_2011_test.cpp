// The 2011 window's confirmation over a generated company, with a stand-in
// validator: the working values reach the record, the stored return and the
// agency's filtered copy are written from the current (last) record with a
// decimal point while the record keeps its commas, the validator gets the
// copy and the PDF is offered; a copy that cannot be written shows only its
// error and leaves the stored return as it was; a record not being edited
// confirms nothing; a 0 typed over an exempt supply is filed, and so is an
// emptied one or an emptied box 93 as 0; the signature's month picked is
// filed; a legal person's copy carries its first "Por poder," row as its
// legal representative, and the rows typed are kept beside the return, shown
// again when it is reopened and filed again (rows that cannot be kept store
// nothing); a return another user stored since the window read
// it is not written over until confirmed again; the opening tells of a
// confirmation that did not finish and withdraws an agency copy it named
// without storing its return.
#include "capas_anterior.h"
#include "instalacion_xml_modelo390.h"
#include "teclado_anterior.h"

#include "app/ModuloDatosModelo390.h"
#include "components/qvBoton.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/engine/FicheroXmlModelo390_2011.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/ProrratasModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A company of tax id B12345674 installed for the 2011 window, and a
// validator that records what it was given and writes the provisional PDF;
// the question that offers the PDF is answered Cancel.
struct Instalacion : anterior390::Instalacion {
    Instalacion() : anterior390::Instalacion(anterior390::capa2011()) {}
};

void abrir(TFormModelo390_2011 &ventana)
{
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
}

QString texto(TFormModelo390_2011 &ventana, const char *campo)
{
    return ventana.tcModelo390().fieldByName(QString::fromLatin1(campo)).asString();
}

TEST(Confirmacion2011, TheLastReturnIsFiledWithAPointAndTheRecordKeepsItsCommas)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    ventana.tcModelo390().fieldByName(QStringLiteral("NumGrupo")).setAsString(QStringLiteral("VIEJA"));
    // The first new return, not confirmed, is dropped knowingly.
    i.empresa.dialogos.queueAnswer(QDialog::Accepted);
    ventana.qvBotonNuevaLiquidacionClick();
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ConfirmarProceso")});
    i.empresa.dialogos.clear();
    // Typed, so that the totals that add it follow.
    TeclearCasilla(ventana, QStringLiteral("Tipo16_BI1"), QStringLiteral("1234,5"));
    TeclearCasilla(ventana, QStringLiteral("EntregasIntracomunitariasExenta"), QStringLiteral("10,25"));
    ventana.qvBotonConfirmarDeclaracionClick();

    EXPECT_EQ(ventana.tcModelo390().state(), ds::DataSetState::Browse);
    EXPECT_EQ(texto(ventana, "Tipo16_BI1"), QStringLiteral("1234,5"));
    EXPECT_EQ(texto(ventana, "EntregasIntracomunitariasExenta"), QStringLiteral("10,25"));
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    EXPECT_TRUE(guardada.contains("<BI>1234.5</BI>")) << guardada.left(400).toStdString();
    EXPECT_TRUE(guardada.contains("<EntregasIntracomunitariasExentas>10.25</EntregasIntracomunitariasExentas>"));
    EXPECT_FALSE(guardada.contains("VIEJA")) << "an older return is never filed";
    EXPECT_TRUE(empresa390::leerFichero(i.copia()).contains("1234.5")) << empresa390::leerFichero(i.copia()).toStdString();
    // The stored return reads back as the record confirmed.
    const ds::RecordValues leidos = xmlds::readXmlRecordFile(RegistroModelo390_2011(), i.guardada());
    EXPECT_EQ(leidos[RegistroModelo390_2011().indexOf(QStringLiteral("Tipo16_BI1"))].toString(), QStringLiteral("1234.5"));

    // The validator got the agency's copy; the PDF was offered and declined.
    EXPECT_EQ(i.recibido(), QStringLiteral("/E:") + i.copia());
    EXPECT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
    EXPECT_TRUE(i.empresa.dialogos.shown().front().text.contains(i.copia()));

    // Posted: a second click does nothing.
    i.empresa.dialogos.clear();
    ventana.qvBotonConfirmarDeclaracionClick();
    EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty());
}

TEST(Confirmacion2011, ACopyThatCannotBeWrittenShowsOnlyItsErrorAndKeepsTheStoredReturn)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    const QByteArray antes = empresa390::leerFichero(i.guardada());
    // The agency copy cannot take its name.
    ASSERT_TRUE(QDir().mkpath(i.copia() + QStringLiteral("/ocupado")));
    ventana.qvBotonConfirmarDeclaracionClick();

    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), antes);
    EXPECT_FALSE(QFile::exists(i.carpetaValidador.filePath(QStringLiteral("recibido.txt")))) << "no validator runs";
    EXPECT_FALSE(texto(ventana, "CodModelo").isEmpty());
}

TEST(Confirmacion2011, AZeroTypedOverAnExemptSupplyIsFiled)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    TeclearCasilla(ventana, QStringLiteral("ExportacionesExentasConDrchoDe"), QStringLiteral("2000"));
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ExportacionesExentasConDrchoDedu, 2000.0);
    QString con2000 = texto(ventana, "TotalVolOp");
    TeclearCasilla(ventana, QStringLiteral("ExportacionesExentasConDrchoDe"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ExportacionesExentasConDrchoDedu, 0.0);
    EXPECT_DOUBLE_EQ(texto(ventana, "TotalVolOp").replace(',', '.').toDouble(),
                     con2000.replace(',', '.').toDouble() - 2000);
    ventana.qvBotonConfirmarDeclaracionClick();
    EXPECT_EQ(texto(ventana, "ExportacionesExentasConDrchoDe"), QStringLiteral("0"));
    const ds::RecordValues leidos = xmlds::readXmlRecordFile(RegistroModelo390_2011(), i.guardada());
    EXPECT_EQ(leidos[RegistroModelo390_2011().indexOf(QStringLiteral("ExportacionesExentasConDrchoDe"))].toString(),
              QStringLiteral("0"));
}

void pulsar(TFormModelo390_2011 &Ventana, const char *Boton)
{
    QTest::mouseClick(Ventana.control<TqvBoton>(QString::fromLatin1(Boton)), Qt::LeftButton);
}

TEST(Confirmacion2011, AnEmptiedExemptSupplyOrBox93IsFiledAsZero)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    pulsar(ventana, "qvBotonNuevaLiquidacion");
    const auto importe = [&](const QString &c) {
        return LeerImporteModelo390_2011(ventana.tcModelo390().fieldByName(c).asString()).value_or(-0.5);
    };
    anterior390::VaciarEntregasYCasilla93(ventana, QStringLiteral("ExportacionesExentasConDrchoDe"), importe);
    const QString volumen = texto(ventana, "TotalVolOp");
    pulsar(ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));

    // The stored return holds 0 for each; the agency's copy leaves them out.
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2011();
    const ds::RecordValues leidos = xmlds::readXmlRecordFile(registro, i.guardada());
    for (const char *c : {"EntregasIntracomunitariasExenta", "ExportacionesExentasConDrchoDe",
                          "EntregasBienesInstalacionOtrosE", "ComCuotasEjercicioAnteriorTerrC"})
        EXPECT_EQ(leidos[registro.indexOf(QString::fromLatin1(c))].toString(), QStringLiteral("0")) << c;
    EXPECT_EQ(leidos[registro.indexOf(QStringLiteral("TotalVolOp"))].toString(), QString(volumen).replace(',', '.'));
    EXPECT_EQ(leidos[registro.indexOf(QStringLiteral("ResLiqAnualTerrComun"))].toString(),
              leidos[registro.indexOf(QStringLiteral("ResTerrComun"))].toString());
    const QByteArray copia = empresa390::leerFichero(i.copia());
    for (const char *e : {"EntregasIntracomunitariasExentas", "ExportacionesExentasConDrchoDeduccion",
                          "EntregasBienesInstalacionOtrosEM", "ComCuotasEjercicioAnteriorTerrComun"})
        EXPECT_FALSE(copia.contains(QByteArray("<") + e + ">")) << e;
    EXPECT_FALSE(copia.contains(">2000<"));
    EXPECT_TRUE(copia.contains("<TotalVolOp>" + QString(volumen).replace(',', '.').toLatin1() + "</TotalVolOp>"))
        << copia.toStdString();
}

TEST(Confirmacion2011, TheSignaturesMonthPickedIsFiledAndReadBack)
{
    Instalacion i;
    QString elegido;
    {
        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        pulsar(ventana, "qvBotonNuevaLiquidacion");
        elegido = anterior390::ElegirOtroMes(ventana);
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
    }
    const QByteArray mes = "<Mes>" + elegido.toLatin1() + "</Mes>";
    EXPECT_TRUE(empresa390::leerFichero(i.guardada()).contains(mes));
    EXPECT_TRUE(empresa390::leerFichero(i.copia()).contains(mes));
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    EXPECT_EQ(anterior390::MesMostrado(ventana), elegido);
}

// A return stored before the signature's month had a picker holds the
// month as it was typed: the picker shows it whatever its case, accents or
// blanks around it, and the return files what the picker shows. A text that
// names no month shows as one more line of the picker, and is filed so.
TEST(Confirmacion2011, AStoredMonthShowsInThePickerAndIsFiledAsThePickerShowsIt)
{
    Instalacion i;
    const struct {
        const char *guardado;
        const char *mostrado;
        int lineas;
    } casos[] = {
        {"Marzo", "MARZO", 12},           {"marzo", "MARZO", 12},  {"MARZO", "MARZO", 12},
        {"Sèptiembre", "SEPTIEMBRE", 12}, {" abril ", "ABRIL", 12}, {"Brumario", "Brumario", 13},
    };
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2011();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        ds::RecordValues v(int(registro.fields().size()));
        v[registro.indexOf(QStringLiteral("Mes"))] = QString::fromUtf8(c.guardado);
        {
            QFile f(i.guardada());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(VolcadoXmlModelo390_2011(v));
        }
        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        const QString mostrado = QString::fromUtf8(c.mostrado);
        EXPECT_EQ(anterior390::MesMostrado(ventana), mostrado);
        EXPECT_EQ(ventana.control<QComboBox>(QStringLiteral("qvDBComboBox_Mes"))->count(), c.lineas);
        i.empresa.dialogos.clear();
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
        const QByteArray mes = "<Mes>" + mostrado.toLatin1() + "</Mes>";
        EXPECT_TRUE(empresa390::leerFichero(i.guardada()).contains(mes)) << empresa390::leerFichero(i.guardada()).toStdString();
        EXPECT_TRUE(empresa390::leerFichero(i.copia()).contains(mes));
        EXPECT_EQ(anterior390::MesMostrado(ventana), mostrado);
    }
}

TEST(Confirmacion2011, ALegalPersonsCopyCarriesItsFirstPorPoderRowAndNoGroupOfBlanks)
{
    Instalacion i;
    i.empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = 'J', "
                                      "REPRESENTANTE_NOMBREFISCAL_EMP = 'ANA GIL', "
                                      "REPRESENTANTE_NIF_EMP = '00000001R', HACIENDA_DELEGACION_EMP = 'MADRID'"));
    i.empresa.empresa.close();
    i.empresa.empresa.open();
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    // The new return gives the natural representative blanks only.
    EXPECT_EQ(texto(ventana, "Ident_NIF2").trimmed(), QString());
    EXPECT_EQ(ventana.control<QLineEdit>(QStringLiteral("qvDBEditNif_1"))->text(), QStringLiteral("00000001R"));
    ventana.qvBotonConfirmarDeclaracionClick();

    const QString copia = QString::fromLatin1(empresa390::leerFichero(i.copia()));
    EXPECT_TRUE(copia.contains(QStringLiteral("  <RepresentanteJuridica>\r\n    <Nombre>ANA GIL</Nombre>\r\n"
                                              "    <NIF>00000001R</NIF>\r\n    <Notaria>MADRID</Notaria>\r\n"
                                              "  </RepresentanteJuridica>")))
        << copia.toStdString();
    EXPECT_FALSE(copia.contains(QStringLiteral("RepresentanteFisica")));
    // No element holds blanks only.
    EXPECT_FALSE(copia.contains(QRegularExpression(QStringLiteral("<([^/>]+)> +</\\1>"))));
}

// The two files of the window's record as a confirmation writes them, with
// the "Por poder," rows the window shows.
ContenidoXmlModelo390_2011 ficherosDe(TFormModelo390_2011 &Ventana, Instalacion &I)
{
    PoderesModelo390_2011 poderes;
    for (int p = 1; p <= int(poderes.size()); ++p) {
        const auto libre = [&](const char *Clave) {
            return Ventana.control<QLineEdit>(QStringLiteral("qvDBEdit") + QString::fromLatin1(Clave) + QString::number(p))
                ->text();
        };
        poderes[size_t(p - 1)] = {libre("Nombre_"), libre("Nif_"), libre("FechaPoder_"), libre("Notaria_")};
    }
    return PrepararFicherosXmlModelo390_2011(
        Ventana.tcModelo390().currentValues(),
        I.empresa.empresa.fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString(), poderes);
}

QStringList temporales(const QString &Carpeta)
{
    return QDir(Carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

// Two users on one program folder and company, each with the window open:
// A opens the stored return and types box 07; B makes a new return, types
// box 09 and confirms. A's confirmation is refused with the record-in-use
// notice: nothing written, no validator, what A typed stays. Confirming
// again, A's return replaces B's whole and the validator gets A's copy.
TEST(Confirmacion2011, AReturnAnotherUserStoredSinceIsRefusedAndConfirmingAgainReplacesIt)
{
    Instalacion i;
    {
        TFormModelo390_2011 inicial(i.empresa.datos);
        empresa390::mostrarActiva(inicial);
        pulsar(inicial, "qvBotonNuevaLiquidacion");
        pulsar(inicial, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
    }
    const QString recibido = i.carpetaValidador.filePath(QStringLiteral("recibido.txt"));

    TFormModelo390_2011 a(i.empresa.datos);
    empresa390::mostrarActiva(a);
    TeclearCasilla(a, QStringLiteral("Tipo4_BI3"), QStringLiteral("111"));

    TDatosModelo390 datosB;
    datosB.setSesionModelo390(i.empresa.sesion, &i.empresa.empresa);
    TFormModelo390_2011 b(datosB);
    empresa390::mostrarActiva(b);
    pulsar(b, "qvBotonNuevaLiquidacion");
    TeclearCasilla(b, QStringLiteral("Tipo7_BI3"), QStringLiteral("777"));
    i.empresa.dialogos.clear();
    pulsar(b, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
    const QByteArray deB = empresa390::leerFichero(i.guardada());
    const QByteArray copiaDeB = empresa390::leerFichero(i.copia());
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2011();
    const auto importe = [&](const char *Campo) {
        return xmlds::readXmlRecordFile(registro, i.guardada())[registro.indexOf(QString::fromLatin1(Campo))].toString();
    };
    ASSERT_EQ(importe("Tipo7_BI3"), QStringLiteral("777"));
    ASSERT_TRUE(QFile::remove(recibido));

    i.empresa.dialogos.clear();
    pulsar(a, "qvBotonConfirmarDeclaracion");
    empresa390::comprobarDeclaracionCambiada(i.empresa.dialogos);
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), deB);
    EXPECT_EQ(empresa390::leerFichero(i.copia()), copiaDeB);
    EXPECT_FALSE(QFile::exists(recibido)) << "no validator runs";
    // What A typed stays, still being edited.
    EXPECT_EQ(texto(a, "Tipo4_BI3"), QStringLiteral("111"));
    EXPECT_TRUE(ds::isEditState(a.tcModelo390().state()));

    i.empresa.dialogos.clear();
    pulsar(a, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
    // Both files are those of A's record, whole.
    const ContenidoXmlModelo390_2011 deA = ficherosDe(a, i);
    EXPECT_EQ(empresa390::leerFichero(i.guardada()).toStdString(), deA.Principal.toStdString());
    EXPECT_EQ(empresa390::leerFichero(i.copia()).toStdString(), deA.Copia.toStdString());
    EXPECT_EQ(importe("Tipo4_BI3"), QStringLiteral("111"));
    EXPECT_NE(importe("Tipo7_BI3"), QStringLiteral("777"));
    EXPECT_EQ(i.recibido(), QStringLiteral("/E:") + i.copia());
}

// What the opening finds of the last confirmation, each case over a first
// one stored whole. The agency copy takes its name before the stored file:
// with nothing left the window opens silently; with both temporary files
// left nothing took its name, which is told, and the copy stays (it is the
// stored return's), as it does when the stored file's temporary alone is
// newer than the copy (the copy's was never begun); with the stored file's
// alone left and the copy newer, the copy holds a return never stored: it
// is withdrawn and the user told so, or told that it could not be. Each
// notice quotes the button without its caption's blanks. With the copy's alone left the stored file could not
// take its name and the earlier copy was on its way back: whole in its
// temporary file it is put back, cut short the copy is withdrawn; either
// is told. Confirming then writes both files again.
TEST(Confirmacion2011, TheOpeningTellsOfAConfirmationThatDidNotFinish)
{
    enum class Queda { Igual, Retirada, Ajena };
    const QByteArray ajena = "<AEATIVA2011>otra</AEATIVA2011>\r\n";
    const auto escribir = [](const QString &Ruta, const QByteArray &Bytes) {
        QFile f(Ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    };
    const QString nada = QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó nada de "
                                        "ella");
    // The copy's put-back: its earlier bytes (as much of them as Parte
    // keeps) in its temporary file, the copy the return never stored.
    const auto reponiendo = [&](Instalacion &i, qsizetype Parte) {
        const QByteArray anterior = empresa390::leerFichero(i.copia());
        escribir(i.copia() + QStringLiteral(".ef34gh.tmp"), anterior.left(Parte < 0 ? anterior.size() : Parte));
        escribir(i.copia(), ajena);
    };
    const struct {
        const char *caso;
        std::function<void(Instalacion &)> dejar;
        // The notice's text before and after the copy's path; none when
        // silent.
        QString antes;
        const char *aviso;
        Queda copia;
    } casos[] = {
        {"nothing left", [](Instalacion &) {}, QString(), nullptr, Queda::Igual},
        {"neither file took its name",
         [&](Instalacion &i) {
             escribir(i.guardada() + QStringLiteral(".ab12cd.tmp"), ajena);
             escribir(i.copia() + QStringLiteral(".ef34gh.tmp"), ajena);
         },
         nada + QStringLiteral(": la declaración guardada y el fichero para la Agencia Tributaria\r\n"),
         "\r\nsiguen como estaban antes de esa confirmación.", Queda::Igual},
        {"the program ended between the two temporary files",
         [&](Instalacion &i) {
             // The copy as the confirmation before left it.
             QFile copia(i.copia());
             ASSERT_TRUE(copia.open(QIODevice::ReadWrite));
             ASSERT_TRUE(copia.setFileTime(QDateTime::currentDateTime().addSecs(-1), QFileDevice::FileModificationTime));
             copia.close();
             escribir(i.guardada() + QStringLiteral(".ab12cd.tmp"), ajena);
         },
         nada + QStringLiteral(": la declaración guardada y el fichero para la Agencia Tributaria\r\n"),
         "\r\nsiguen como estaban antes de esa confirmación.", Queda::Igual},
        {"the copy took its name, the stored file did not",
         [&](Instalacion &i) {
             escribir(i.guardada() + QStringLiteral(".ab12cd.tmp"), ajena);
             escribir(i.copia(), ajena);
         },
         nada + QStringLiteral(". El fichero para la Agencia Tributaria\r\n"),
         "\r\nse ha retirado porque no contenía la declaración guardada: pulse \"Confirmar Declaración\" para "
         "grabarlo de nuevo.",
         Queda::Retirada},
        {"a copy that cannot be withdrawn",
         [&](Instalacion &i) {
             escribir(i.guardada() + QStringLiteral(".ab12cd.tmp"), ajena);
             ASSERT_TRUE(QFile::remove(i.copia()));
             ASSERT_TRUE(QDir().mkpath(i.copia() + QStringLiteral("/ocupado")));
         },
         nada + QStringLiteral(". El fichero para la Agencia Tributaria\r\n"),
         "\r\nno contiene la declaración guardada y no se ha podido retirar: no lo presente y pulse \"Confirmar "
         "Declaración\" para grabarlo de nuevo.",
         Queda::Ajena},
        {"the earlier copy whole on its way back", [&](Instalacion &i) { reponiendo(i, -1); },
         nada + QStringLiteral(": la declaración guardada sigue como estaba, y el fichero para la Agencia "
                               "Tributaria\r\n"),
         "\r\nno la contenía y se ha repuesto como estaba antes de esa confirmación.", Queda::Igual},
        {"the earlier copy cut short on its way back", [&](Instalacion &i) { reponiendo(i, 100); },
         nada + QStringLiteral(". El fichero para la Agencia Tributaria\r\n"),
         "\r\nse ha retirado porque no contenía la declaración guardada: pulse \"Confirmar Declaración\" para "
         "grabarlo de nuevo.",
         Queda::Retirada},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Instalacion i;
        {
            TFormModelo390_2011 primera(i.empresa.datos);
            abrir(primera);
            QTest::mouseClick(primera.control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
            QTest::mouseClick(primera.control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
            ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
            primera.close();
        }
        const QByteArray guardada = empresa390::leerFichero(i.guardada());
        const QByteArray copia = empresa390::leerFichero(i.copia());
        c.dejar(i);
        i.empresa.dialogos.clear();

        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        if (c.aviso) {
            ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            EXPECT_EQ(i.empresa.dialogos.shown()[0].text,
                      c.antes + QDir::toNativeSeparators(i.copia()) + QString::fromUtf8(c.aviso));
        } else {
            EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
        }
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
        switch (c.copia) {
        case Queda::Igual:
            EXPECT_EQ(empresa390::leerFichero(i.copia()), copia);
            break;
        case Queda::Retirada:
            EXPECT_FALSE(QFile::exists(i.copia()));
            break;
        case Queda::Ajena:
            EXPECT_TRUE(QFileInfo(i.copia()).isDir());
            break;
        }
        // A copy that stays foreign keeps the stored file's temporary, so
        // that the next opening tells of it again.
        EXPECT_EQ(temporales(i.carpeta).size(), c.copia == Queda::Ajena ? 1 : 0);
        EXPECT_EQ(temporales(i.aeat.path()), QStringList{});
        if (c.copia == Queda::Ajena) {
            ASSERT_TRUE(QDir(i.copia()).removeRecursively());
        }

        // Confirming writes both files again, the window's return whole.
        i.empresa.dialogos.clear();
        QFile::remove(i.carpetaValidador.filePath(QStringLiteral("recibido.txt")));
        QTest::mouseClick(ventana.control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        EXPECT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
        const ContenidoXmlModelo390_2011 ficheros = ficherosDe(ventana, i);
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), ficheros.Principal);
        EXPECT_EQ(empresa390::leerFichero(i.copia()), ficheros.Copia);
        EXPECT_EQ(i.recibido(), QStringLiteral("/E:") + i.copia());
        EXPECT_EQ(temporales(i.carpeta), QStringList{});
        ventana.close();
    }
}

} // namespace

namespace {

QLineEdit *porPoder(TFormModelo390_2011 &Ventana, const QString &Clave)
{
    return Ventana.control<QLineEdit>(QStringLiteral("qvDBEdit") + Clave);
}

// Types into a "Por poder," box as the user does: the box's text selected
// and typed over, then Tab.
void teclearPorPoder(TFormModelo390_2011 &Ventana, const QString &Clave, const QString &Texto)
{
    QLineEdit *edit = porPoder(Ventana, Clave);
    MostrarPaginaDe(Ventana.findChild<QTabWidget *>(), edit);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); })) << Clave.toStdString();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, Texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// What the user types into the rows: row 1's date and notary over the
// company's, and all of row 2.
const QList<QPair<QString, QString>> &tecleadosPorPoder()
{
    static const QList<QPair<QString, QString>> filas = {
        {"FechaPoder_1", "01/02/2009"}, {"Notaria_1", "MADRID"}, {"Nombre_2", "LOPEZ RUIZ"},
        {"Nif_2", "12345678Z"},         {"FechaPoder_2", "03/04/2010"}, {"Notaria_2", "BILBAO"}};
    return filas;
}

// A legal person whose first "Por poder," row the company gives.
void personaJuridica(Instalacion &I)
{
    I.empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = 'J', "
                                      "REPRESENTANTE_NOMBREFISCAL_EMP = 'ANA GIL', "
                                      "REPRESENTANTE_NIF_EMP = '00000001R', HACIENDA_DELEGACION_EMP = 'A CORUNA'"));
    I.empresa.empresa.close();
    I.empresa.empresa.open();
}

} // namespace

// Typed, confirmed, closed and reopened: the rows show what was filed, and
// confirming the reopened return unchanged files the same copy, nothing
// asked but the confirmation's own notices.
TEST(Confirmacion2011, PorPoderRowsTypedAreShownAgainOnReopeningAndFiledAgain)
{
    Instalacion i;
    personaJuridica(i);
    QByteArray primera;
    {
        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        pulsar(ventana, "qvBotonNuevaLiquidacion");
        for (const auto &[clave, texto] : tecleadosPorPoder())
            teclearPorPoder(ventana, clave, texto);
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
        primera = empresa390::leerFichero(i.copia());
        for (const auto &[clave, texto] : tecleadosPorPoder())
            EXPECT_TRUE(primera.contains(texto.toLatin1())) << clave.toStdString() << "\n" << primera.toStdString();
        ventana.close();
    }
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        i.empresa.dialogos.clear();
        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
        for (const auto &[clave, texto] : tecleadosPorPoder())
            EXPECT_EQ(porPoder(ventana, clave)->text(), texto) << clave.toStdString();
        EXPECT_EQ(porPoder(ventana, QStringLiteral("Nombre_1"))->text(), QStringLiteral("ANA GIL"));
        EXPECT_EQ(porPoder(ventana, QStringLiteral("Nombre_3"))->text(), QString());
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
        EXPECT_EQ(empresa390::leerFichero(i.copia()), primera);
        ventana.close();
    }
}

// Rows the additional data cannot keep (its file cannot be written) stop
// the confirmation whole: its error is shown, the stored return and the
// agency copy stay as the last confirmation left them, and reopening shows
// that confirmation's rows.
TEST(Confirmacion2011, PorPoderRowsThatCannotBeKeptStoreNothing)
{
    Instalacion i;
    personaJuridica(i);
    {
        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        pulsar(ventana, "qvBotonNuevaLiquidacion");
        for (const auto &[clave, texto] : tecleadosPorPoder())
            teclearPorPoder(ventana, clave, texto);
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
        ventana.close();
    }
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    const QByteArray copia = empresa390::leerFichero(i.copia());
    const QString ini = RutaOtrosXml();
    const QString apartado = ini + QStringLiteral(".aparte");
    {
        TFormModelo390_2011 ventana(i.empresa.datos);
        abrir(ventana);
        teclearPorPoder(ventana, QStringLiteral("Notaria_2"), QStringLiteral("SEVILLA"));
        TeclearCasilla(ventana, QStringLiteral("Tipo16_BI1"), QStringLiteral("1234,5"));
        // The additional data's file cannot be written: a folder stands in
        // its place.
        ASSERT_TRUE(QFile::rename(ini, apartado));
        ASSERT_TRUE(QDir().mkpath(ini + QStringLiteral("/ocupado")));
        i.empresa.dialogos.clear();
        pulsar(ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
        EXPECT_EQ(empresa390::leerFichero(i.copia()), copia);
        EXPECT_TRUE(temporales(QFileInfo(i.guardada()).path()).isEmpty());
        ventana.close();
    }
    ASSERT_TRUE(QDir(ini).removeRecursively());
    ASSERT_TRUE(QFile::rename(apartado, ini));
    i.empresa.dialogos.clear();
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    for (const auto &[clave, texto] : tecleadosPorPoder())
        EXPECT_EQ(porPoder(ventana, clave)->text(), texto) << clave.toStdString();
}

// Every box of the window kept apart from the record and filed is kept
// somewhere a reopening reads: a "Por poder," box in the additional data,
// a pro-rata box in the record's rows. A box added to either without being
// kept fails here.
TEST(Confirmacion2011, EveryFiledBoxOutsideTheRecordIsKeptWithTheReturn)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    QStringList prorratas;
    for (int fila = 1; fila <= 5; ++fila)
        prorratas << ControlesProrrataModelo390_2011(fila);
    QStringList poderes;
    for (const QLineEdit *e : ventana.findChildren<QLineEdit *>()) {
        const QString nombre = e->objectName();
        if (AnchoPorPoderModelo390(nombre) > 0) {
            poderes << nombre;
            EXPECT_TRUE(ClavesPoderesOtrosXml2011().contains(nombre.mid(QStringLiteral("qvDBEdit").size())))
                << nombre.toStdString();
        } else if (AnchoProrrataModelo390_2011(nombre) > 0) {
            EXPECT_TRUE(prorratas.contains(nombre)) << nombre.toStdString();
        }
    }
    EXPECT_EQ(poderes.size(), ClavesPoderesOtrosXml2011().size()) << poderes.join(' ').toStdString();
    EXPECT_EQ(ClavesPoderesOtrosXml2011().size(), 4 * int(PoderesModelo390_2011().size()));
}
