// A record kept in an XML document: the layout's paths read every kind of
// value, a missing element reads empty, the long element names are taken in
// either case and the file is left with the short ones, and a file that is
// not the layout's document gives an error and stays as it was.
#include "platform/dataset/Field.h"
#include "platform/system/ReplacementFile.h"
#include "platform/xmldataset/XmlRecordDataSet.h"
#include "platform/xmldataset/XmlRecordError.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace xmlds;

namespace {

// This layout is shared by every test and built once. It has root AEATIVA2012 and eight fields,
// given as name, kind, size and path. Otras[2] selects the second Otras element, and SinElemento
// has no path at all. The last argument maps the long element name
// ComCuotasEjercicioAnteriorTerrComun to the short one, ComCuotasEjercicioAnteriorTerrC.
const XmlRecordLayout &layout()
{
    static const XmlRecordLayout l(
        QStringLiteral("AEATIVA2012"),
        {{QStringLiteral("Nombre"), XmlValueKind::Text, 5, QStringLiteral("Ident/Nombre")},
         {QStringLiteral("Anno"), XmlValueKind::Integer, 0, QStringLiteral("Ident/Anno")},
         {QStringLiteral("Base"), XmlValueKind::Amount, 0, QStringLiteral("Grupo/Tipo4/BI")},
         {QStringLiteral("Otras1"), XmlValueKind::Text, 20, QStringLiteral("Act/Otras/Descripcion")},
         {QStringLiteral("Otras2"), XmlValueKind::Text, 20, QStringLiteral("Act/Otras[2]/Descripcion")},
         {QStringLiteral("ComCuotasEjercicioAnteriorTerrC"), XmlValueKind::Amount, 0,
          QStringLiteral("Adm/ComCuotasEjercicioAnteriorTerrC")},
         {QStringLiteral("SinElemento"), XmlValueKind::Text, 20, QString()},
         {QStringLiteral("Pro"), XmlValueKind::Fragment, 0, QStringLiteral("Prorratas/Pro")}},
        {{QStringLiteral("ComCuotasEjercicioAnteriorTerrComun"), QStringLiteral("ComCuotasEjercicioAnteriorTerrC")}});
    return l;
}

// The helper wraps a body in an ISO-8859-1 declaration and the layout's root element, with CRLF
// line ends as the stored files have.
QString documento(const QString &cuerpo)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AEATIVA2012>\r\n%1</AEATIVA2012>\r\n")
        .arg(cuerpo);
}

// Nombre under Desconocido matches no path in the layout and is ignored. Only Ident/Nombre is
// read.
TEST(XmlRecordReader, ReadsEveryKindThroughItsPath)
{
    const ds::RecordValues v = readXmlRecord(
        layout(),
        documento(QStringLiteral("<Ident><Nombre>Viña clarés</Nombre><Anno>2012</Anno></Ident>"
                                 "<Grupo><Tipo4><BI>1234,56789</BI><Cuota>9</Cuota></Tipo4></Grupo>"
                                 "<Desconocido><Nombre>no</Nombre></Desconocido>"
                                 "<Act><Otras><Descripcion>PRIMERA</Descripcion></Otras>"
                                 "<Otras><Descripcion>SEGUNDA</Descripcion></Otras></Act>"
                                 "<Prorratas><Pro><CNAE>1</CNAE></Pro>\r\n<Pro><CNAE>2</CNAE></Pro></Prorratas>")),
        QStringLiteral("prueba"));
    // The reader returns one value per layout field, in layout order, so eight here.
    ASSERT_EQ(v.size(), 8);
    // A text longer than its field (5) is read whole, for its user to tell.
    EXPECT_EQ(v[0], QVariant(QStringLiteral("Viña clarés")));
    EXPECT_EQ(v[1], QVariant(2012));
    // The comma is taken as the decimal separator, and the amount comes back rounded to four
    // decimals: 1234.56789 becomes 1234.5679.
    EXPECT_DOUBLE_EQ(v[2].toDouble(), 1234.5679);
    EXPECT_EQ(v[3], QVariant(QStringLiteral("PRIMERA")));
    EXPECT_EQ(v[4], QVariant(QStringLiteral("SEGUNDA")));
    // The Adm element is absent from this document, and SinElemento has no path, so both values
    // are null.
    EXPECT_FALSE(v[5].isValid());
    EXPECT_FALSE(v[6].isValid());
    // A Fragment field returns the raw XML of every matching Pro element, including the CRLF
    // between them.
    EXPECT_EQ(v[7].toString(), QStringLiteral("<Pro><CNAE>1</CNAE></Pro>\r\n<Pro><CNAE>2</CNAE></Pro>"));
}

