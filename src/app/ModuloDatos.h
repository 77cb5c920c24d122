#pragma once

#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "app/ModuloDatosModelo349.h"
#include "app/ModuloDatosModelo390.h"
#include "platform/dataset/DataSource.h"

#include <QString>

class TDatosSesion;

// The shared data module: the company record, the saved list filters, the
// template tables and, with each return, the datasets it binds to. Created
// first at start-up; its datasets work on the connection and transaction of
// the session module once both exist.
class TDatos : public TDatosModelo390, public TDatosModelo349 {
public:
    TDatos();
    virtual ~TDatos();
    TDatos(const TDatos &) = delete;
    TDatos &operator=(const TDatos &) = delete;

    // Binds every dataset to the session's connection and transaction.
    void setSesion(TDatosSesion &sesion);
    // The current user: the saved filters' owner and audit user.
    void setUsuarioActivo(int usuario);

    // Reopens the company record and gives the company's number of decimals.
    int AbrirEmpresa();

    // Close and reopen the template datasets. A database error is reported
    // and ends the caller's operation; any other error shows a notice and the
    // caller goes on.
    void AbrirDsFormularios();
    void AbrirDsListados();
    void AbrirDsFormulariosQuery();
    void AbrirDsListadosQuery();

    // Appends one field to the fixed-width record under construction.
    void FiltrarCampos(const QString &Campo, int Posiciones, int Tipo);
    QString Registro;

    // Company record.
    TqvIBDataSet tEmpresas;
    ds::DataSource dsEmpresas;

    // Saved list filters.
    TqvIBDataSet tFiltrosBusquedas;
    TqvIBQuery qFiltrosBusquedas;
    ds::DataSource dsFiltrosBusquedas;
    ds::DataSource dsFiltrosBusquedasQuery;

    // Print templates.
    TqvIBDataSet tFormularios;
    TqvIBDataSet tListados;
    TqvIBQuery qFormularios;
    TqvIBQuery qListados;
    ds::DataSource dsFormularios;
    ds::DataSource dsListados;
    ds::DataSource dsFormulariosQuery;
    ds::DataSource dsListadosQuery;

private:
    void prepararEmpresa();
    void prepararFiltros();
    void prepararPlantillas();
    static void abrir(ds::DataSet &dataSet, const QString &aviso);
};

extern TDatos *Datos;

// The condition that leaves out the suite's own row of a template table
// (its key Clave is -100): no template of the user's, never offered, edited,
// counted or copied from.
QString SinFilaReservada(const QString &Clave);
