// The agency's folder is created when missing, and a name built from data
// cannot leave it; the ANSI code page refuses what it lacks.
#include "platform/system/PlaceError.h"
#include "platform/system/Places.h"
#include "platform/system/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PlacesAeat, TheFolderIsCreatedWhenMissing)
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath(QStringLiteral("unidad/AEAT"));
    places::setAeatFolder(carpeta);
    EXPECT_EQ(places::aeatFolder(), QDir::toNativeSeparators(carpeta) + QDir::separator());
    EXPECT_TRUE(QDir(carpeta).exists());

    // A folder that cannot exist: its parent is a file.
    QFile fichero(raiz.filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    places::setAeatFolder(raiz.filePath(QStringLiteral("fichero/AEAT")));
    EXPECT_THROW(places::aeatFolder(), PlaceError);
    places::setAeatFolder(QString());
}

TEST(PlacesAeat, NamesStayInTheirFolder)
{
    QTemporaryDir carpeta;
    EXPECT_EQ(places::fileInFolder(carpeta.path(), QStringLiteral("OPE.B1.390.2016")),
              QDir::toNativeSeparators(carpeta.filePath(QStringLiteral("OPE.B1.390.2016"))));
    for (const char *nombre : {"", "../OPE", "a/b", "a\\b", "C:OPE", "..", "."})
        EXPECT_THROW(places::fileInFolder(carpeta.path(), QString::fromLatin1(nombre)), PlaceError) << nombre;
}

TEST(PlacesAeat, Windows1252)
{
    EXPECT_EQ(windows1252::encode(QStringLiteral("Año 2016 \u20AC")), QByteArray("A\xF1o 2016 \x80"));
    QChar fuera;
    EXPECT_FALSE(windows1252::encode(QStringLiteral("a\u0141b"), &fuera));
    EXPECT_EQ(fuera, QChar(0x0141));
}

} // namespace