// The empty elements <Nombre/> and <Anno></Anno> read as null, just like the elements that are
// missing.
TEST(XmlRecordReader, EmptyElementsAndAMissingDocumentPartReadNull)
{
    const ds::RecordValues v =
        readXmlRecord(layout(), documento(QStringLiteral("<Ident><Nombre/><Anno></Anno></Ident>")), QStringLiteral("p"));
    for (const QVariant &value : v)
        EXPECT_FALSE(value.isValid());
}

TEST(XmlRecordReader, RefusesWhatIsNotTheLayoutsDocument)
{
    // Each case gives its name, the text to read and a piece of the message its XmlRecordError
    // must contain.
    const struct {
        const char *caso;
        QString texto;
        const char *dice;
    } casos[] = {
        {"cut short", documento(QString()).left(60), "no es un documento XML válido"},
        {"another root", QStringLiteral("<AEATIVA2011></AEATIVA2011>"), "no es una declaración AEATIVA2012"},
        {"no element", QStringLiteral("<?xml version=\"1.0\"?>"), "no"},
        {"an amount of letters", documento(QStringLiteral("<Grupo><Tipo4><BI>12a</BI></Tipo4></Grupo>")),
         "el campo Base no admite el valor \"12a\""},
        {"an integer of letters", documento(QStringLiteral("<Ident><Anno>dos</Anno></Ident>")), "el campo Anno"},
        {"mismatched tags", documento(QStringLiteral("<Ident><Nombre>x</Ident>")), "no es un documento XML válido"},
    };
    // Each text must throw. Reaching ADD_FAILURE means the reader accepted it, as in the
    // declaration cut at 60 characters.
    for (const auto &c : casos) {
        try {
            readXmlRecord(layout(), c.texto, QStringLiteral("F.xml"));
            ADD_FAILURE() << c.caso << ": read";
        } catch (const XmlRecordError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.dice))) << c.caso << ": " << e.what();
        }
    }
}

