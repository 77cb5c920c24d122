// The 2011 stored return: its fields against the box catalogue, our template
// against the document of an empty record, the stored file read and written
// back byte for byte (nested datasets included, long names read in any case
// and the file left as it was), and the texts of its amounts as
// they are written, held, shown and filed.
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"
#include "platform/xmldataset/XmlRecordError.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include "ficheros_xml_prueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using xmlds::XmlValueKind;

namespace {

// Every helper and test takes field names, sizes and indices from this one layout, so the indices
// used to fill a record are the ones the reader and the writer use.
const xmlds::XmlRecordLayout &registro()
{
    return RegistroModelo390_2011();
}

// Looks up a field's index by name. A name the layout lacks fails the current test, with the name
// in the message, and indexOf's result is returned as it is.
int indice(const char *campo)
{
    const int i = registro().indexOf(QString::fromLatin1(campo));
    EXPECT_GE(i, 0) << campo;
    return i;
}

// A record with one unset value per layout field, 342 as the first test checks, used as the empty
// return.
ds::RecordValues vacio()
{
    return ds::RecordValues(int(registro().fields().size()));
}

// Rows of nested datasets and their inner lines are joined with CR LF, the line end the written
// document uses as the round-trip test shows, so a fragment read back compares equal to the one
// put in.
const QString FinLinea = QStringLiteral("\r\n");

// Rows of the five nested datasets as the reader keeps them: from each row's
// start tag to its end tag, rows joined by CR LF, inner lines indented as
// the file had them.
QString filas(const QString &elemento, const QStringList &interiores, int blancos)
{
    // For example filas("Pro", {"X"}, 4) gives "<Pro>\r\nX\r\n    </Pro>". The blanks indent only
    // each row's end tag, and the inner lines bring their own indentation.
    QStringList resultado;
    const QString sangria(blancos, QLatin1Char(' '));
    for (const QString &interior : interiores)
        resultado << QStringLiteral("<%1>%2%3%4%5</%1>").arg(elemento, FinLinea, interior, FinLinea, sangria);
    return resultado.join(FinLinea);
}

// Every field with a value of its own: texts cut to their size, amounts as
// the filing document holds them, the nested datasets with odd content
// (attributes, entities, several rows).
ds::RecordValues completo()
{
    // Starts from the empty record, so the nested-dataset fields the loop skips stay unset until
    // they are filled by hand below.
    ds::RecordValues v = vacio();
    const auto &campos = registro().fields();
    for (size_t i = 0; i < campos.size(); ++i) {
        const auto &c = campos[i];
        if (c.kind == XmlValueKind::Fragment)
            continue;
        // Fields of size 14 are the amounts and get a distinct two-decimal text from their index:
        // index 0 gives -7000.00 and index 10 gives 3002.50. Other fields get a text built from
        // the field's name and cut with left() to the field's size, so a one-character field such
        // as Clave holds just C.
        v[int(i)] = c.size == 14 ? QString::number(double(i) * 1000.25 - 7000, 'f', 2)
                                 : QStringLiteral("%1_%2").arg(c.name).left(c.size);
    }
    // Replaces the generated text with É, an ampersand and angle brackets so the writer's escaping
    // is checked. The document must hold É as one Latin-1 byte and the rest as &amp;, &lt; and
    // &gt;.
    v[indice("RazonSocial1")] = QStringLiteral("PÉREZ & HIJOS <SA>");
    // ResRegGeneral has size 31, not 14, so the loop gave it a name text. It is set here to a
    // negative amount as the filing document holds one.
    v[indice("ResRegGeneral")] = QStringLiteral("-1500.25");
    // Two Otras rows indented by four blanks. The first carries an entity, which the document must
    // show as &amp; and the reader must return unchanged.
    v[indice("Otras")] = filas(QStringLiteral("Otras"),
                               {QStringLiteral("      <Descripcion>PESCA &amp; MAR</Descripcion>\r\n"
                                               "      <Clave>A</Clave>"),
                                QStringLiteral("      <Descripcion>OTRA</Descripcion>")},
                               4);
    v[indice("RepresentanteJuridica")] =
        filas(QStringLiteral("RepresentanteJuridica"),
              {QStringLiteral("    <Nombre>PODER S.L.</Nombre>\r\n    <NIF>B00000000</NIF>")}, 2);
    // Actividad is written by hand because its start tag carries an attribute, which filas cannot
    // produce.
    v[indice("Actividad")] =
        QStringLiteral("<Actividad Num=\"1\">\r\n      <Epigrafe>0311</Epigrafe>\r\n    </Actividad>");
    // An empty self-closing row, which must survive writing and reading as it is.
    v[indice("ActAgricGanadForest")] = QStringLiteral("<ActAgricGanadForest/>");
    v[indice("Pro")] = filas(QStringLiteral("Pro"),
                             {QStringLiteral("      <CNAE>4711</CNAE>\r\n      <Porc>50</Porc>"),
                              QStringLiteral("      <CNAE>9999</CNAE>")},
                             4);
    return v;
}

} // namespace

