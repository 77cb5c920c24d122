// "OtrosXML.ini": the 59 answers of a 2012 return and the stored fields
// that its filing document has no element for, written and read back, one
// section per company and year; a write that fails leaves the file as it
// was, and two programs writing their sections at once both keep theirs.
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/system/IniFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

QHash<QString, QString> valores(const QString &marca)
{
    QHash<QString, QString> v;
    int i = 0;
    for (const QString &clave : ClavesOtrosXml())
        v.insert(clave, QStringLiteral("%1 %2, a=b;%3").arg(marca, clave).arg(++i));
    return v;
}

TEST(OtrosXmlModelo390_2012, TheKeysInTheirOrder)
{
    const QStringList &claves = ClavesOtrosXml();
    const QStringList &campos = CamposSinElementoOtrosXml();
    ASSERT_EQ(claves.size(), 59 + campos.size());
    // Distinct as the profile functions compare keys, without regard to case.
    QSet<QString> distintas;
    for (const QString &c : claves)
        distintas.insert(c.toLower());
    EXPECT_EQ(distintas.size(), claves.size());
    EXPECT_EQ(claves.first(), QStringLiteral("DecSustitutiva"));
    EXPECT_EQ(claves.at(13), QStringLiteral("FechaPoder_1"));
    EXPECT_EQ(claves.at(14), QStringLiteral("Nombre_2"));
    EXPECT_EQ(claves.at(22), QStringLiteral("OtrasDescripcion_1"));
    EXPECT_EQ(claves.at(34), QStringLiteral("ConcursoAcreedores_1"));
    EXPECT_EQ(claves.at(36), QStringLiteral("CNAE_2"));
    EXPECT_EQ(claves.at(41), QStringLiteral("Pro_Actividad_3"));
    EXPECT_EQ(claves.at(58), QStringLiteral("Pro_PocProrrata_5"));
    EXPECT_EQ(claves.mid(59), campos);
    EXPECT_EQ(SeccionOtrosXml(QStringLiteral("B12345678"), QStringLiteral("2012")), QStringLiteral("OTROS_B12345678_2012"));
}

