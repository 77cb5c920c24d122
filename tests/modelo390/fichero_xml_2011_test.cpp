// The 2011 layout's filing: the line filter case by case over records made
// here, the full document and the agency's file of a generated 2011 company
// as exact bytes, and the two files written together or not at all, the
// record untouched either way.
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/DisenoModelo390_2011.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390_2011.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/DataSet.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"
#include "support/TempDatabase.h"

#include "ficheros_xml_prueba.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

const xmlds::XmlRecordLayout &registro()
{
    return RegistroModelo390_2011();
}

// Every field not given is empty, so every amount is filed as "0".
using Registro = RegistroPrueba<RegistroModelo390_2011>;

// A legal person with a main activity and a general-regime result, which
// shows most sections.
Registro juridica()
{
    Registro r;
    // Ident_NIF1 is left empty so that only the legal person's tax id is filled, and the "J" cases
    // can check that the natural person's group is gone.
    r.poner("CodModelo", "390").poner("IdDoc_Ejercicio", "2011").poner("Ident_NIF1", "").poner(
        "IdentPersJuridica_NIF", "B12345678");
    r.poner("RazonSocial1", "EMPRESA SL").poner("Devengo_Ejercicio", "2011");
    r.poner("Descripcion", "COMERCIO").poner("Clave", "1").poner("Epigrafe", "6151");
    r.poner("Localidad", "MADRID").poner("Dia", "30").poner("Mes", "ENERO").poner("Anno", "2012");
    // Amounts carry a decimal comma, as a new return holds them. The agency's file must show a
    // point instead: "836,11" becomes <BI>836.11</BI>, as the general-regime case checks. A
    // non-zero ResRegGeneral keeps RegGeneral in the file.
    r.poner("ResRegGeneral", "150,5").poner("TotalCuotasIVA", "150,5").poner("Tipo18_BI1", "836,11");
    // A seal is given so that the base file ends with a Sello line before the root closes. The
    // last two cases rely on this.
    r.poner("Tipo18_Cuota1", "150,5").poner("Sello", "1234567890");
    return r;
}

// Builds both files with PrepararFicherosXmlModelo390_2011 and keeps only Copia, the agency's
// file. It is decoded as Latin-1 to match the ISO-8859-1 declaration the head carries. By default
// the filer type is "J" and there are no representatives.
QString agencia(const Registro &r, const QString &tipo = QStringLiteral("J"), const PoderesModelo390_2011 &p = {})
{
    return QString::fromLatin1(PrepararFicherosXmlModelo390_2011(r.valores(), tipo, p).Copia);
}

// The values as texts: an empty element reads back as NULL.
QStringList textos(const ds::RecordValues &v)
{
    QStringList t;
    // Comparing texts rather than variants lets a value read back from the document match the
    // value written, even when the two variants hold different types. A null variant becomes a
    // null string.
    for (const QVariant &x : v)
        t << (x.isNull() ? QString() : x.toString());
    return t;
}

// Parses the whole file and returns the parser's message with its line number, or an empty string
// when the file is well formed. Comparing the result with QString() makes a failure print the
// parser's own message.
QString errorXml(const QByteArray &bytes)
{
    QXmlStreamReader xml(QString::fromLatin1(bytes));
    // The reader only finds an error when it reaches the faulty token, so it must be driven to the
    // end before hasError means anything.
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? xml.errorString() + QStringLiteral(" en la línea ") + QString::number(xml.lineNumber())
                          : QString();
}

} // namespace

