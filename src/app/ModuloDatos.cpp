#include "app/ModuloDatos.h"

#include "app/ModuloSesion.h"
#include "platform/dataset/Field.h"

TDatos *Datos = nullptr;

TDatos::TDatos()
{
    tEmpresas.setObjectName(QStringLiteral("tEmpresas"));
    tEmpresas.setSql(QStringLiteral("SELECT * FROM EMPRESAS "));
    dsEmpresas.setDataSet(&tEmpresas);
    dsEmpresas.setAutoEdit(false);
}

void TDatos::setSesion(TDatosSesion &sesion)
{
    tEmpresas.setDatabase(&sesion.BaseDatos);
    tEmpresas.setTransaction(&sesion.IBTransaccion);
}

int TDatos::AbrirEmpresa()
{
    tEmpresas.close();
    tEmpresas.open();
    return tEmpresas.fieldByName(QStringLiteral("NUMDECIMALES_EMP")).asInteger();
}
