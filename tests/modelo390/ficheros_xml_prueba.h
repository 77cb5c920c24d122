#pragma once

// What the tests of the stored returns and their XML filing files share: a
// record built field by field, files read and written whole, documents kept
// as exact bytes, and the two folders a filing writes into.
#include "platform/dataset/DataSet.h"
#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

// A record of the layout with the values a test gives; every other field NULL.
template <const xmlds::XmlRecordLayout &(*Layout)()>
class RegistroPrueba {
public:
    RegistroPrueba() : m_valores(int(Layout().fields().size())) {}

    RegistroPrueba &poner(const char *campo, const QVariant &valor)
    {
        const int i = Layout().indexOf(QString::fromLatin1(campo));
        EXPECT_GE(i, 0) << campo;
        if (i >= 0)
            m_valores[i] = valor;
        return *this;
    }

    const ds::RecordValues &valores() const { return m_valores; }

private:
    ds::RecordValues m_valores;
};

inline QByteArray leerFichero(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin fichero)");
}

inline void escribirFichero(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(bytes);
}

// Kept as the agency receives it (CR LF, ISO-8859-1) in tests/modelo390/xml;
// rewritten on purpose with NUBRA_ESCRIBIR_DORADOS set.
inline void compararConDorado(const QByteArray &bytes, const char *nombre)
{
    const QString ruta = QStringLiteral(NUBRA_SOURCE_DIR "/tests/modelo390/xml/") + QString::fromLatin1(nombre);
    QFile f(ruta);
    if (qEnvironmentVariableIsSet("NUBRA_ESCRIBIR_DORADOS")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    EXPECT_EQ(bytes, f.readAll()) << nombre;
}

// A program folder with its "Mod_Oficiales/Modelo390" and an agency
// folder, both in a temporary folder, and the file of that name in each.
class CarpetasFicherosXml : public ::testing::Test {
protected:
    explicit CarpetasFicherosXml(const QString &fichero) : m_fichero(fichero) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        anterior = places::programFolder();
        places::setProgramFolder(dir.path() + QStringLiteral("/programa/"));
        places::setAeatFolder(dir.path() + QStringLiteral("/AEAT/"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("programa/Mod_Oficiales/Modelo390")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("AEAT")));
        principal = dir.path() + QStringLiteral("/programa/Mod_Oficiales/Modelo390/") + m_fichero;
        copia = dir.path() + QStringLiteral("/AEAT/") + m_fichero;
    }
    void TearDown() override
    {
        ReplacementFile::setWriteFailureForTests(0);
        places::setProgramFolder(anterior);
        places::setAeatFolder(QString());
    }

    // Runs Generar once for each way a write fails (a full disk, either file
    // refusing its name): each time exactly one ErrorFicheroAgencia, both
    // earlier files as they were and no temporary file left.
    void comprobarFallosDeEscritura(const std::function<void()> &Generar)
    {
        struct Caso {
            const char *caso;
            std::function<void()> preparar;
        };
        const std::vector<Caso> casos = {
            {"a full disk", [] { ReplacementFile::setWriteFailureForTests(ENOSPC); }},
            // The copy takes its name, then the stored file cannot take its
            // own: the copy is put back.
            {"the stored file cannot be renamed", [this] { ocupar(principal); }},
            {"the agency copy cannot be renamed", [this] { ocupar(copia); }},
        };
        for (const Caso &caso : casos) {
            escribirFichero(principal, "declaracion anterior");
            escribirFichero(copia, "copia anterior");
            caso.preparar();
            int errores = 0;
            try {
                Generar();
            } catch (const ErrorFicheroAgencia &) {
                ++errores;
            }
            ReplacementFile::setWriteFailureForTests(0);
            EXPECT_EQ(errores, 1) << caso.caso;
            if (!QFileInfo(principal).isDir()) {
                EXPECT_EQ(leerFichero(principal), QByteArray("declaracion anterior")) << caso.caso;
            }
            if (!QFileInfo(copia).isDir()) {
                EXPECT_EQ(leerFichero(copia), QByteArray("copia anterior")) << caso.caso;
            }
            EXPECT_TRUE(restos().isEmpty()) << caso.caso << restos().join(QLatin1Char(' ')).toStdString();
            QDir(principal).removeRecursively();
            QDir(copia).removeRecursively();
        }
    }

    // Temporary files left in either folder.
    QStringList restos() const
    {
        QStringList r;
        for (const QString &carpeta : {QStringLiteral("/programa/Mod_Oficiales/Modelo390"), QStringLiteral("/AEAT")})
            r += QDir(dir.path() + carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files);
        return r;
    }

    QTemporaryDir dir;
    QString anterior;
    QString principal;
    QString copia;

private:
    // A folder in the file's place, so that nothing can take its name.
    static void ocupar(const QString &Ruta)
    {
        QFile::remove(Ruta);
        ASSERT_TRUE(QDir().mkpath(Ruta + QStringLiteral("/ocupado")));
    }

    QString m_fichero;
};