// Each table case starts from juridica(), applies its change, builds the agency's file, and checks
// that given texts are present and others absent. The expected texts include indentation and CRLF,
// so they fix the order and layout of elements as well as their content.
TEST(FiltroXmlModelo390_2011, EachRuleOfTheFilterHoldsForItsCase)
{
    // After the filter drops lines, no blank line may remain. A removed element must take its own
    // line break with it, and the check below counts doubled CRLF to catch a leftover.
    const QString CRLF = QStringLiteral("\r\n");
    // One row of the table. The change may be empty, and the type and the representatives are
    // passed straight to agencia.
    struct Caso {
        const char *caso;
        std::function<void(Registro &)> cambiar;
        QString tipo;
        PoderesModelo390_2011 poderes;
        QStringList presentes; // text found in the agency's file
        // Texts that must appear nowhere in the agency's file, so a short fragment such as an
        // opening tag rules out the whole element.
        QStringList ausentes;
    };
    // Three representatives. The first has a name with "&" that must be escaped, the second is
    // empty, and the third has only a date and a notary with angle brackets. The representatives
    // case expects exactly two RepresentanteJuridica blocks, so the empty entry writes nothing.
    const PoderesModelo390_2011 poderes = {PoderModelo390_2011{"PODER & CIA", "B00000000", "", ""},
                                           PoderModelo390_2011{},
                                           PoderModelo390_2011{"", "", "03/04/2011", "<NOTARIA>"}};
    // The cases run in this order, but each one rebuilds its record, so their order does not
    // matter. A case with an empty presentes list only checks what disappears.
    const std::vector<Caso> casos = {
        {"a legal person keeps its group and loses the natural person's", {}, "J", {},
         {"  <DatIdent>\r\n    <PersJuridica>\r\n      <IdentPersJuridica>\r\n        <NIF>B12345678</NIF>\r\n"
          "        <RazonSocial>EMPRESA SL</RazonSocial>\r\n      </IdentPersJuridica>\r\n    </PersJuridica>\r\n"
          "  </DatIdent>\r\n"},
         {"<PersFisica>", "<Ape1>", "<Telefono>"}},
        {"a natural person keeps its lines, empty surnames too, and loses the legal person's",
         [](Registro &r) { r.poner("Ident_NIF1", "12345678Z").poner("Nombre1", "ANA").poner("Telefono1", "911"); },
         "F", {},
         {"  <DatIdent>\r\n    <PersFisica>\r\n      <Ident>\r\n        <NIF>12345678Z</NIF>\r\n"
          "        <Ape1></Ape1>\r\n        <Ape2></Ape2>\r\n        <Nombre>ANA</Nombre>\r\n      </Ident>\r\n"
          "    </PersFisica>\r\n    <Telefono>911</Telefono>\r\n  </DatIdent>\r\n"},
         {"<PersJuridica>", "B12345678"}},
        {"the head loses its six agency elements", {}, "J", {},
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AEATIVA2011>\r\n  <IdDoc>\r\n"
          "    <CodModelo>390</CodModelo>\r\n    <Ejercicio>2011</Ejercicio>\r\n    <VER></VER>\r\n"
          "    <SO></SO>\r\n  </IdDoc>\r\n"},
         {"<Justif>", "<RefAEAT>", "<FechaHora>", "<CodElec>"}},
        {"yes/no marks become empty elements",
         [](Registro &r) { r.poner("DecSustitutiva", "X").poner("RegDevMensual", "x").poner("JustDecAnterior", "J1"); },
         "J", {},
         {"  <Devengo>\r\n    <Ejercicio>2011</Ejercicio>\r\n    <DecSustitutiva/>\r\n"
          "    <JustDecAnterior>J1</JustDecAnterior>\r\n    <RegDevMensual/>\r\n  </Devengo>\r\n"},
         {"<RegGrupoEntidades>"}},
        {"a lower-case mark of a substitute return writes nothing", [](Registro &r) { r.poner("DecSustitutiva", "x"); },
         "J", {}, {"    <Ejercicio>2011</Ejercicio>\r\n  </Devengo>"}, {"DecSustitutiva"}},
        {"a marked group of entities with nothing else is dropped whole",
         [](Registro &r) { r.poner("GrupoEntidades", "X"); }, "J", {}, {}, {"GrupoEntidades"}},
        {"a group of entities keeps its filled leaves",
         [](Registro &r) { r.poner("GrupoEntidades", "X").poner("NumGrupo", "0012/11").poner("Dependiente", "X"); },
         "J", {},
         {"    <RegGrupoEntidades>\r\n      <GrupoEntidades/>\r\n      <NumGrupo>0012/11</NumGrupo>\r\n"
          "      <Dependiente/>\r\n    </RegGrupoEntidades>\r\n"},
         {"<Dominante", "<Art.6.5"}},
        {"operations with third persons marked", [](Registro &r) { r.poner("OpTercerasPax", "X"); }, "J", {},
         {"    </Pral>\r\n<OpTercerasPax/>\r\n  </DatEstadisticos>"}, {"<Conjunta>"}},
        {"no main activity drops the statistical data", [](Registro &r) {
             // All three activity fields are cleared, which drops DatEstadisticos whole. The joint
             // declarant's tax id "A1" goes with it, as the absent "Conjunta" shows.
             r.poner("Descripcion", "").poner("Clave", "").poner("Epigrafe", "").poner("Conjunta_NIF", "A1");
         },
         "J", {}, {}, {"DatEstadisticos", "<Pral>", "Conjunta"}},
        {"a joint declarant with a name only", [](Registro &r) { r.poner("RazonSocial2", "CONJUNTA SA"); }, "J", {},
         {"    <Conjunta>\r\n      <RazonSocial>CONJUNTA SA</RazonSocial>\r\n    </Conjunta>\r\n"}, {}},
        {"the legal representatives, each with its entries, escaped", {}, "J", poderes,
         {"  <RepresentanteJuridica>\r\n    <Nombre>PODER &amp; CIA</Nombre>\r\n    <NIF>B00000000</NIF>\r\n"
          "  </RepresentanteJuridica>\r\n  <RepresentanteJuridica>\r\n    <FechaPoder>03/04/2011</FechaPoder>\r\n"
          "    <Notaria>&lt;NOTARIA&gt;</Notaria>\r\n  </RepresentanteJuridica>\r\n  <FechaDecla>"},
         {"RepresentanteFisica"}},
        {"a natural-person representative and no legal ones",
         [](Registro &r) { r.poner("Ident_NIF2", "00000000T").poner("ViaPublica", "MAYOR"); }, "J", poderes,
         {"  <RepresentanteFisica>\r\n    <Ident>\r\n      <NIF>00000000T</NIF>\r\n    </Ident>\r\n"
          "    <Domicilio>\r\n      <ViaPublica>MAYOR</ViaPublica>\r\n    </Domicilio>\r\n  </RepresentanteFisica>\r\n"},
         {"RepresentanteJuridica", "<SG>"}},
        {"a place without a date", [](Registro &r) { r.poner("Dia", "").poner("Mes", "").poner("Anno", ""); }, "J", {},
         {"  <FechaDecla>\r\n    <Localidad>MADRID</Localidad>\r\n    <Fecha>\r\n    </Fecha>\r\n  </FechaDecla>\r\n"},
         {}},
        {"a general-regime result of 0 drops the regime, the settlement follows",
         [](Registro &r) { r.poner("ResRegGeneral", "0").poner("ResLiquidacion", "7"); }, "J", {},
         {"  </FechaDecla>\r\n  <LiqAnual>\r\n    <ResLiquidacion>7</ResLiquidacion>\r\n  </LiqAnual>\r\n"},
         {"RegGeneral", "Tipo18"}},
        {"the general regime keeps its rates that are not 0",
         {}, "J", {},
         {"  <RegGeneral>\r\n    <BaseImponibleyCuota>\r\n      <RegOrdinario>\r\n        <Tipo18>\r\n"
          "          <BI>836.11</BI>\r\n          <Cuota>150.5</Cuota>\r\n        </Tipo18>\r\n"
          "      </RegOrdinario>\r\n      <TotalCuotasIVA>150.5</TotalCuotasIVA>\r\n    </BaseImponibleyCuota>\r\n"
          "    <ResRegGeneral>150.5</ResRegGeneral>\r\n  </RegGeneral>\r\n"},
         {"<Tipo4>", "<Deducciones>", "RegSimplificado"}},
        {"a base of 0.00 is no zero", [](Registro &r) { r.poner("Tipo7_BI3", "0.00"); }, "J", {},
         {"      <RegBienesUsados>\r\n        <Tipo7>\r\n          <BI>0.00</BI>\r\n          <Cuota>0</Cuota>\r\n"
          "        </Tipo7>\r\n      </RegBienesUsados>\r\n"},
         {}},
        {"a surcharge at 0.5 % alone keeps only its block",
         [](Registro &r) { r.poner("Tipo05_BI", "100").poner("Tipo05_Cuota", "0,5").poner("Tipo4_Cuota6", "3"); },
         "J", {},
         {"      <RecargoEquivalencia>\r\n        <Tipo05>\r\n          <BI>100</BI>\r\n          <Cuota>0.5</Cuota>\r\n"
          "        </Tipo05>\r\n      </RecargoEquivalencia>\r\n"},
         {"<Tipo1>", "<Tipo175>", "<Tipo4>"}},
        {"intra-group operations of the accrued VAT never reach the agency; deductible ones do",
         [](Registro &r) { r.poner("Tipo4_BI2", "10").poner("Tipo16_BI8", "20").poner("Total_BI2", "20"); }, "J", {},
         {"      <OpIntragrupoCorrientes>\r\n        <Tipo16>\r\n          <BI>20</BI>\r\n"},
         {"<OpIntragrupo>", "<BI>10</BI>"}},
        {"deductions with their total",
         [](Registro &r) {
             // The base amount 100 and the quota 16 are repeated in Total_BI1 and Total_Cuota1, so
             // the Total block inside the deductions is filled.
             r.poner("Tipo16_BI7", "100").poner("Tipo16_Cuota7", "16").poner("Total_BI1", "100").poner(
                 "Total_Cuota1", "16");
             // The negative "-2" checks that a sign survives into the file unchanged, placed
             // before SumDeducciones as the expected text orders it.
             r.poner("SumDeducciones", "16").poner("RegularizInversiones", "-2");
         },
         "J", {},
         {"    <Deducciones>\r\n      <OpInterioresBienesServiciosCorrientes>\r\n        <Tipo16>\r\n"
          "          <BI>100</BI>\r\n          <Cuota>16</Cuota>\r\n        </Tipo16>\r\n        <Total>\r\n"
          "          <BI>100</BI>\r\n          <Cuota>16</Cuota>\r\n        </Total>\r\n"
          "      </OpInterioresBienesServiciosCorrientes>\r\n      <RegularizInversiones>-2</RegularizInversiones>\r\n"
          "      <SumDeducciones>16</SumDeducciones>\r\n    </Deducciones>\r\n"},
         {}},
        {"a results group of zeros disappears and the volume of operations keeps its place",
         [](Registro &r) { r.poner("EntregasIntracomunitariasExenta", "5").poner("TotalVolOp", "5"); }, "J", {},
         {"  <VolOperaciones>\r\n    <EntregasIntracomunitariasExentas>5</EntregasIntracomunitariasExentas>\r\n"
          "    <TotalVolOp>5</TotalVolOp>\r\n  </VolOperaciones>\r\n"},
         {"ResLiquidaciones", "OpEspecificas", "Administraciones"}},
        {"results with one subgroup",
         [](Registro &r) { r.poner("TotResulNegativos322", "9"); }, "J", {},
         {"  <ResLiquidaciones>\r\n    <PerSiRegGrupos>\r\n      <TotResulNegativos322>9</TotResulNegativos322>\r\n"
          "    </PerSiRegGrupos>\r\n  </ResLiquidaciones>\r\n"},
         {"PerNoRegGrupos"}},
        {"the territories with the long name of box 93",
         [](Registro &r) { r.poner("Comun", "100").poner("ComCuotasEjercicioAnteriorTerrC", "12,5"); }, "J", {},
         {"  <Administraciones>\r\n    <Comun>100</Comun>\r\n"
          "    <ComCuotasEjercicioAnteriorTerrComun>12.5</ComCuotasEjercicioAnteriorTerrComun>\r\n"
          "  </Administraciones>\r\n"},
         {}},
        {"an empty seal drops its line", [](Registro &r) { r.poner("Sello", ""); }, "J", {},
         {"  </RegGeneral>\r\n</AEATIVA2011>"}, {"Sello"}},
        {"the seal and the root's end close the file", {}, "J", {},
         {"  <Sello>1234567890</Sello>\r\n</AEATIVA2011>"}, {"Prorratas", "DeduccionesDiferenciadas"}},
    };
    // The common checks inside the loop apply to every case, whatever it drops.
    for (const Caso &caso : casos) {
        // Each case gets a fresh record, so one case's change cannot leak into the next.
        Registro r = juridica();
        if (caso.cambiar)
            caso.cambiar(r);
        const QString texto = agencia(r, caso.tipo, caso.poderes);
        for (const QString &p : caso.presentes)
            EXPECT_TRUE(texto.contains(p)) << caso.caso << "\n--- missing:\n" << p.toStdString() << "\n--- in:\n"
                                           << texto.toStdString();
        for (const QString &a : caso.ausentes)
            EXPECT_FALSE(texto.contains(a)) << caso.caso << ": " << a.toStdString();
        // The agency's file ends at the root's closing tag with no line break after it, unlike the
        // full document, which ends in CRLF.
        EXPECT_TRUE(texto.endsWith(QStringLiteral("</AEATIVA2011>"))) << caso.caso;
        // Dropping elements must never leave an open tag or a broken nesting; the file must still
        // parse.
        EXPECT_EQ(errorXml(texto.toLatin1()), QString()) << caso.caso;
        EXPECT_EQ(texto.count(CRLF + CRLF), 0) << caso.caso;
    }
}

