// The program's ini files: read as Windows reads them, written back byte
// for byte except where they changed.
#include "platform/system/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString escribir(const QByteArray &contenido)
    {
        QFile file(ruta);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenido);
        return ruta;
    }
    QByteArray leer()
    {
        QFile file(ruta);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir carpeta;
    QString ruta = carpeta.filePath(QStringLiteral("Prueba.ini"));
};

TEST_F(IniFileTest, ReadsLikeWindows_NamesWithoutCaseAndBlanks)
{
    IniFile ini(escribir("; comentario\n[Uno]\n  Clave = valor con espacios  \nA=1;;b=c\n[dos]\nX=\xE9\x80\n"));
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Uno"), QStringLiteral("dos")}));
    EXPECT_EQ(ini.readString(QStringLiteral("UNO"), QStringLiteral("clave")), QStringLiteral("valor con espacios"));
    EXPECT_EQ(ini.readString(QStringLiteral("Uno"), QStringLiteral("A")), QStringLiteral("1;;b=c"));
    EXPECT_EQ(ini.readString(QStringLiteral("Dos"), QStringLiteral("X")), QStringLiteral("é€"));
    EXPECT_EQ(ini.keys(QStringLiteral("Uno")), (QStringList{QStringLiteral("Clave"), QStringLiteral("A")}));
    EXPECT_EQ(ini.readString(QStringLiteral("Tres"), QStringLiteral("X"), QStringLiteral("nada")), QStringLiteral("nada"));
}

TEST_F(IniFileTest, UntouchedLinesSurviveByteForByte)
{
    const QByteArray original = "; comentario\n[Uno]\r\n  Clave = v  \nA=1\n\n[Dos]\nX=\xE9";
    IniFile ini(escribir(original));
    ini.writeString(QStringLiteral("uno"), QStringLiteral("a"), QStringLiteral("2"));
    ini.writeString(QStringLiteral("Uno"), QStringLiteral("Nueva"), QStringLiteral("€"));
    ini.writeString(QStringLiteral("Dos"), QStringLiteral("Y"), QStringLiteral("z"));
    ini.writeString(QStringLiteral("Tres"), QStringLiteral("K"), QStringLiteral("v"));
    ini.save();
    EXPECT_EQ(leer(), QByteArray("; comentario\n[Uno]\r\n  Clave = v  \na=2\r\nNueva=\x80\r\n\n[Dos]\nX=\xE9\r\n"
                                 "Y=z\r\n[Tres]\r\nK=v\r\n"));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    IniFile ini(escribir("[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n"));
    ini.eraseSection(QStringLiteral("a"));
    ini.deleteKey(QStringLiteral("B"), QStringLiteral("Y"));
    ini.save();
    EXPECT_EQ(leer(), QByteArray("[B]\r\nz=3\r\n"));
}

TEST_F(IniFileTest, ACharacterTheCodePageLacksIsRefusedAndNothingIsWritten)
{
    IniFile ini(ruta);
    EXPECT_THROW(ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("日本")), IniFileError);
    ini.save();
    EXPECT_EQ(leer(), QByteArray());
}

} // namespace
