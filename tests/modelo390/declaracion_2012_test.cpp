// The stored return of the 2012 layout: its fields in record order and type,
// its file in the program folder, whose long element names the filing
// document writes in full and the opening reads as the short ones, leaving
// the file as it was, and our template.
#include "modelo390/engine/DeclaracionModelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/system/Places.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace xmlds;

namespace {

// Every test below indexes this list by 0-based position, so the field the form numbers n sits at
// index n - 1.
const std::vector<XmlRecordField> &campos()
{
    return RegistroModelo390_2012().fields();
}

TEST(RegistroModelo390_2012, FieldsInRecordOrderWithTheirTypes)
{
    // The record holds 417 fields. The table that follows samples them by their form number, from
    // field 1 ("CodModelo") to field 417 ("Sello"), which is the last one.
    ASSERT_EQ(campos().size(), 417u);
    // Each case pins a field's name and kind. The size is compared only for Text fields, so the 0
    // given to Integer and Amount cases is never checked.
    const struct {
        int numero; // 1-based, as the form's list numbers them
        const char *nombre;
        XmlValueKind tipo;
        int tamano;
    } casos[] = {
        {1, "CodModelo", XmlValueKind::Text, 31},       {2, "IdDoc_Ejercicio", XmlValueKind::Integer, 0},
        {4, "SO", XmlValueKind::Text, 40},              {17, "Telefono1", XmlValueKind::Text, 9},
        {18, "Devengo_Ejercicio", XmlValueKind::Integer, 0}, {20, "NumGrupo", XmlValueKind::Text, 7},
        {43, "CodProv", XmlValueKind::Text, 2},         {47, "Notaria", XmlValueKind::Text, 12},
        {49, "Dia", XmlValueKind::Integer, 0},          {51, "Anno", XmlValueKind::Integer, 0},
        {52, "Tipo4_BI1", XmlValueKind::Amount, 0},     {53, "Tipo4_Cuota1", XmlValueKind::Amount, 0},
        {105, "Tipo21_Cuota6", XmlValueKind::Amount, 0}, {106, "TipoX_BI1", XmlValueKind::Amount, 0},
        {114, "Tipo05_BI", XmlValueKind::Amount, 0},    {129, "TipoX_Cuota6", XmlValueKind::Amount, 0},
        {130, "TotalCuotasIVA", XmlValueKind::Amount, 0}, {131, "Tipo4_BI7", XmlValueKind::Amount, 0},
        {139, "Tipo16_BI1", XmlValueKind::Amount, 0},   {145, "Total_BI1", XmlValueKind::Amount, 0},
        {226, "Total_Cuota6", XmlValueKind::Amount, 0}, {227, "Tipo4_BI13", XmlValueKind::Amount, 0},
        {274, "Total_Cuota9", XmlValueKind::Amount, 0}, {275, "TipoX_BI7", XmlValueKind::Amount, 0},
        {278, "TipoX_Cuota8", XmlValueKind::Amount, 0}, {281, "SumDeducciones", XmlValueKind::Amount, 0},
        {282, "ResRegGeneral", XmlValueKind::Text, 31}, {283, "Actividad_Epigrafe", XmlValueKind::Text, 5},
        {297, "Codigo", XmlValueKind::Text, 31},        {312, "ResRegimenSimplificado", XmlValueKind::Amount, 0},
        {313, "LiqAnual_SumResultados", XmlValueKind::Amount, 0}, {319, "Bizkaia", XmlValueKind::Amount, 0},
        {323, "ComCuotasEjercicioAnteriorTerrC", XmlValueKind::Amount, 0},
        {345, "TotalVolOp", XmlValueKind::Amount, 0},   {346, "AdqInterioresExentas", XmlValueKind::Amount, 0},
        {352, "ServInversionSP", XmlValueKind::Amount, 0}, {353, "Epigrafe", XmlValueKind::Text, 5},
        {366, "CuotaRegSimplificado3", XmlValueKind::Amount, 0}, {367, "CNAE", XmlValueKind::Text, 31},
        {370, "Tipo", XmlValueKind::Text, 1},           {371, "Porc", XmlValueKind::Amount, 0},
        {372, "BienesyServiciosCorrientes_BI1", XmlValueKind::Amount, 0},
        {382, "CompRegEspAgricGanadPesca_Cuot1", XmlValueKind::Amount, 0},
        {394, "BienesInversion_Cuota4", XmlValueKind::Amount, 0}, {416, "SumaDeducciones4", XmlValueKind::Amount, 0},
        {417, "Sello", XmlValueKind::Text, 20},
    };
    for (const auto &c : casos) {
        // Converts the 1-based number to an index. For example, case 417 reads campos()[416], the
        // last element, which the size assertion above keeps in range.
        const XmlRecordField &f = campos()[size_t(c.numero - 1)];
        EXPECT_EQ(f.name, QString::fromLatin1(c.nombre)) << c.numero;
        EXPECT_EQ(f.kind, c.tipo) << c.nombre;
        // Only Text fields carry a width worth checking, such as 31 for "CodModelo" and 1 for
        // "Tipo".
        if (c.tipo == XmlValueKind::Text) {
            EXPECT_EQ(f.size, c.tamano) << c.nombre;
        }
    }
    // Counts Integer fields across the whole record. The four sampled ones (fields 2, 18, 49 and
    // 51) must be the only ones, so a field turned Integer anywhere else fails here.
    int enteros = 0;
    for (const XmlRecordField &f : campos())
        enteros += f.kind == XmlValueKind::Integer;
    EXPECT_EQ(enteros, 4);
}

// Each test gets a fresh temporary directory as the program folder, and the previous folder is put
// back afterwards, so paths built from places land inside that directory.
class FicheroDeclaracion2012 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The previous folder is saved before it is replaced, so that TearDown can restore it.
        anterior = places::programFolder();
        // The folder is given with a trailing slash. The test expects the stored return's path to
        // be that folder followed by Mod_Oficiales/Modelo390/.
        places::setProgramFolder(dir.path() + QLatin1Char('/'));
        // The folder for stored returns is created beforehand, so the write in the test has a
        // place to go.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390")));
    }
    void TearDown() override { places::setProgramFolder(anterior); }

    QTemporaryDir dir;
    QString anterior;
};

