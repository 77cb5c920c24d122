#pragma once

// The Modelo 390 program on a company of the test server: what its
// confirmations use (settings, agency folder, the year and the user), the
// older layouts' forms installed, and a program's window of each layout.
#include "empresa_servidor.h"

#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace empresa_servidor {

// The bytes of a file; a text saying so when there is none.
inline QByteArray Leer(const QString &Ruta)
{
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// The program as user 7 working on the returns of Ejercicio with two
// decimals, its installation's settings and the agency folder in the
// folders given (a test's own, or the ones a child program is told).
inline void ProgramaModelo390(const QString &Ajustes, const QString &Aeat, const QString &Ejercicio)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, Ajustes);
    places::setAeatFolder(Aeat);
    Decimales = 2;
    Ejercicio_0 = Ejercicio;
    UsuarioActivo = 7;
}

// Carpeta as the program folder, with the form of the layout of Ejercicio
// (2012 or 2011; none for the current layout) installed as the program
// finds it; Modelos, the folder of that form and of the companies' XML
// documents.
inline void InstalarXml(const QString &Carpeta, const QString &Ejercicio, QString &Modelos)
{
    places::setProgramFolder(Carpeta);
    Modelos = Carpeta + QStringLiteral("/Mod_Oficiales/Modelo390/");
    ASSERT_TRUE(QDir().mkpath(Modelos));
    if (Ejercicio != QLatin1String("2012") && Ejercicio != QLatin1String("2011"))
        return;
    const QString plantilla = QStringLiteral("MOD390_") + Ejercicio + QStringLiteral(".xml");
    ASSERT_TRUE(QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/") + plantilla,
                            Modelos + plantilla));
}

// One program's session and 2012 window, shown.
struct Ventana2012 : Sesion {
    Ventana2012(const FirebirdServer &servidor, const QString &base) : Sesion(servidor, base)
    {
        datos.setSesionModelo390(sesion, &empresa);
        ventana = std::make_unique<TFormModelo390_2012>(datos);
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void pulsar(const char *Boton)
    {
        QTest::mouseClick(ventana->control<TqvBoton>(QString::fromLatin1(Boton)), Qt::LeftButton);
    }
    double importe(const QString &Campo) { return ventana->tcModelo390_2012().fieldByName(Campo).asFloat(); }

    TDatosModelo390 datos;
    std::unique_ptr<TFormModelo390_2012> ventana;
};

// One program's session and window of the current layout, shown (the
// stored return, or none).
struct Ventana390 : Sesion {
    Ventana390(const FirebirdServer &servidor, const QString &base) : Sesion(servidor, base)
    {
        datos.setSesionModelo390(sesion, &empresa);
        ventana = std::make_unique<TFormModelo390>(datos);
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void pulsar(const char *Boton)
    {
        QTest::mouseClick(ventana->findChild<TqvBoton *>(QString::fromLatin1(Boton)), Qt::LeftButton);
    }

    TDatosModelo390 datos;
    std::unique_ptr<TFormModelo390> ventana;
};

// One program's session and 2011 window, shown.
struct Ventana2011 : Sesion {
    Ventana2011(const FirebirdServer &servidor, const QString &base) : Sesion(servidor, base)
    {
        datos.setSesionModelo390(sesion, &empresa);
        ventana = std::make_unique<TFormModelo390_2011>(datos);
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void pulsar(const char *Boton)
    {
        QTest::mouseClick(ventana->control<TqvBoton>(QString::fromLatin1(Boton)), Qt::LeftButton);
    }

    TDatosModelo390 datos;
    std::unique_ptr<TFormModelo390_2011> ventana;
};

} // namespace empresa_servidor