TEST(RegistroModelo390_2011, HasTheCataloguesFieldsInOrderAndFiveNestedDatasetsAfterThem)
{
    const auto &campos = registro().fields();
    // 342 fields: the 337 catalogue boxes in catalogue order, then the five nested datasets.
    ASSERT_EQ(campos.size(), 342u);
    const auto &casillas = CatalogoModelo390_2011().casillas();
    ASSERT_EQ(casillas.size(), 337u);
    for (size_t i = 0; i < casillas.size(); ++i) {
        EXPECT_EQ(campos[i].name, casillas[i].columna) << i;
        EXPECT_EQ(campos[i].kind, XmlValueKind::Text) << i;
        // An amount box is any box whose type is not Texto, Marca or Entero. Each amount box must
        // have size 14, and every other box a different size.
        const bool importe = casillas[i].tipo != TipoCasilla::Texto && casillas[i].tipo != TipoCasilla::Marca
                             && casillas[i].tipo != TipoCasilla::Entero;
        // ResRegGeneral is left out of the size rule; its size, 31, is checked in the table below.
        if (campos[i].name != QLatin1String("ResRegGeneral")) {
            EXPECT_EQ(campos[i].size == 14, importe) << campos[i].name.toStdString();
        }
    }
    const QStringList anidados = {"Otras", "RepresentanteJuridica", "Actividad", "ActAgricGanadForest", "Pro"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(campos[337 + size_t(i)].name, anidados[i]);
        EXPECT_EQ(campos[337 + size_t(i)].kind, XmlValueKind::Fragment);
    }
    // Exact sizes for a sample of fields: codes, names, flags and dates, with one amount, Comun,
    // at 14.
    const std::pair<const char *, int> tamanos[] = {
        {"CodModelo", 31}, {"IdDoc_Ejercicio", 4}, {"SO", 20}, {"RefAEAT", 20}, {"RazonSocial1", 37},
        {"Telefono1", 9}, {"DecSustitutiva", 3}, {"NumGrupo", 7}, {"NIFEntidadDominante", 31},
        {"Descripcion", 40}, {"Clave", 1}, {"Epigrafe", 5}, {"OpTercerasPax", 1}, {"SG", 1}, {"Num", 3},
        {"Dia", 4}, {"Mes", 10}, {"ResRegGeneral", 31}, {"Sello", 20}, {"Comun", 14}};
    for (const auto &[campo, tamano] : tamanos)
        EXPECT_EQ(campos[size_t(indice(campo))].size, tamano) << campo;
    // A field name and the element it is written as can differ. This 30-character field name is
    // written under the full element name.
    EXPECT_EQ(registro().elementName(QStringLiteral("ExportacionesExentasConDrchoDe")),
              QStringLiteral("ExportacionesExentasConDrchoDeduccion"));
}

