#pragma once
// A generated company of an older layout's year, installed as the windows
// of those layouts expect it: our template of the year in its program
// folder, the installation's settings and the agency folder in folders of
// the test, and the company's tax id set.
#include "empresa_modelo390.h"

#include "platform/system/Places.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace empresa390 {

// The bytes of a file; a text saying so when there is none.
inline QByteArray leerFichero(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// A window shown and made the active one, as a user's click on it does
// when another window is open.
inline void mostrarActiva(QWidget &Ventana)
{
    Ventana.show();
    Ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Ventana));
}

// The dialogs shown are the one notice of a confirmation refused because
// another user stored the return after the window read it.
inline void comprobarDeclaracionCambiada(const ScriptedDialogs &Dialogos)
{
    ASSERT_EQ(Dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    const QString detalle = Dialogos.shown()[0].details;
    // It says what happened, not that the return is in use.
    EXPECT_TRUE(detalle.startsWith(
        QStringLiteral("Otro usuario ha guardado esta declaración después de que esta ventana la leyera")))
        << detalle.toStdString();
    EXPECT_FALSE(detalle.contains(QStringLiteral("Otro usuario lo tiene en uso"))) << detalle.toStdString();
}

struct InstalacionXmlModelo390 {
    InstalacionXmlModelo390(int Ejercicio, const QString &Nif)
        : nif(Nif), ejercicio(QString::number(Ejercicio)), empresa(opciones(Ejercicio))
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        places::setAeatFolder(aeat.path());
        empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET DNI_EMP = '%1'").arg(nif));
        empresa.empresa.close();
        empresa.empresa.open();
        carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
        QDir().mkpath(carpeta);
        const QString plantilla = QStringLiteral("MOD390_") + ejercicio + QStringLiteral(".xml");
        QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/") + plantilla, carpeta + plantilla);
    }
    ~InstalacionXmlModelo390() { places::setAeatFolder(QString()); }

    // The company's stored return and the agency's copy of its filing.
    QString nombre() const { return QStringLiteral("MOD390_") + nif + QLatin1Char('_') + ejercicio + QStringLiteral(".xml"); }
    QString guardada() const { return carpeta + nombre(); }
    QString copia() const { return QDir::toNativeSeparators(aeat.path() + QLatin1Char('/') + nombre()); }

    static fixtures::DemoCompanyOptions opciones(int Ejercicio)
    {
        fixtures::DemoCompanyOptions o;
        o.seed = Ejercicio;
        o.fiscalYear = Ejercicio;
        o.vatBookEntries = 60;
        return o;
    }

    QString nif;
    QString ejercicio;
    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    EmpresaModelo390 empresa;
    QString carpeta;
};

} // namespace empresa390
