// The program's ini files: read as Windows reads them, written back byte
// for byte except where they changed.
#include "platform/system/IniFile.h"
#include "platform/system/LockFile.h"
#include "support/DiscoLleno.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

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

// The lock beside the file: one an ended program left on disk holds
// nothing, and is gone once the update is done; a second holder within
// the same wait is refused, and takes it once the first lets it go.
TEST_F(IniFileTest, ALockLeftByAnEndedProgramDoesNotStopAnUpdate)
{
    const QString otro = carpeta.filePath(QStringLiteral("Otros.ini"));
    const QString bloqueo = otro + QStringLiteral(".lock");
    {
        QFile dejado(bloqueo);
        ASSERT_TRUE(dejado.open(QIODevice::WriteOnly));
    }
    QElapsedTimer reloj;
    reloj.start();
    IniFile::update(otro, [](IniFile &ini) { ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")); });
    EXPECT_LT(reloj.elapsed(), 2000);
    EXPECT_EQ(IniFile(otro).readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("v"));
    EXPECT_FALSE(QFile::exists(bloqueo));

    auto primero = std::make_unique<LockFile>(bloqueo);
    ASSERT_TRUE(primero->lock(0));
    LockFile segundo(bloqueo);
    EXPECT_FALSE(segundo.lock(100));
    primero.reset();
    EXPECT_TRUE(segundo.lock(0));
}

// An update on a real full disk, holding the file: told at once with the
// system's reason, naming the file the disk refused (the lock itself when
// not even an empty file can be made), never as a file in use; the file
// stays byte for byte and nothing is left beside it.
TEST_F(IniFileTest, AnUpdateOnARealFullDiskIsToldAtOnceWithTheSystemsReason)
{
    struct Caso {
        const char *caso;
        int inodos;
        const char *fichero; // the one told
    };
    const Caso casos[] = {{"no byte left", 0, "Otros.ini"}, {"no file name left either", 64, "Otros.ini.lock"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        DiscoLleno disco(256, c.inodos);
        if (!disco.montado())
            GTEST_SKIP() << disco.motivo().toStdString();
        const QByteArray antes("[S]\r\nK=antes\r\n");
        disco.escribir(QStringLiteral("Otros.ini"), antes);
        disco.llenar();
        const QStringList quedan = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
        QElapsedTimer reloj;
        reloj.start();
        QString error;
        try {
            IniFile::update(disco.ruta() + QStringLiteral("Otros.ini"),
                            [](IniFile &ini) { ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("después")); });
        } catch (const IniFileError &e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_LT(reloj.elapsed(), 2000);
        EXPECT_EQ(error.toStdString(), QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                           .arg(ENOSPC)
                                           .arg(disco.ruta() + QLatin1String(c.fichero),
                                                QString::fromLocal8Bit(std::strerror(ENOSPC)))
                                           .toStdString());
        EXPECT_EQ(LeerFichero(disco.ruta() + QStringLiteral("Otros.ini")), antes);
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden), quedan);
    }
}

// The temporary files a program ended while saving left: an update removes
// them once its own file has its name, and so does removeLeftovers, which
// names them; while another program holds the file, neither touches what
// may be its temporary file.
TEST_F(IniFileTest, TemporaryFilesLeftByAnEndedSaveGoWithTheNextWriteUnderTheLock)
{
    const QString dejado = ruta + QStringLiteral(".ab12cd.tmp");
    const QString bloqueo = ruta + QStringLiteral(".lock");
    const auto dejar = [&] {
        QFile f(dejado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\r\nK=a medias");
    };
    const auto escribirClave = [](IniFile &ini) { ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")); };

    ASSERT_NO_FATAL_FAILURE(dejar());
    IniFile::update(ruta, escribirClave);
    EXPECT_FALSE(QFile::exists(dejado));
    EXPECT_EQ(leer(), QByteArray("[S]\r\nK=v\r\n"));

    ASSERT_NO_FATAL_FAILURE(dejar());
    {
        LockFile otro(bloqueo);
        ASSERT_TRUE(otro.lock(0));
        EXPECT_EQ(IniFile::removeLeftovers(ruta), QStringList{}) << "another program's file";
        EXPECT_TRUE(QFile::exists(dejado));
    }
    EXPECT_EQ(IniFile::removeLeftovers(ruta), QStringList{dejado});
    EXPECT_FALSE(QFile::exists(dejado));
    EXPECT_FALSE(QFile::exists(bloqueo));
    EXPECT_EQ(IniFile::removeLeftovers(ruta), QStringList{});
    EXPECT_EQ(leer(), QByteArray("[S]\r\nK=v\r\n"));
}
