// A file kept while its replacement is written, and put back: by its second
// name (needing no space, so also on a full disk), by its bytes where no
// second name can be made, and a file that was not there removed again.
#include "platform/system/KeptFile.h"
#include "platform/system/ReplacementFile.h"
#include "support/DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(KeptFile, PutsBackTheEarlierFileOrRemovesTheNewOne)
{
    struct Caso {
        const char *caso;
        bool existia;
        bool sinSegundoNombre; // something in the way of the second name
    };
    const Caso casos[] = {
        {"linked", true, false},
        {"kept by its bytes", true, true},
        {"not there before", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("MOD390.xml"));
        if (c.existia)
            ReplacementFile::replace(ruta, "la declaración de ayer");
        if (c.sinSegundoNombre)
            ASSERT_TRUE(QDir().mkpath(ruta + QStringLiteral(".anterior/ocupado")));
        {
            KeptFile anterior(ruta);
            ReplacementFile::replace(ruta, "la declaración nueva");
            anterior.restore();
        }
        EXPECT_EQ(QFile::exists(ruta), c.existia);
        if (c.existia) {
            EXPECT_EQ(LeerFichero(ruta), QByteArray("la declaración de ayer"));
        }
        const QStringList quedan = QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(quedan, c.existia ? QStringList{QStringLiteral("MOD390.xml")} : QStringList{});
    }
}

// On a real full disk the second name still puts the file back; a file
// kept by its bytes cannot be written again, which is told with the
// system's reason, and the new file stays whole.
TEST(KeptFile, OnARealFullDiskOnlyTheSecondNamePutsItBack)
{
    for (const bool sinSegundoNombre : {false, true}) {
        SCOPED_TRACE(sinSegundoNombre ? "kept by its bytes" : "linked");
        DiscoLleno disco;
        if (!disco.montado())
            GTEST_SKIP() << disco.motivo().toStdString();
        const QString ruta = disco.ruta() + QStringLiteral("MOD390.xml");
        const QByteArray ayer(5000, 'a'), nueva(5000, 'n');
        disco.escribir(QStringLiteral("MOD390.xml"), ayer);
        if (sinSegundoNombre)
            ASSERT_TRUE(QDir().mkpath(ruta + QStringLiteral(".anterior/ocupado")));
        KeptFile anterior(ruta);
        ReplacementFile::replace(ruta, nueva);
        disco.llenar();
        QString error;
        try {
            anterior.restore();
        } catch (const FileWriteError &e) {
            error = QString::fromUtf8(e.what());
        }
        if (sinSegundoNombre) {
            EXPECT_EQ(error.toStdString(), QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                               .arg(ENOSPC)
                                               .arg(ruta, QString::fromLocal8Bit(std::strerror(ENOSPC)))
                                               .toStdString());
            EXPECT_EQ(LeerFichero(ruta), nueva);
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(LeerFichero(ruta), ayer);
        }
    }
}

} // namespace
