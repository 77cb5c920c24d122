// "OtrosXML.ini": the 59 answers of a 2012 return and its two 16 % boxes
// written and read back, one
// section per company and year; a write that fails leaves the file as it
// was, and two programs writing their sections at once both keep theirs.
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "platform/system/IniFile.h"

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

TEST(OtrosXmlModelo390_2012, TheSixtyOneKeysInTheirOrder)
{
    const QStringList &claves = ClavesOtrosXml();
    ASSERT_EQ(claves.size(), 61);
    EXPECT_EQ(QSet<QString>(claves.begin(), claves.end()).size(), 61);
    EXPECT_EQ(claves.first(), QStringLiteral("DecSustitutiva"));
    EXPECT_EQ(claves.at(13), QStringLiteral("FechaPoder_1"));
    EXPECT_EQ(claves.at(14), QStringLiteral("Nombre_2"));
    EXPECT_EQ(claves.at(22), QStringLiteral("OtrasDescripcion_1"));
    EXPECT_EQ(claves.at(34), QStringLiteral("ConcursoAcreedores_1"));
    EXPECT_EQ(claves.at(36), QStringLiteral("CNAE_2"));
    EXPECT_EQ(claves.at(41), QStringLiteral("Pro_Actividad_3"));
    EXPECT_EQ(claves.at(58), QStringLiteral("Pro_PocProrrata_5"));
    EXPECT_EQ(claves.mid(59), CamposImporteOtrosXml());
    EXPECT_EQ(CamposImporteOtrosXml(), (QStringList{QStringLiteral("Tipo16_BI1"), QStringLiteral("Tipo16_Cuota1")}));
    EXPECT_EQ(SeccionOtrosXml(QStringLiteral("B12345678"), QStringLiteral("2012")), QStringLiteral("OTROS_B12345678_2012"));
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
