#pragma once

#include "app/qvForm.h"
#include "platform/dataset/DataSource.h"

#include <array>
#include <memory>

class CodigoBarrasEan13;
class QLabel;
class QScrollArea;
class QTabWidget;
class TDatosModelo349;
class TqvIBDataSet;
class TqvBoton;
class TqvDBDateTimePicker;
class TqvDBEdit;
class TqvDBGrid;

// The Modelo 349 return window, embedded in the main window: the list of
// every stored return and, on the record page, one return laid out like
// the paper form (summary sheet, operator lines, rectifications). From here
// the user creates the next period's return, edits it, deletes lines,
// confirms and unconfirms it. Closing it ends the program.
class TFormMantenimientoModelo349 : public TFormMantenimiento {
    Q_OBJECT
public:
    // Over the program's data module.
    explicit TFormMantenimientoModelo349(QWidget *parent = nullptr);
    // Over a data module bound by the caller.
    explicit TFormMantenimientoModelo349(TDatosModelo349 &Datos, QWidget *parent = nullptr);
    ~TFormMantenimientoModelo349() override;

    // "  Nueva Liquidación": once the return shown is left (DejarRegistro).
    void CargarDatos();
    // "  Confirmar Declaración": confirms a draft, or unconfirms a confirmed
    // return (with the supervisor key when the company asks for it).
    void qvBotonConfirmarDeclaracionClick();
    // "(F8)  Eliminar Línea": the current line of the active line tab.
    void qvBoton5Click();
    // A line typed by hand into a line grid (Insert, Down on the last row,
    // or the navigator's insert on a line tab): the defaults of a loaded
    // line, refused on a confirmed return; once posted, the header's count
    // and sum of that kind are recounted. AlFinal: appended, else inserted
    // at the current row.
    void InsertarLinea(TqvDBGrid *Grid, bool AlFinal);
    // Recounts one kind of line ("1" operators, else rectifications) into
    // the header.
    void CalcularTotales(const QString &Tipo);
    void qvBotonDocLegalClick();
    // "  Borrador 349", the navigator's print button and "Imprimir" (F10):
    // the draft print.
    void wwDBNavegadorImprimirClick() override;
    // A title click on a line grid: its lines sorted by that column,
    // ascending, then descending on the next click.
    void OrdenarLineas(TqvDBGrid *Grid, int Columna);
    // "  Ver Excluidas" and "  Ver Incluidas": the invoices window.
    void qvBotonVerExcluidosClick(bool Excluidas);
    // "  Presentación Telemática": the filing file of the current return.
    void qvBotonImpresionOficialClick();
    // "Exportar a Excel" over a line grid: the return is left first (what
    // was typed stored, or refused and nothing exported), then read again,
    // so that the spreadsheet holds the lines as stored, other users'
    // changes included.
    void ExportarLineas(ds::DataSource &Fuente);
    // The navigator's close button: when the window leaves, the program ends.
    void CerrarFormulario();
    // The current return changed: its lines, period label, boxes and mark.
    void qvDBEditIDFichaChange();
    // A return is named by its period and year ("Declaración 01T de 2016").
    QString NombreRegistro(ds::DataSet &Set) const override;

    QTabWidget *PageControlModelo349;
    QScrollArea *ScrollBoxDeclaracion;
    QWidget *TabSheetDeclaracion;
    QWidget *TabSheetOperaciones;
    QWidget *TabSheetRectificaciones;
    TqvDBGrid *qvDBGridResumen;
    TqvDBGrid *qvDBGridRectificaciones;
    QLabel *LabelEjercicio;
    QLabel *LabelPeriodo;
    QLabel *ImageConfirmada;
    CodigoBarrasEan13 *CodigoBarras;
    TqvDBEdit *qvDBEditNif;
    TqvDBEdit *qvDBEditNumeroDeclaracion;
    TqvDBDateTimePicker *qvDBDateTimePickerFecha;
    // The X boxes: change of periodicity, complementary, substitutive.
    std::array<TqvDBEdit *, 3> CasillasX;
    // The way-of-filing boxes (computer form, pre-printed, computer medium).
    std::array<TqvDBEdit *, 3> CasillasSoporte;
    TqvBoton *qvBotonNuevaLiquidacion;
    TqvBoton *qvBotonConfirmarDeclaracion;
    TqvBoton *qvBotonImpresionOficial;
    TqvBoton *qvBotonBorrador;
    TqvBoton *qvBotonVerExcluidos;
    TqvBoton *qvBotonVerIncluidos;
    TqvBoton *qvBotonDocLegal;
    TqvBoton *qvBoton5;

    QString ValorAnterior;
    int Numero_Operaciones = 0;
    double Importe_Personas = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Enlace;
    class EnlaceLineas;
    QWidget *construirDeclaracion();
    QWidget *construirLineas(TqvDBGrid *&Grid, ds::DataSource &Fuente, const QStringList &Columnas,
                             bool Rectificaciones);
    TqvDBEdit *edit(QWidget *parent, const QString &campo, const QString &nombre);
    void CasillaSoporteExit(int Casilla);
    void PageControlModelo349Change();
    void MostrarConfirmada();
    TqvIBDataSet &lineasDe(const TqvDBGrid *Grid) const;
    void recontar(bool Rectificaciones);
    // The returns read again, on the one shown when it is still stored.
    void LeerDeclaraciones();
    // The notices of another user's work (ConflictosModelo349.h).
    void instalarAvisosConflicto();

    TDatosModelo349 &m_datos;
    ds::DataSource dsModelo349;
    ds::DataSource dsOpeIntracomunitarias349;
    ds::DataSource dsRectificacionesAnteriores349;
    std::unique_ptr<Enlace> m_enlace;
    std::unique_ptr<EnlaceLineas> m_enlaceOperadores;
    std::unique_ptr<EnlaceLineas> m_enlaceRectificaciones;
    // The line dataset whose insert the window started, until it ends.
    TqvIBDataSet *m_lineaNueva = nullptr;
    QVariant m_idMostrado;
    // Shown once: the first showing opens on the last return, later ones
    // come back on the return shown.
    bool m_mostrada = false;
    QString m_ordenOperadores;
    QString m_ordenRectificaciones;
};

extern TFormMantenimientoModelo349 *FormMantenimientoModelo349;
