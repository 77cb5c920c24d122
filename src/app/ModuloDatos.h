#pragma once

#include "components/qvIBQuery.h"
#include "platform/dataset/DataSource.h"

class TDatosSesion;

// The shared data module: the company record and, as the returns come, every
// dataset they bind to. Created first at start-up; its datasets work on the
// connection and transaction of the session module once both exist.
class TDatos {
public:
    TDatos();
    TDatos(const TDatos &) = delete;
    TDatos &operator=(const TDatos &) = delete;

    // Binds every dataset to the session's connection and transaction.
    void setSesion(TDatosSesion &sesion);

    // Reopens the company record and gives the company's number of decimals.
    int AbrirEmpresa();

    TqvIBQuery tEmpresas;
    ds::DataSource dsEmpresas;
};

extern TDatos *Datos;
