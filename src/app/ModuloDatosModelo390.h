#pragma once

#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSource.h"

#include <array>

class TDatosSesion;

// The shared data module's part for the Modelo 390 of the current layout:
// one editable dataset per page table MODELO390_P1 to MODELO390_P7 (each
// holding the one return being prepared, as one row, and acting on the
// whole table), their data sources, and the scratch queries the loaders
// share.
class TDatosModelo390 {
public:
    TDatosModelo390();
    virtual ~TDatosModelo390() = default;
    TDatosModelo390(const TDatosModelo390 &) = delete;
    TDatosModelo390 &operator=(const TDatosModelo390 &) = delete;

    // Binds every dataset and query to the session's connection and
    // transaction. Empresas is the company record that the new-row handler of
    // page 1 reads; it is not owned.
    void setSesionModelo390(TDatosSesion &sesion, ds::DataSet *Empresas);

    // Declares the page's persistent fields and its write statements from the
    // table's columns, the first time only: every column of the table as the
    // engine describes it, so the upgrade that extends a table extends the
    // page. Throws fb::Error when the table is missing.
    void DefinirCamposModelo390(TqvIBDataSet &Pagina);

    // The company record given to setSesionModelo390; nullptr before.
    ds::DataSet *EmpresaModelo390() const { return m_empresas; }
    // Whether the cash book holds input entries: the company is then a
    // recipient of operations under the cash-criterion regime.
    bool HayEntradasLibroCaja();

    // The page dataset of a page number (1 to 7).
    TqvIBDataSet &PaginaModelo390(int Pagina);
    ds::DataSource &FuentePaginaModelo390(int Pagina);

    void SetqvCamposModelo390_P2();
    void SetqvCamposModelo390_P3();
    void SetqvCamposModelo390_P4();
    void SetqvCamposModelo390_P6();
    void SetqvCamposModelo390_P7();

    TqvIBDataSet tModelo390_P1, tModelo390_P2, tModelo390_P3, tModelo390_P4, tModelo390_P5, tModelo390_P6,
        tModelo390_P7;
    ds::DataSource dsModelo390_P1, dsModelo390_P2, dsModelo390_P3, dsModelo390_P4, dsModelo390_P5, dsModelo390_P6,
        dsModelo390_P7;

    TqvIBQuery qConsultas;
    TqvIBQuery qSujetoPasivo;
    TqvIBQuery ConsultasRECC;
    TqvIBQuery qSujetoPasivoRECC;
    TqvIBQuery qActividades;
    ds::DataSource dsActividades;

private:
    void tModelo390_P1NewRecord(ds::DataSet &DataSet);
    void tModelo390_P1AfterEdit(ds::DataSet &DataSet);
    void tModelo390_P2NewRecord(ds::DataSet &DataSet);
    // The amount descriptors of a page; Excepto names the fields left as the
    // first open built them.
    void SetqvCamposImportes(TqvIBDataSet &Pagina, const QStringList &Excepto = {});

    std::array<TqvIBDataSet *, 7> m_paginas;
    std::array<ds::DataSource *, 7> m_fuentes;
    ds::DataSet *m_empresas = nullptr;
};