// The second representative's name is a euro sign, which ISO-8859-1 cannot encode. Preparing the
// files must throw ErrorModelo390 rather than return text.
TEST(FiltroXmlModelo390_2011, ARepresentativeTheFileCannotHoldIsAnError)
{
    PoderesModelo390_2011 p;
    p[1].Nombre = QStringLiteral("\u20AC");
    EXPECT_THROW(agencia(juridica(), QStringLiteral("J"), p), ErrorModelo390);
}

// A 2011 company from the demo generator, loaded as a new return loads it.
class Empresa2011 : public ::testing::Test {
protected:
    // One generated database serves the whole suite. The fixed seed and year make the company, and
    // so the golden bytes, the same on every run.
    static void SetUpTestSuite()
    {
        fixtures::DemoCompanyOptions opciones;
        opciones.seed = 2011;
        opciones.fiscalYear = 2011;
        opciones.vatBookEntries = 400;
        // The suite owns this pointer and frees it in TearDownTestSuite.
        db = new TempDatabase(opciones);
    }
    static void TearDownTestSuite()
    {
        delete db;
        // The pointer is reset so it no longer refers to the freed database.
        db = nullptr;
    }

    // The loaders' boxes and the company's identification, as a new return
    // holds them (amounts with a decimal comma).
    static ds::RecordValues declaracion(QString *tipo)
    {
        // These values are filled by the loader and then written over the record built below.
        ValoresCasillas valores;
        {
            // The connection and the transaction live only in this block, so both are gone before
            // db->rows queries the company.
            const std::unique_ptr<fb::Database> conexion = db->connect();
            fb::Transaction transaccion(conexion.get());
            transaccion.params() = TempDatabase::transactionParams();
            // A database error becomes a test failure with its details. The return is still built
            // from whatever was loaded, so the byte comparison also reports the damage.
            try {
                CargarModelo390Anterior(DisenoModelo390_2011(), *conexion, transaccion, 2, valores);
            } catch (const fb::Error &e) {
                ADD_FAILURE() << e.details().toStdString();
            }
            // Rolling back discards whatever the transaction did, leaving the shared database as
            // generated for the other tests.
            transaccion.rollback();
        }
        Registro r;
        // Only the first company row is read. Its type, tax id, name and phone are the values that
        // vary between runs of the generator.
        const fb::Row empresa =
            db->rows(QStringLiteral("SELECT DNI_EMP, NOMBREFISCAL_EMP, TELEFONO1_EMP, TIPOEMPRESA_EMP FROM EMPRESAS"))
                .value(0);
        *tipo = empresa.value(3).toString();
        // The company type decides which identification group gets the tax id and the name.
        const bool juridica = *tipo == QLatin1String("J");
        r.poner("CodModelo", "390").poner("IdDoc_Ejercicio", "2011").poner("VER", "1.0").poner("Sello", "0123456789");
        r.poner(juridica ? "IdentPersJuridica_NIF" : "Ident_NIF1", empresa.value(0).toString());
        // The name is cut to 37 characters for a legal person and to 15 for a natural person.
        r.poner(juridica ? "RazonSocial1" : "Nombre1", empresa.value(1).toString().left(juridica ? 37 : 15));
        r.poner("Telefono1", empresa.value(2).toString().left(9)).poner("Devengo_Ejercicio", "2011");
        r.poner("Descripcion", "COMERCIO AL POR MENOR").poner("Clave", "2").poner("Epigrafe", "6591");
        r.poner("Localidad", "VALENCIA").poner("Dia", "30").poner("Mes", "ENERO").poner("Anno", "2012");
        ds::RecordValues v = r.valores();
        // The loaded boxes are written into the values first, and only then are the amounts
        // normalized, so the normalization sees the loaded amounts.
        EscribirCasillasModelo390_2011(valores, v);
        NormalizarImportesModelo390_2011(v);
        return v;
    }