TEST(RegistroModelo390_2011, OurTemplateIsTheDocumentOfAnEmptyRecord)
{
    // The template kept with the sources, compared below with what the writer makes of an empty
    // record.
    const QByteArray plantilla = leerFichero(QStringLiteral(NUBRA_SOURCE_DIR "/src/modelo390/plantillas/MOD390_2011.xml"));
    // Setting this variable makes the test rewrite the template from the writer's output and
    // return before any comparison runs.
    if (qEnvironmentVariableIsSet("NUBRA_ESCRIBIR_DORADOS")) {
        escribirFichero(QStringLiteral(NUBRA_SOURCE_DIR "/src/modelo390/plantillas/MOD390_2011.xml"),
                 VolcadoXmlModelo390_2011(vacio()));
        return;
    }
    EXPECT_EQ(plantilla, VolcadoXmlModelo390_2011(vacio()));
    // The copy installed under the build directory must equal the source template, so a stale
    // installed copy fails here.
    EXPECT_EQ(leerFichero(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2011.xml")), plantilla);
    // The bytes are read as Latin-1, the encoding the writer uses for É in the next test. Reading
    // the empty document back must leave every field null.
    const ds::RecordValues v = xmlds::readXmlRecord(registro(), QString::fromLatin1(plantilla), QStringLiteral("plantilla"));
    for (const QVariant &valor : v)
        EXPECT_TRUE(valor.isNull());
}

TEST(RegistroModelo390_2011, AStoredFileReadsAndIsWrittenBackByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ds::RecordValues valores = completo();
    // Writes the fully filled record, so every field and all five nested datasets appear in the
    // document.
    const QByteArray documento = VolcadoXmlModelo390_2011(valores);
    // The nested datasets stand in the document as they were read.
    EXPECT_TRUE(documento.contains("    <Otras>\r\n      <Descripcion>PESCA &amp; MAR</Descripcion>\r\n"
                                   "      <Clave>A</Clave>\r\n    </Otras>\r\n    <Otras>\r\n"));
    EXPECT_TRUE(documento.contains("\r\n  <RepresentanteJuridica>\r\n    <Nombre>PODER S.L.</Nombre>\r\n"));
    EXPECT_TRUE(documento.contains("<RazonSocial>P\xC9REZ &amp; HIJOS &lt;SA&gt;</RazonSocial>"));
    // The truncated field name ComCuotasEjercicioAnteriorTerrC is written under its full element
    // name.
    EXPECT_TRUE(documento.contains("<ComCuotasEjercicioAnteriorTerrComun>"));
    // The document closes with the year's root element and a final CR LF.
    EXPECT_TRUE(documento.endsWith("</AEATIVA2011>\r\n"));

    const QString ruta = dir.filePath(QStringLiteral("MOD390_B12345678_2011.xml"));
    escribirFichero(ruta, documento);
    // Reads the file back through the file reader. The values must equal those written, and
    // writing them again must give the same bytes.
    const ds::RecordValues leidos = xmlds::readXmlRecordFile(registro(), ruta);
    EXPECT_EQ(leidos, valores);
    EXPECT_EQ(VolcadoXmlModelo390_2011(leidos), documento);

    // Reading leaves the file the document it was.
    EXPECT_EQ(leerFichero(ruta), documento);
    // A second read gives the same values, so the first read changed nothing the reader depends
    // on.
    EXPECT_EQ(xmlds::readXmlRecordFile(registro(), ruta), valores);
}

TEST(RegistroModelo390_2011, LongNamesReadInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ds::RecordValues valores = vacio();
    // Both fields have names shorter than their elements, so the case changes below apply to the
    // full element names in the document.
    valores[indice("ComCuotasEjercicioAnteriorTerrC")] = QStringLiteral("12.5");
    valores[indice("ExportacionesExentasConDrchoDe")] = QStringLiteral("7");
    QByteArray documento = VolcadoXmlModelo390_2011(valores);
    // One element in upper case and the other in lower case: the reader must still match each to
    // its field and return the values written.
    documento.replace("ComCuotasEjercicioAnteriorTerrComun", "COMCUOTASEJERCICIOANTERIORTERRCOMUN");
    documento.replace("ExportacionesExentasConDrchoDeduccion", "exportacionesexentascondrchodeduccion");
    const QString ruta = dir.filePath(QStringLiteral("MOD390_B12345678_2011.xml"));
    escribirFichero(ruta, documento);
    EXPECT_EQ(xmlds::readXmlRecordFile(registro(), ruta), valores);
    // The file keeps the changed case; reading does not rewrite it.
    EXPECT_EQ(leerFichero(ruta), documento);
}

TEST(RegistroModelo390_2011, AFileOfAnotherYearIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("MOD390_B12345678_2011.xml"));
    QByteArray documento = VolcadoXmlModelo390_2011(vacio());
    // Only the root element's year changes. One element is also upper-cased, which the previous
    // test shows the reader accepts, so the refusal comes from the year alone.
    documento.replace("AEATIVA2011", "AEATIVA2012");
    documento.replace("ComCuotasEjercicioAnteriorTerrComun", "COMCUOTASEJERCICIOANTERIORTERRCOMUN");
    escribirFichero(ruta, documento);
    // The reader throws its own error type, and the file must be left byte for byte as written.
    EXPECT_THROW(xmlds::readXmlRecordFile(registro(), ruta), xmlds::XmlRecordError);
    EXPECT_EQ(leerFichero(ruta), documento);
}

TEST(ImportesModelo390_2011, AnAmountIsWrittenInTheGeneralFormatWithADecimalCommaAndNeverCut)
{
    const struct {
        double valor;
        const char *texto;
    } casos[] = {
        {1234.5, "1234,5"},         {0, "0"},
        {-0.00001, "-0,00001"},     {0.1 + 0.2, "0,3"},
        {12.34567, "12,34567"},     {-12.3, "-12,3"},
        {1000, "1000"},             {1e-5, "0,00001"},
        {33.3333, "33,3333"},       {99999999999999, "99999999999999"},
        {-9999999999999, "-9999999999999"}, {1e13, "10000000000000"},
        {411.482181, "411,482181"}, {1234567.891234, "1234567,891234"},
        {1.5e-7, "1,5E-7"},         {1e20, "1E20"},
        {-2.5e-6, "-2,5E-6"},
    };
    // Each value is written with a comma, without trailing zeros, and in exponent form when very
    // small or very large: 1.5e-7 gives 1,5E-7. Every accepted text fits in 14 characters, the
    // amount fields' size; 99999999999999 has 14 digits, and -9999999999999 has thirteen digits
    // and a sign.
    for (const auto &c : casos)
        EXPECT_EQ(TextoImporteModelo390_2011(c.valor, {2, QStringLiteral("01")}), QString::fromLatin1(c.texto)) << c.texto;

    // Values that would need more than 14 characters, such as a 15-digit integer, -99999999999999
    // with its sign, the digits of 1/3 or 1234567890,12345, throw instead of being cut. NaN and
    // infinity, which are no number, throw too.
    for (double demasiado : {123456789012345.0, -99999999999999.0, 1.0 / 3.0, 1234567890.12345,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        try {
            TextoImporteModelo390_2011(demasiado, {3, QStringLiteral("527")});
            // Reaching this line means nothing was thrown, which fails the test and names the
            // value.
            ADD_FAILURE() << demasiado;
        } catch (const ErrorModelo390 &e) {
            // The message names the box passed in the second argument, here 527.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("casilla 527"))) << e.what();
        }
    }
}

TEST(ImportesModelo390_2011, AStoredAmountIsHeldWithACommaAndShownWithTwoDecimals)
{
    ds::RecordValues v = vacio();
    v[indice("Tipo4_BI1")] = QStringLiteral("1234.5");
    v[indice("Tipo4_Cuota1")] = QVariant();
    v[indice("Comun")] = QStringLiteral("");
    v[indice("ResRegGeneral")] = QStringLiteral("1500.25");
    v[indice("SumDeducciones")] = QStringLiteral("12a");
    v[indice("Telefono1")] = QStringLiteral("");
    v[indice("Clave")] = QStringLiteral("1.2");
    v[indice("Otras")] = QStringLiteral("<Otras>1.5</Otras>");
    // Normalising rewrites amount fields only. A point becomes a comma, a null or empty amount
    // becomes 0, and text that is no number, like 12a, stays. Telefono1, Clave and Otras are not
    // amounts and keep their texts, points included.
    NormalizarImportesModelo390_2011(v);
    EXPECT_EQ(v[indice("Tipo4_BI1")], QVariant(QStringLiteral("1234,5")));
    EXPECT_EQ(v[indice("Tipo4_Cuota1")], QVariant(QStringLiteral("0")));
    EXPECT_EQ(v[indice("Comun")], QVariant(QStringLiteral("0")));
    EXPECT_EQ(v[indice("ResRegGeneral")], QVariant(QStringLiteral("1500,25")));
    EXPECT_EQ(v[indice("SumDeducciones")], QVariant(QStringLiteral("12a")));
    EXPECT_EQ(v[indice("Telefono1")], QVariant(QStringLiteral("")));
    EXPECT_EQ(v[indice("Clave")], QVariant(QStringLiteral("1.2")));
    EXPECT_EQ(v[indice("Otras")], QVariant(QStringLiteral("<Otras>1.5</Otras>")));

    const struct {
        const char *guardado;
        const char *mostrado; // nullptr: not a number
    } casos[] = {
        {"1234,5", "1.234,50"}, {"0", ""}, {"", ""}, {"1500,25", "1.500,25"}, {"-1500,25", "-1.500,25"},
        {"0,00", "0,00"}, {"1234.5", "1.234,50"}, {"12a", nullptr}, {"1.234,5", nullptr}, {"1234567,891", "1.234.567,89"},
    };
    // Display uses two decimals and a point between thousands, so 1234567,891 shows as
    // 1.234.567,89. A stored 0 or an empty text shows empty, but 0,00 shows as written. A point
    // decimal is accepted, while a text already in display form, 1.234,5, is refused like 12a.
    for (const auto &c : casos) {
        const std::optional<QString> m = MostrarImporteModelo390_2011(QString::fromLatin1(c.guardado));
        if (c.mostrado)
            EXPECT_EQ(m, std::optional<QString>(QString::fromLatin1(c.mostrado))) << c.guardado;
        else
            EXPECT_FALSE(m.has_value()) << c.guardado;
    }
    // Reading a stored text gives its number, or nothing for text that is no number.
    EXPECT_EQ(LeerImporteModelo390_2011(QStringLiteral("1234,5")), std::optional<double>(1234.5));
    EXPECT_FALSE(LeerImporteModelo390_2011(QStringLiteral("12a")).has_value());
}

TEST(ImportesModelo390_2011, TheFilingCopyTakesAPointAndLeavesTheRecordAlone)
{
    ds::RecordValues v = vacio();
    v[indice("Tipo4_BI1")] = QStringLiteral("1234,5");
    v[indice("Tipo7_BI1")] = QStringLiteral("1.234,5");
    v[indice("Tipo8_BI1")] = QStringLiteral("12a");
    v[indice("ResRegGeneral")] = QStringLiteral("-15,75");
    v[indice("Clave")] = QStringLiteral("1,2");
    const ds::RecordValues antes = v;
    // The filing copy is a new record; the record passed in must still equal the copy taken before
    // the call.
    const ds::RecordValues copia = ImportesFicheroModelo390_2011(v);
    EXPECT_EQ(v, antes);
    // Only a plain comma amount takes a point. 1.234,5 and 12a are copied as they are, and so is
    // Clave, which is not an amount.
    EXPECT_EQ(copia[indice("Tipo4_BI1")], QVariant(QStringLiteral("1234.5")));
    EXPECT_EQ(copia[indice("Tipo7_BI1")], QVariant(QStringLiteral("1.234,5")));
    EXPECT_EQ(copia[indice("Tipo8_BI1")], QVariant(QStringLiteral("12a")));
    EXPECT_EQ(copia[indice("ResRegGeneral")], QVariant(QStringLiteral("-15.75")));
    // Tipo16_BI1 was never set, and an unset amount is filed as 0.
    EXPECT_EQ(copia[indice("Tipo16_BI1")], QVariant(QStringLiteral("0")));
    EXPECT_EQ(copia[indice("Clave")], QVariant(QStringLiteral("1,2")));
}

TEST(ImportesModelo390_2011, LoadedBoxesAreWrittenAsTextsOrNameTheBoxThatDoesNotFit)
{
    ValoresCasillas valores;
    // Box values are keyed by page and box number, and the writer maps each one to its record
    // field. Here page 2 box 01 goes to Tipo4_BI1 and page 6 box 87 to Comun.
    valores.asignar(2, QStringLiteral("01"), 1234.5);
    valores.asignar(2, QStringLiteral("02"), QVariant());
    valores.asignar(6, QStringLiteral("87"), 100.0);
    ds::RecordValues v = vacio();
    EscribirCasillasModelo390_2011(valores, v);
    EXPECT_EQ(v[indice("Tipo4_BI1")], QVariant(QStringLiteral("1234,5")));
    // A null box value leaves its field null rather than writing 0.
    EXPECT_TRUE(v[indice("Tipo4_Cuota1")].isNull());
    EXPECT_EQ(v[indice("Comun")], QVariant(QStringLiteral("100")));

    // A 15-digit amount cannot fit the 14-character field, so writing throws and names box 190.
    valores.asignar(3, QStringLiteral("190"), 123456789012345.0);
    try {
        EscribirCasillasModelo390_2011(valores, v);
        ADD_FAILURE();
    } catch (const ErrorModelo390 &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("casilla 190"))) << e.what();
    }
}