TEST_F(FicheroDeclaracion2012, AStoredFileWithTheLongNamesOpensAndIsLeftAsItWas)
{
    const QString ruta = RutaDeclaracionModelo390(QStringLiteral("B12345678"), QStringLiteral("2012"));
    EXPECT_EQ(ruta, dir.path() + QStringLiteral("/Mod_Oficiales/Modelo390/MOD390_B12345678_2012.xml"));
    // These four fields have cut-short names in the record. Each one gets its own value (10.5,
    // 11.5, 12.5, 13.5), so a value read back into the wrong field is caught.
    const QStringList largos = {"ComCuotasEjercicioAnteriorTerrC", "EntregasIntracomunitariasExenta",
                                "ExportacionesExentasConDrchoDed", "EntregasBienesInstalacionOtrosE"};
    // Every slot not set below keeps its default value. The comparison after reading covers those
    // slots too.
    ds::RecordValues escrito(int(campos().size()));
    for (int i = 0; i < largos.size(); ++i)
        escrito[RegistroModelo390_2012().indexOf(largos[i])] = 10.5 + i;
    // A fifth field with a value of its own, 3.0, is written alongside the four long-named ones.
    escrito[RegistroModelo390_2012().indexOf(QStringLiteral("ResLiqAnualTerrComun"))] = 3.0;
    const QByteArray bytes = ContenidoXmlModelo390_2012(escrito, {}, QStringLiteral("2012"));
    // Each full name must appear exactly twice. The pattern ends in '>', so it matches both the
    // opening tag <Name> and the closing tag </Name>.
    for (const char *largo : {"ComCuotasEjercicioAnteriorTerrComun>", "EntregasIntracomunitariasExentas>",
                              "ExportacionesExentasConDrchoDeduccion>", "EntregasBienesInstalacionOtrosEM>"})
        EXPECT_EQ(bytes.count(largo), 2) << largo;
    writeXmlRecordFile(ruta, bytes);

    // The template path is passed as well. fromTemplate being false shows that the stored file
    // itself was read.
    const OpenedXmlRecord abierto =
        openXmlRecordFile(RegistroModelo390_2012(), ruta, RutaPlantillaModelo390(QStringLiteral("2012")));
    ASSERT_TRUE(abierto.record.has_value());
    EXPECT_FALSE(abierto.fromTemplate);
    // Every value is compared, empty ones included. This requires each long element to map back to
    // its short field and no extra value to appear.
    for (int i = 0; i < abierto.record->size(); ++i)
        EXPECT_EQ((*abierto.record)[i], escrito[i]) << campos()[size_t(i)].name.toStdString();
    // The file stays the filing document it was.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte equality shows that opening the file did not rewrite the long names as the short ones.
    EXPECT_EQ(f.readAll(), bytes);
}

// This reads the template that the build copies under NUBRA_BINARY_DIR/bin, not a file made by the
// test.
TEST(PlantillaModelo390_2012, TheBuildInstallsItInTheProgramFolderAndItReadsAsNoRecord)
{
    const QString ruta = QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2012.xml");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QByteArray bytes = f.readAll();
    // Every newline must be part of a CRLF pair. Equal counts of '\n' and "\r\n" mean there is no
    // bare LF; for example, three CRLF lines give 3 of each.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // Reading the template must yield an invalid QVariant in every slot, meaning no record data.
    const ds::RecordValues v = readXmlRecord(RegistroModelo390_2012(), QString::fromLatin1(bytes), ruta);
    for (const QVariant &valor : v)
        EXPECT_FALSE(valor.isValid());
}

} // namespace