    // Shared by every test of the suite, and set and cleared only by the two suite hooks.
    static TempDatabase *db;
};

TempDatabase *Empresa2011::db = nullptr;

// Both files are built in memory and compared byte for byte with the golden files. The full
// document is then read back into the amounts as filed.
TEST_F(Empresa2011, TheFullDocumentAndTheAgencysFileAsExactBytes)
{
    QString tipo;
    const ds::RecordValues v = declaracion(&tipo);
    const PoderesModelo390_2011 poderes = {PoderModelo390_2011{"APODERADO", "B00000000", "", "NOTARIA 1"}};
    const ContenidoXmlModelo390_2011 c = PrepararFicherosXmlModelo390_2011(v, tipo, poderes);
    compararConDorado(c.Principal, "MOD390_2011_empresa_generada.xml");
    compararConDorado(c.Copia, "MOD390_2011_empresa_generada_agencia.xml");

    // The full document ends with CRLF after the root's end, and the agency's file ends at the tag
    // itself.
    EXPECT_TRUE(c.Principal.endsWith("</AEATIVA2011>\r\n"));
    EXPECT_TRUE(c.Copia.endsWith("</AEATIVA2011>"));
    EXPECT_EQ(errorXml(c.Principal), QString());
    EXPECT_EQ(errorXml(c.Copia), QString());
    // The loaders filled the return, and the agency sees its amounts.
    EXPECT_TRUE(c.Copia.contains("<RegOrdinario>"));
    EXPECT_TRUE(c.Copia.contains("<Deducciones>"));
    EXPECT_TRUE(c.Copia.contains("<VolOperaciones>"));
    // No closing bracket may be followed by a number with a decimal comma; ">12,5", for example,
    // would match. Every amount must reach the agency with a point.
    EXPECT_FALSE(QString::fromLatin1(c.Copia).contains(QRegularExpression(QStringLiteral(">-?[0-9]+,[0-9]"))));
    // The full document reads back into the amounts as filed.
    const ds::RecordValues leido = xmlds::readXmlRecord(
        registro(), registro().toShortNames(QString::fromLatin1(c.Principal)), QStringLiteral("documento"));
    // The values read back are compared with ImportesFicheroModelo390_2011(v), the amounts as the
    // file holds them, not with the record's comma texts.
    EXPECT_EQ(textos(leido), textos(ImportesFicheroModelo390_2011(v)));
}

