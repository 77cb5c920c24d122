#pragma once

#include "components/qvRxMemoryData.h"
#include "platform/dataset/DataSource.h"
#include "platform/report/ReportDesignerDialog.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class TDatos;

namespace ds {
class DataSet;
class Field;
}
namespace report {
class LoadedReport;
}

// Whether a template row's document holds nothing.
bool DocumentoVacio(const ds::Field &Documento);

// The template data module: the report designer dialogs of forms and
// listings, the selection record every template can bind to, and the print
// state callers set before printing. One operation per action on a template
// (create, edit, preview, print, import, export, copy), for forms over
// tFormularios and for listings over tListados of the shared data module.
// Lives from start-up to the end of the program.
//
// Templates bind only to the datasets registered here by name ("tEmpresas"
// and "RxDatosSeleccion" from the start, the returns' own as they register
// them), and of those only to the names each operation offers.
class TDatosInformes : public QObject {
    Q_OBJECT
public:
    explicit TDatosInformes(TDatos &datos, QObject *parent = nullptr);
    // Closes every open dataset of the module.
    ~TDatosInformes() override;

    // A dataset that templates may bind to under that name.
    // Hidden fields are not there for a template.
    void RegistrarDataSet(const QString &Nombre, ds::DataSet *DataSet, const QStringList &CamposOcultos = {});
    // Offers the names and main dataset of a form or listing type: form 349
    // the five Modelo 349 names and "qModelo349" as the main dataset, form 0
    // every registered name and none; listing 0 "tEmpresas" and
    // "RxDatosSeleccion" and none.
    void PrepararTipoFormulario(int Tipo);
    void PrepararTipoListado(int Tipo);

    report::ReportDesignerDialog GeneradorFormularios;
    report::ReportDesignerDialog GeneradorListados;

    TqvRxMemoryData RxDatosSeleccion;
    ds::DataSource dsRxDatosSeleccion;

    // Print state.
    int ImprimirXCopias = 1;
    int ImpresoraSeleccionada = -1;
    // The PDF file the next print is written to instead of a printer ("":
    // the printer), as chosen in the print dialog's options.
    QString FicheroImpresion;
    ds::DataSet *DataSetPrincipalFormulario = nullptr;
    ds::DataSet *DataSetPrincipalListado = nullptr;
    bool fSalvarFormulario = false;
    bool fCargarFormulario = false;
    bool fCrearFotocopia = false;
    QString FicheroFormulario;
    QString FicheroListado;
    bool fSalvarListado = false;
    bool fCargarListado = false;

    // Form operations; Documento is FORMULARIO of the current template row.
    void CrearFormulario(ds::Field &Documento, int Tipo);
    void EditarFormulario(ds::Field &Documento, bool Cargar, bool Salvar);
    void PrevisualizarFormulario(ds::Field &Documento);
    void ImprimirFormulario(ds::Field &Documento);
    void CargarFormulario(ds::Field &Documento, int Tipo);
    void SalvarFormulario(ds::Field &Documento, int Tipo);
    void CopiarFormulario(int Tipo);
    bool ObtenerFormularioOrigen(int Tipo);

    // Listing operations; Documento is LISTADO of the current template row.
    void CrearListado(ds::Field &Documento, int Tipo);
    void EditarListado(ds::Field &Documento, bool Cargar, bool Salvar);
    void PrevisualizarListado(ds::Field &Documento);
    void ImprimirListado(ds::Field &Documento);
    void CargarListado(ds::Field &Documento, int Tipo);
    void SalvarListado(ds::Field &Documento, int Tipo);
    void CopiarListado(int Tipo);
    bool ObtenerListadoOrigen(int Tipo);

    // After-load hooks of the two designer dialogs.
    void GeneradorFormulariosAfterReportLoaded(report::LoadedReport &Informe);
    void GeneradorListadosAfterReportLoaded(report::LoadedReport &Informe);

    // Fills the selection record for a print with report parameters.
    void CargarRxDatosSeleccion(const QString &CuentaDesde, const QString &CuentaHasta, const QString &MesDesde,
                                const QString &MesHasta, const QString &Titulo, const QString &Usuario,
                                const QDateTime &FechaDesde, const QDateTime &FechaHasta,
                                const QString &EjercicioActual, const QString &EjercicioAnterior,
                                const QString &UnidadEuros, const QString &UnidadMiles, double TotalDebe,
                                double TotalHaber, double SaldoDeudor, double SaldoAcreedor, int PaginaInicial);

    // Which copy dialog a copy operation runs: by default the program's own.
    // Gives the chosen key, or 0 when the dialog was not accepted.
    using ElegirPlantilla = std::function<int(bool EsFormulario, int Tipo, int Clave)>;
    void setElegirPlantilla(ElegirPlantilla elegir) { m_elegirPlantilla = std::move(elegir); }

private:
    struct Familia;
    void crear(const Familia &f, ds::Field &Documento, int Tipo);
    void editar(const Familia &f, ds::Field &Documento, bool Cargar, bool Salvar);
    void previsualizar(const Familia &f, ds::Field &Documento);
    void imprimir(const Familia &f, ds::Field &Documento);
    // Whether the chosen file passed its check and went to the designer.
    bool cargar(const Familia &f, ds::Field &Documento, int Tipo);
    void salvar(const Familia &f, ds::Field &Documento, int Tipo);
    void copiar(const Familia &f, int Tipo);
    bool obtenerOrigen(const Familia &f, int Tipo, bool Importar);
    void despuesDeCargar(const Familia &f, report::LoadedReport &Informe);
    void crearSeleccion();

    const Familia &formularios() const;
    const Familia &listados() const;

    TDatos &m_datos;
    ElegirPlantilla m_elegirPlantilla;
    // The document of the file being imported, read and checked.
    std::optional<QByteArray> m_documentoImportado;
};

extern TDatosInformes *DatosInformes;
