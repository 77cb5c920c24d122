#pragma once

#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSource.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TDatosSesion;

// The shared data module's part for the Modelo 349: the returns, their
// operator and rectification lines, the scratch queries of the loading and
// the work state that the period dialog, the filing file and the window
// share. Every dataset works on the session's connection and its single
// transaction; every post and delete ends with a retaining commit.
//
// A confirmed return ("C") is read-only: its header and its lines cannot be
// edited, added to or deleted until it is unconfirmed.
class TDatosModelo349 {
public:
    TDatosModelo349();
    virtual ~TDatosModelo349() = default;
    TDatosModelo349(const TDatosModelo349 &) = delete;
    TDatosModelo349 &operator=(const TDatosModelo349 &) = delete;

    // Binds every dataset and query to the session. Empresas is the company
    // record (not owned).
    void setSesionModelo349(TDatosSesion &sesion, ds::DataSet *Empresas);
    ds::DataSet *EmpresaModelo349() const { return m_empresas; }

    // Reopens the returns (on the first) and the lines of the current one.
    // Errors are shown and swallowed.
    void AbrirDsModulo349Query();
    // Reopens the two line datasets on the current return's key.
    void AbrirLineasModelo349();
    // The amount descriptors of one of the three datasets, by its name.
    void SetqvCamposModelo349(TqvIBDataSet &DataSet, int Decimales);
    // Whether the current return is stored as confirmed.
    bool Modelo349Confirmado() const;
    // Folds a rectification of the return's own period into the operator
    // line of the same operator, when the user agrees (after every post of a
    // rectification line).
    void VerificarRectificativa();
    // In the transaction of every line written or deleted, before it
    // commits: the line's header is stored with the counts and totals of
    // its stored lines (see CabeceraModelo349.h), whatever state the window
    // is in, so that they follow the lines whoever wrote them and however.
    static void RecontarCabeceraGuardada(ds::SqlDataSet &Linea);
    // After every line stored or deleted: the summary sheet shows the
    // header's counts and totals as stored (an edit of it keeps the rest of
    // its typing).
    void RecontarCabecera();

    TqvIBDataSet tModelo349;
    TqvIBDataSet tOpeIntracomunitarias349;
    TqvIBDataSet tRectificacionesAnteriores349;
    TqvIBQuery qModelo349;
    ds::DataSource dsqModelo349;
    TqvIBQuery Consultas;
    TqvIBQuery Query;
    // The VAT-book invoices of the current return (see
    // ConsultaFacturasLibroIva.h); its source never edits.
    TqvIBQuery qFacturasLibroIva;
    ds::DataSource dsFacturasLibroIva;

    // Work state of the return being created (final dates exclusive).
    QString PeriodoTipo;
    QString PeriodoNumero;
    QDateTime FechaInicioSopor, FechaFinalSopor;
    QDateTime FechaInicioReper, FechaFinalReper;
    // The change-of-periodicity mark ("X" or empty) that the chosen period
    // gives the header.
    QString CambioPeriodicidad;
    // While the period dialog of a new return is open, the year of that
    // return; nothing of it is stored yet, and the dialog's reads stand for
    // it. 0 otherwise: they stand for the current header.
    int EjercicioNuevo = 0;
    // Condition lines restricting the VAT book to the period and to before
    // it; their parameters are bound by BindSeleccionModelo349.
    QString TextoSelectSopor, TextoSelectReper;
    QString TextoSelectSoporAnteriores, TextoSelectReperAnteriores;
    // The filing file's complementary/substitutive code and record.
    QString TipoDeclaracion;

    // Binds the parameters of the condition lines that the query's text
    // names.
    void BindSeleccionModelo349(TqvIBQuery &Consulta) const;
    // A DataSetError while the current return is confirmed.
    void RechazarSiConfirmado() const;
    // A DataSetError, before anything is written, when the return of key
    // IdModelo is stored as confirmed: read in the transaction of Escritor,
    // the dataset or query about to write, so that another user's
    // confirmation counts whatever this program read before; a draft's row
    // stays locked until that transaction ends. The window's copy of the
    // header then shows the stored state.
    // A return no longer stored (another user deleted it) takes nothing
    // more: what Escritor holds typed goes, and AlFaltarDeclaracion (to tell
    // it and let the window read the returns again, throwing its own
    // refusal) runs before the refusal. Another user storing into the same
    // return right now is refused as DeclaracionEnUso349.
    void RechazarSiGuardadaConfirmada(const ds::SqlDataSet &Escritor, const QVariant &IdModelo);
    std::function<void()> AlFaltarDeclaracion;
    // Reads the current return and its lines again as stored, for what is
    // filed: false, nothing read, when the return is no longer stored. Only
    // with nothing being edited (the window leaves the record first).
    bool ReleerModelo349();
    // Whether the current return (if any) is still stored, read in its
    // transaction: another user may have deleted it since it was read.
    bool Modelo349Guardado();

private:
    void tLineaNewRecord(ds::DataSet &DataSet);
    void tModelo349AfterEdit(ds::DataSet &DataSet);
    // The key of the return a row of the three datasets belongs to.
    QVariant idModeloDe(const ds::DataSet &DataSet) const;

    ds::DataSet *m_empresas = nullptr;
};