class FicherosXml2011 : public CarpetasFicherosXml {
protected:
    // The file name carries the same tax id and year that the tests pass to
    // GenerarficheroXMLModelo390_2011.
    FicherosXml2011() : CarpetasFicherosXml(QStringLiteral("MOD390_B12345678_2011.xml")) {}
};

TEST_F(FicherosXml2011, BothFilesAreWrittenAndTheRecordKeepsItsCommas)
{
    const Registro r = juridica();
    // A placeholder in the main file shows that the generation replaces an earlier file.
    escribirFichero(principal, "declaracion anterior");
    const DestinosFicheroXml destinos =
        GenerarficheroXMLModelo390_2011(r.valores(), QStringLiteral("J"), {}, QStringLiteral("B12345678"));
    EXPECT_EQ(destinos.Principal, principal);
    EXPECT_EQ(destinos.Copia, copia);
    // The written bytes must equal what the preparation builds from the same values, so writing
    // adds nothing of its own.
    const ContenidoXmlModelo390_2011 c = PrepararFicherosXmlModelo390_2011(r.valores(), QStringLiteral("J"), {});
    EXPECT_EQ(leerFichero(principal), c.Principal);
    EXPECT_EQ(leerFichero(copia), c.Copia);
    // Writing leaves the record's own value untouched, still with its decimal comma.
    EXPECT_EQ(r.valores()[registro().indexOf(QStringLiteral("Tipo18_BI1"))], QVariant(QStringLiteral("836,11")));
    // restos() must come back empty after a successful write.
    EXPECT_TRUE(restos().isEmpty());
    // The stored file opens again into the record as filed.
    EXPECT_EQ(textos(xmlds::readXmlRecord(
                  registro(), registro().toShortNames(QString::fromLatin1(leerFichero(principal))), principal)),
              textos(ImportesFicheroModelo390_2011(r.valores())));
}

