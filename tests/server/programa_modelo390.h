#pragma once

// The Modelo 390 program on a company of the test server: what its
// confirmations use (settings, agency folder, the year and the user), the
// 2012 layout's form installed, and a program's 2012 window.
#include "empresa_servidor.h"

#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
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

// Carpeta as the program folder, with the 2012 layout's form installed as
// the program finds it; Modelos, the folder of that form and of the
// companies' documents.
inline void Instalar2012(const QString &Carpeta, QString &Modelos)
{
    places::setProgramFolder(Carpeta);
    Modelos = Carpeta + QStringLiteral("/Mod_Oficiales/Modelo390/");
    ASSERT_TRUE(QDir().mkpath(Modelos));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2012.xml"),
                            Modelos + QStringLiteral("MOD390_2012.xml")));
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

} // namespace empresa_servidor
