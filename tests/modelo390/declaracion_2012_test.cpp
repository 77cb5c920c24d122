// The stored return of the 2012 layout: its fields in record order and type,
// the elements that carry them, and the round trip through the file: a
// record written and read again gives back every value the document carries
// and empty for the others; the long element names are written in full and
// read in either form.
#include "modelo390/engine/DeclaracionModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/system/Places.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace xmlds;

namespace {

const std::vector<XmlRecordField> &campos()
{
    return RegistroModelo390_2012().fields();
}

TEST(RegistroModelo390_2012, FieldsInRecordOrderWithTheirTypes)
{
    ASSERT_EQ(campos().size(), 417u);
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
        const XmlRecordField &f = campos()[size_t(c.numero - 1)];
        EXPECT_EQ(f.name, QString::fromLatin1(c.nombre)) << c.numero;
        EXPECT_EQ(f.kind, c.tipo) << c.nombre;
        if (c.tipo == XmlValueKind::Text)
            EXPECT_EQ(f.size, c.tamano) << c.nombre;
    }
    int enteros = 0;
    for (const XmlRecordField &f : campos())
        enteros += f.kind == XmlValueKind::Integer;
    EXPECT_EQ(enteros, 4);
}

// What the filing document never carries.
QSet<QString> sinElemento()
{
    QSet<QString> fuera{"Justif", "RefAEAT", "IdentClienteEEDD", "FechaHora", "NumExp", "CodElec", "Conjunta_NIF",
                        "RazonSocial2", "Nombre3", "NIF", "FechaPoder", "Notaria"};
    for (int i = 1; i <= 9; ++i) {
        fuera << QStringLiteral("Tipo16_BI%1").arg(i) << QStringLiteral("Tipo16_Cuota%1").arg(i);
    }
    const QList<QPair<QString, QString>> tramos = {{"Actividad_Epigrafe", "ResRegimenSimplificado"},
                                                   {"Epigrafe", "CuotaRegSimplificado3"},
                                                   {"BienesyServiciosCorrientes_BI1", "SumaDeducciones4"}};
    for (const auto &[desde, hasta] : tramos) {
        const int d = RegistroModelo390_2012().indexOf(desde);
        const int h = RegistroModelo390_2012().indexOf(hasta);
        for (int i = d; i <= h; ++i)
            fuera << campos()[size_t(i)].name;
    }
    return fuera;
}

// A value of each field that no other field holds.
ds::RecordValues valoresDistintos()
{
    ds::RecordValues v(int(campos().size()));
    for (int i = 0; i < v.size(); ++i) {
        const XmlRecordField &f = campos()[size_t(i)];
        switch (f.kind) {
        case XmlValueKind::Integer:
            v[i] = 2000 + i;
            break;
        case XmlValueKind::Amount:
            v[i] = (i % 2 ? -1.0 : 1.0) * (i * 1000 + 0.1234);
            break;
        default:
            v[i] = (QStringLiteral("%1ñ<&").arg(i) + f.name).left(f.size);
        }
    }
    return v;
}

TEST(DeclaracionModelo390_2012, ARecordWrittenAndReadAgainKeepsWhatTheDocumentCarries)
{
    const ds::RecordValues escrito = valoresDistintos();
    const QByteArray bytes = DocumentoRegistroXml(RegistroModelo390_2012(), escrito);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AEATIVA2012>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</AEATIVA2012>\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    for (const char *largo : {"ComCuotasEjercicioAnteriorTerrComun", "EntregasIntracomunitariasExentas",
                              "ExportacionesExentasConDrchoDeduccion", "EntregasBienesInstalacionOtrosEM"})
        EXPECT_EQ(bytes.count(QByteArray(largo) + '>'), 2) << largo;

    const ds::RecordValues leido =
        readXmlRecord(RegistroModelo390_2012(), RegistroModelo390_2012().toShortNames(QString::fromLatin1(bytes)),
                      QStringLiteral("prueba"));
    const QSet<QString> fuera = sinElemento();
    for (int i = 0; i < leido.size(); ++i) {
        const QString &nombre = campos()[size_t(i)].name;
        if (fuera.contains(nombre))
            EXPECT_FALSE(leido[i].isValid()) << nombre.toStdString();
        else
            EXPECT_EQ(leido[i], escrito[i]) << nombre.toStdString();
    }
}

TEST(DeclaracionModelo390_2012, AnEmptyRecordWritesTheBareRootAndZeroIsKept)
{
    ds::RecordValues v(int(campos().size()));
    EXPECT_EQ(DocumentoRegistroXml(RegistroModelo390_2012(), v),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AEATIVA2012>\r\n</AEATIVA2012>\r\n"));
    const int total = RegistroModelo390_2012().indexOf(QStringLiteral("TotalCuotasIVA"));
    v[total] = 0.0;
    const QByteArray bytes = DocumentoRegistroXml(RegistroModelo390_2012(), v);
    EXPECT_TRUE(bytes.contains("      <TotalCuotasIVA>0</TotalCuotasIVA>\r\n")) << bytes.constData();
    const ds::RecordValues leido = readXmlRecord(RegistroModelo390_2012(), QString::fromLatin1(bytes), QString());
    EXPECT_EQ(leido[total], QVariant(0.0));
}

class FicheroDeclaracion2012 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        anterior = places::programFolder();
        places::setProgramFolder(dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390")));
    }
    void TearDown() override { places::setProgramFolder(anterior); }

    QTemporaryDir dir;
    QString anterior;
};

TEST_F(FicheroDeclaracion2012, AStoredFileWithTheLongNamesOpensAndIsLeftWithTheShortOnes)
{
    const QString ruta = RutaDeclaracionModelo390(QStringLiteral("B12345678"), QStringLiteral("2012"));
    EXPECT_EQ(ruta, dir.path() + QStringLiteral("/Mod_Oficiales/Modelo390/MOD390_B12345678_2012.xml"));
    const ds::RecordValues escrito = valoresDistintos();
    writeXmlRecordFile(ruta, DocumentoRegistroXml(RegistroModelo390_2012(), escrito));

    const OpenedXmlRecord abierto =
        openXmlRecordFile(RegistroModelo390_2012(), ruta, RutaPlantillaModelo390(QStringLiteral("2012")));
    ASSERT_TRUE(abierto.record.has_value());
    EXPECT_FALSE(abierto.fromTemplate);
    const QSet<QString> fuera = sinElemento();
    for (int i = 0; i < abierto.record->size(); ++i) {
        if (!fuera.contains(campos()[size_t(i)].name))
            EXPECT_EQ((*abierto.record)[i], escrito[i]) << campos()[size_t(i)].name.toStdString();
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ahora = f.readAll();
    for (const char *corto : {"ComCuotasEjercicioAnteriorTerrC>", "EntregasIntracomunitariasExenta>",
                              "ExportacionesExentasConDrchoDed>", "EntregasBienesInstalacionOtrosE>"})
        EXPECT_EQ(ahora.count(corto), 2) << corto;
}

TEST(PlantillaModelo390_2012, TheBuildInstallsItInTheProgramFolderAndItReadsAsNoRecord)
{
    const QString ruta = QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2012.xml");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    const ds::RecordValues v = readXmlRecord(RegistroModelo390_2012(), QString::fromLatin1(bytes), ruta);
    for (const QVariant &valor : v)
        EXPECT_FALSE(valor.isValid());
}

} // namespace