// The generation runs inside comprobarFallosDeEscritura. Afterwards the record must still equal
// the values taken before the first attempt.
TEST_F(FicherosXml2011, AFailedWriteKeepsBothEarlierFilesAndTheRecord)
{
    const Registro r = juridica();
    const ds::RecordValues antes = r.valores();
    comprobarFallosDeEscritura(
        [&] { GenerarficheroXMLModelo390_2011(r.valores(), QStringLiteral("J"), {}, QStringLiteral("B12345678")); });
    EXPECT_EQ(r.valores(), antes);
}

TEST_F(FicherosXml2011, NothingIsWrittenForAValueOrATaxIdTheFilesCannotHold)
{
    Registro r = juridica();
    // A euro sign cannot be encoded in ISO-8859-1, so this record cannot be filed.
    r.poner("Municipio", QStringLiteral("\u20AC"));
    escribirFichero(principal, "declaracion anterior");
    EXPECT_THROW(GenerarficheroXMLModelo390_2011(r.valores(), QStringLiteral("J"), {}, QStringLiteral("B12345678")),
                 ErrorModelo390);
    // A tax id that begins with "../" would name a file outside the folder, and it must be
    // refused.
    EXPECT_THROW(GenerarficheroXMLModelo390_2011(juridica().valores(), QStringLiteral("J"), {},
                                                 QStringLiteral("../B12345678")),
                 ErrorModelo390);
    // After both refusals, the earlier main file keeps its placeholder and the copy was never
    // created.
    EXPECT_EQ(leerFichero(principal), QByteArray("declaracion anterior"));
    EXPECT_EQ(leerFichero(copia), QByteArray("(sin fichero)"));
    EXPECT_TRUE(restos().isEmpty());
}