TEST(OtrosXmlModelo390_2012, EveryStoredFieldWithoutAnElementIsKeptAndNoOther)
{
    // Every field the stored file reads nothing into, in the record's order:
    // the nine 16 % rows of pages 3 and 4 among them, the joint filing, the
    // header texts and the hidden pages' boxes.
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    QStringList sinElemento;
    for (const xmlds::XmlRecordField &f : registro.fields()) {
        if (f.path.isEmpty())
            sinElemento << f.name;
    }
    const QStringList &campos = CamposSinElementoOtrosXml();
    EXPECT_EQ(campos, sinElemento);
    for (int k = 1; k <= 9; ++k) {
        EXPECT_TRUE(campos.contains(QStringLiteral("Tipo16_BI%1").arg(k))) << k;
        EXPECT_TRUE(campos.contains(QStringLiteral("Tipo16_Cuota%1").arg(k))) << k;
    }
    for (const char *c : {"Conjunta_NIF", "RazonSocial2", "Nombre3", "NIF", "FechaPoder", "Notaria",
                          "ResRegimenSimplificado", "CuotaRegSimplificado3", "SumaDeducciones4"})
        EXPECT_TRUE(campos.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(campos.size(), 119);

    // Each reads back as it was kept: an amount in plain notation, a text
    // as it stands, NULL as an empty value.
    const auto campo = [&](const char *n) { return registro.fields()[size_t(registro.indexOf(QString::fromLatin1(n)))]; };
    const struct {
        const char *campo;
        QVariant valor;
        const char *texto;
    } casos[] = {{"Tipo16_BI3", 1000.0, "1000"},          {"Tipo16_Cuota3", 160.08, "160.08"},
                 {"Tipo16_Cuota9", -0.5, "-0.5"},         {"Tipo16_BI5", 0.0, "0"},
                 {"Tipo16_BI7", QVariant(), ""},          {"RazonSocial2", QStringLiteral("ACME, S.A.=1"), "ACME, S.A.=1"},
                 {"Conjunta_NIF", QVariant(), ""},        {"NumModulo1", QStringLiteral("7"), "7"}};
    for (const auto &c : casos) {
        EXPECT_EQ(TextoCampoOtrosXml(campo(c.campo), c.valor), QLatin1String(c.texto)) << c.campo;
        EXPECT_EQ(ValorCampoOtrosXml(campo(c.campo), QLatin1String(c.texto)), c.valor) << c.campo;
    }
}

TEST(OtrosXmlModelo390_2012, AnAmountIsKeptInPlainNotationAndReadsBack)
{
    const struct {
        QVariant importe;
        const char *texto;
    } casos[] = {{1234.5, "1234.5"}, {-0.1, "-0.1"}, {1000.0, "1000"}, {0.0, "0"}, {QVariant(), ""}};
    for (const auto &c : casos) {
        EXPECT_EQ(TextoImporteOtrosXml(c.importe), QLatin1String(c.texto)) << c.texto;
        EXPECT_EQ(ImporteOtrosXml(QLatin1String(c.texto)), c.importe) << c.texto;
    }
    EXPECT_FALSE(ImporteOtrosXml(QStringLiteral("12a")).isValid());
}

TEST(OtrosXmlModelo390_2012, CompaniesAndYearsKeepSectionsOfTheirOwn)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("OtrosXML.ini"));
    const struct {
        QString seccion;
        QHash<QString, QString> valores;
    } secciones[] = {
        {SeccionOtrosXml(QStringLiteral("B12345678"), QStringLiteral("2012")), valores(QStringLiteral("uno"))},
        {SeccionOtrosXml(QStringLiteral("A87654321"), QStringLiteral("2012")), valores(QStringLiteral("dos"))},
        {SeccionOtrosXml(QStringLiteral("B12345678"), QStringLiteral("2011")), valores(QStringLiteral("tres"))},
    };
    for (const auto &s : secciones)
        GuardarOtrosXml(ruta, s.seccion, s.valores);
    for (const auto &s : secciones)
        EXPECT_EQ(LeerOtrosXml(ruta, s.seccion), s.valores) << s.seccion.toStdString();

    // Writing again replaces the values in place; a value left out goes empty.
    QHash<QString, QString> menos = valores(QStringLiteral("cuatro"));
    menos.remove(QStringLiteral("NumGrupo"));
    GuardarOtrosXml(ruta, secciones[0].seccion, menos);
    const QHash<QString, QString> leidos = LeerOtrosXml(ruta, secciones[0].seccion);
    EXPECT_EQ(leidos.value(QStringLiteral("NumGrupo")), QString());
    EXPECT_EQ(leidos.value(QStringLiteral("Dominante")), menos.value(QStringLiteral("Dominante")));
    EXPECT_EQ(IniFile(ruta).keys(secciones[0].seccion), ClavesOtrosXml());
    EXPECT_EQ(LeerOtrosXml(ruta, secciones[1].seccion), secciones[1].valores);

    // A section never written reads empty.
    for (const QString &v : LeerOtrosXml(ruta, QStringLiteral("OTROS_X_2012")))
        EXPECT_TRUE(v.isEmpty());
}

TEST(OtrosXmlModelo390_2012, AFailedWriteLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("OtrosXML.ini"));
    GuardarOtrosXml(ruta, QStringLiteral("OTROS_B1_2012"), valores(QStringLiteral("uno")));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();

    // A character the file's code page lacks stops the write before anything is saved.
    QHash<QString, QString> malo = valores(QStringLiteral("dos"));
    malo.insert(QStringLiteral("Nombre_2"), QStringLiteral("Ω"));
    EXPECT_THROW(GuardarOtrosXml(ruta, QStringLiteral("OTROS_B1_2012"), malo), IniFileError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();

    // A folder that is not there.
    EXPECT_THROW(GuardarOtrosXml(dir.filePath(QStringLiteral("falta/OtrosXML.ini")), QStringLiteral("S"), {}),
                 IniFileError);
}

TEST(OtrosXmlModelo390_2012, TwoWritersAtOnceBothKeepTheirSections)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("OtrosXML.ini"));
    const auto escribir = [&](const QString &nif) {
        for (int i = 0; i < 25; ++i)
            GuardarOtrosXml(ruta, SeccionOtrosXml(nif, QStringLiteral("2012")), valores(nif + QString::number(i)));
    };
    std::thread a(escribir, QStringLiteral("A1"));
    std::thread b(escribir, QStringLiteral("B2"));
    a.join();
    b.join();
    EXPECT_EQ(LeerOtrosXml(ruta, QStringLiteral("OTROS_A1_2012")), valores(QStringLiteral("A124")));
    EXPECT_EQ(LeerOtrosXml(ruta, QStringLiteral("OTROS_B2_2012")), valores(QStringLiteral("B224")));
}

} // namespace