// Amounts are written with a point and no trailing zeros. A value that rounds to zero, such as
// -0.00001, is written as "0". Null is written as an empty text, and a lone space is kept.
TEST(XmlRecordReader, ValuesAreWrittenAsTheDocumentHoldsThem)
{
    const struct {
        XmlValueKind kind;
        QVariant value;
        const char *text;
    } casos[] = {
        {XmlValueKind::Amount, 1234.5, "1234.5"},      {XmlValueKind::Amount, 1000.0, "1000"},
        {XmlValueKind::Amount, -12.3, "-12.3"},        {XmlValueKind::Amount, 0.0, "0"},
        {XmlValueKind::Amount, -0.00001, "0"},         {XmlValueKind::Amount, 0.1234, "0.1234"},
        {XmlValueKind::Amount, 123456789012.25, "123456789012.25"},
        {XmlValueKind::Amount, QVariant(), ""},        {XmlValueKind::Integer, 2012, "2012"},
        {XmlValueKind::Text, QStringLiteral(" "), " "}, {XmlValueKind::Text, QVariant(), ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(xmlValueText(c.kind, c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
}

// The lambda builds a layout only to see whether the constructor throws.
TEST(XmlRecordLayoutTest, RefusesRepeatedNamesAndPaths)
{
    auto crear = [](std::vector<XmlRecordField> campos) { XmlRecordLayout l(QStringLiteral("R"), std::move(campos)); };
    // The names "A" and "a" count as the same name.
    EXPECT_THROW(crear({{QStringLiteral("A"), XmlValueKind::Text, 1, QString()},
                        {QStringLiteral("a"), XmlValueKind::Text, 1, QString()}}),
                 XmlRecordError);
    // "G/X" and "g[1]/x" are the same path once each is reduced to its key.
    EXPECT_THROW(crear({{QStringLiteral("A"), XmlValueKind::Text, 1, QStringLiteral("G/X")},
                        {QStringLiteral("B"), XmlValueKind::Text, 1, QStringLiteral("g[1]/x")}}),
                 XmlRecordError);
    // An empty step between two slashes is refused.
    EXPECT_THROW(crear({{QStringLiteral("A"), XmlValueKind::Text, 1, QStringLiteral("G//X")}}), XmlRecordError);
    // pathKey lowercases each step and adds [1] to any step without an index, so paths compare
    // without regard to case or an explicit first index.
    EXPECT_EQ(XmlRecordLayout::pathKey(QStringLiteral("Act/Otras[2]/Descripcion")),
              QStringLiteral("act[1]/otras[2]/descripcion[1]"));
}

TEST(XmlRecordDataSetTest, HoldsOneRecordOfTheLayoutsFieldsAndANewOneIsEmpty)
{
    XmlRecordDataSet ds(layout());
    // Loading no record leaves the data set active but empty, as for a new record.
    ds.loadRecord(std::nullopt);
    EXPECT_TRUE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
    ASSERT_EQ(ds.fieldCount(), 8);
    // An Amount field is typed Float, an Integer field is Integer, and a text field keeps its
    // declared size.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Base")).dataType(), ds::FieldType::Float);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Anno")).dataType(), ds::FieldType::Integer);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Nombre")).size(), 5);

    // The appended record starts with every value null.
    ds.append();
    for (const QVariant &v : ds.currentValues())
        EXPECT_FALSE(v.isValid());
    // Setting a value through the field changes the current values at that field's index, here 2
    // for Base.
    ds.fieldByName(QStringLiteral("Base")).setAsFloat(7.5);
    EXPECT_DOUBLE_EQ(ds.currentValues()[2].toDouble(), 7.5);

    // Loading eight values with only Nombre set replaces the appended record: one record, in
    // Browse state.
    ds::RecordValues leidos(8);
    leidos[0] = QStringLiteral("ANA");
    ds.loadRecord(leidos);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.state(), ds::DataSetState::Browse);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Nombre")).asString(), QStringLiteral("ANA"));
}

class XmlRecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("MOD390_B12345678_2012.xml"));
        plantilla = dir.filePath(QStringLiteral("MOD390_2012.xml"));
    }
    // The simulated write failure is reset after each test, so an ENOSPC set by one test cannot
    // reach the next.
    void TearDown() override { ReplacementFile::setWriteFailureForTests(0); }

    // An ASSERT inside this void helper returns only from the helper. The test itself goes on
    // after a failed open.
    void escribir(const QString &ruta, const QByteArray &bytes)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray leer(const QString &ruta)
    {
        QFile f(ruta);
        // "(no existe)" stands in for a missing file, so a comparison with the expected bytes
        // fails instead of matching an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }

    QTemporaryDir dir;
    QString path;
    QString plantilla;
};

TEST_F(XmlRecordFileTest, LongNamesInAnyCaseOpenAndTheFileIsLeftAsItsWriterMadeIt)
{
    // The long element opens in upper case and closes in lower case. It must still read, through
    // the alias, as field 5.
    const QByteArray largo =
        documento(QStringLiteral("<Adm><COMCUOTASEJERCICIOANTERIORTERRCOMUN>12.5</comcuotasejercicioanteriorterrcomun>"
                                 "</Adm><Ident><Nombre>Mañana</Nombre></Ident>"))
            .toLatin1();
    escribir(path, largo);
    const ds::RecordValues v = readXmlRecordFile(layout(), path);
    EXPECT_DOUBLE_EQ(v[5].toDouble(), 12.5);
    // The Latin-1 bytes of "Mañana" are decoded by the document's declared encoding.
    EXPECT_EQ(v[0].toString(), QStringLiteral("Mañana"));
    // The file's bytes are unchanged after reading, and no temporary file is left beside it.
    EXPECT_EQ(leer(path), largo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
    // A second read of the same file gives the same values.
    EXPECT_EQ(readXmlRecordFile(layout(), path), v);
}

TEST_F(XmlRecordFileTest, AMalformedFileGivesTheErrorAndStaysAsItWas)
{
    // Long names too: a file that does not read is not rewritten either.
    const QByteArray roto = "<AEATIVA2012><Adm><ComCuotasEjercicioAnteriorTerrComun>1</Adm>";
    escribir(path, roto);
    escribir(plantilla, documento(QString()).toLatin1());
    EXPECT_THROW(openXmlRecordFile(layout(), path, plantilla), XmlRecordError);
    EXPECT_EQ(leer(path), roto);
    // After the failure the folder still holds exactly two files, the stored one and the template.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

TEST_F(XmlRecordFileTest, WithoutAStoredFileTheTemplateIsCopiedAndTheRecordStartsAnew)
{
    const QByteArray bytes = documento(QStringLiteral("<Ident><Nombre>P</Nombre></Ident>")).toLatin1();
    escribir(plantilla, bytes);
    // With no stored file, the template's bytes are copied to the path, fromTemplate is set and no
    // record is returned.
    const OpenedXmlRecord abierto = openXmlRecordFile(layout(), path, plantilla);
    EXPECT_TRUE(abierto.fromTemplate);
    EXPECT_FALSE(abierto.record.has_value());
    EXPECT_EQ(leer(path), bytes);

    // The second open finds the copy and reads its record.
    const OpenedXmlRecord otra = openXmlRecordFile(layout(), path, plantilla);
    EXPECT_FALSE(otra.fromTemplate);
    ASSERT_TRUE(otra.record.has_value());
    EXPECT_EQ((*otra.record)[0].toString(), QStringLiteral("P"));
}

TEST_F(XmlRecordFileTest, TemplateProblemsLeaveNoStoredFile)
{
    // Neither file: the record starts anew and nothing is made.
    OpenedXmlRecord abierto = openXmlRecordFile(layout(), path, plantilla);
    EXPECT_TRUE(abierto.fromTemplate);
    EXPECT_FALSE(abierto.record.has_value());
    EXPECT_FALSE(QFile::exists(path));

    // A template that does not read is not copied.
    escribir(plantilla, "<AEATIVA2011/>");
    EXPECT_THROW(openXmlRecordFile(layout(), path, plantilla), XmlRecordError);
    EXPECT_FALSE(QFile::exists(path));

    // A copy that cannot be written leaves nothing half written.
    escribir(plantilla, documento(QString()).toLatin1());
    // A copy that fails with ENOSPC throws and leaves only the template, with no partial or
    // temporary file.
    ReplacementFile::setWriteFailureForTests(ENOSPC);
    EXPECT_THROW(openXmlRecordFile(layout(), path, plantilla), XmlRecordError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MOD390_2012.xml")});
}

TEST_F(XmlRecordFileTest, ReadingOnAFullDiskWritesNothingAndKeepsTheFileWithItsLongNames)
{
    const QByteArray largo =
        documento(QStringLiteral("<Adm><ComCuotasEjercicioAnteriorTerrComun>3</ComCuotasEjercicioAnteriorTerrComun></Adm>"))
            .toLatin1();
    escribir(path, largo);
    // Reading under a simulated full disk must still succeed, read the long name and leave the
    // file's bytes as they were.
    ReplacementFile::setWriteFailureForTests(ENOSPC);
    ds::RecordValues v;
    EXPECT_NO_THROW(v = readXmlRecordFile(layout(), path));
    ReplacementFile::setWriteFailureForTests(0);
    EXPECT_DOUBLE_EQ(v[5].toDouble(), 3.0);
    EXPECT_EQ(leer(path), largo);
}

} // namespace
