#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TDatosModelo349;
struct PeriodoNuevo349;

// The work behind "  Nueva Liquidación" and the period dialog, apart from
// any widget: the new header, the period's ranges and amounts, the change
// of periodicity, and the loading of a period from the VAT book. It works
// on the data module's datasets and work state; database errors reach the
// caller where they happen.
//
// A new return is stored whole or not at all: header, lines, links and
// totals in one transaction, committed before "¡¡ PROCESO TERMINADO !!" is
// shown. The loading of one user excludes every other user's (the second
// is refused as a record in use), so no invoice is declared twice.
class CargaModelo349 {
public:
    explicit CargaModelo349(TDatosModelo349 &Datos);

    // "  Nueva Liquidación" whole: the next period proposed, then
    // ElegirPeriodo (given the proposed period's label; true when the
    // period dialog was accepted) with nothing written and no lock held,
    // then, in one short transaction, the header with the chosen period,
    // the loading and the commit, then the notice. False, with nothing
    // stored, when the dialog was left. A period that another user stored
    // while the dialog was open is refused saying so (a ds::ValorNoAdmitido);
    // another user's loading at that moment is a lock conflict, thrown. Any
    // error leaves nothing stored, the datasets showing the stored returns
    // again.
    bool NuevaLiquidacion(int Ejercicio, const std::function<bool(const QString &Etiqueta)> &ElegirPeriodo);

    // The period that follows the year's last stored return, into
    // PeriodoTipo and PeriodoNumero (the change-of-periodicity mark
    // cleared); it reads only. Returns its label "PeriodoNumero
    // PeriodoTipo". When the year's returns already reach its last quarter
    // or month, the user is told that there is no later period and it ends
    // in a silent abort.
    QString ProponerPeriodo(int Ejercicio);

    // The proposed period's header stored at once (with the company's
    // declarant data), the current record: ProponerPeriodo, then the header
    // appended and posted. A period that another user stored meanwhile
    // makes it take the next one; one that another user is storing now is
    // thrown as a lock conflict, with nothing left in insert. The end of the
    // year as ProponerPeriodo, nothing appended.
    QString NuevaDeclaracion(int Ejercicio);

    // The default ranges of a quarter ("T") or month ("M") into the work
    // state, then the change of periodicity. True when it switched to a
    // two-month period.
    bool CargarFechas(const QString &Tipo, int Numero);
    // The condition lines of the work state's period and ranges.
    void AbrirConsulta();
    // The period's intra-community bases of acquisitions and deliveries.
    struct Importes {
        double Adquisiciones = 0;
        double Entregas = 0;
    };
    Importes CargarImportes();
    // For a quarterly filer above the year's threshold: the period becomes
    // the first two months of the quarter and the work state's mark is "X"
    // (the header takes it with the period); otherwise the mark is cleared.
    // True when it switched.
    bool ControlCambioPeriodo();

    // When another return of the current one's year holds the period of the
    // work state: what the user is told of it.
    std::optional<QString> PeriodoDeclarado();

    // "&Aceptar": stores the period code and the ranges, loads the operator
    // and rectification lines, links their invoices and removes the lines
    // whose base is 0 or less. Then the header's counts, sums and ranges,
    // all committed together (with the header when it is part of
    // NuevaLiquidacion), then the notice. A period that another return of
    // the year holds is refused saying so (a ds::ValorNoAdmitido).
    void Aceptar();
    void CargarDeclarantes();
    void CargarRectificativas();
    void EnlazarLibroIVA();
    void EliminarFacturasNegativas();
    void GuardarTotales();

    // The count and the sum of the current return's operator lines, or of
    // its rectifications, and their store into the header (posted).
    struct Totales {
        int Numero = 0;
        double Importe = 0;
    };
    Totales ContarLineas(bool Rectificaciones);
    void GuardarTotales(bool Rectificaciones, const Totales &Valores);

    // Ejercicio of the company record (reopened when empty).
    int EjercicioEmpresa();

    class Transaccion;

private:
    void cargar();
    void avisarTerminado();
    QString nuevaCabecera(int Ejercicio);
    PeriodoNuevo349 proponer(int Ejercicio);
    void insertarCabecera(int Ejercicio, const QString &Codigo);
    void editarCabecera();
    void guardarRangos();
    void commit();
    int idModelo() const;
    int ejercicio() const;
    QString codigoPeriodo() const;

    TDatosModelo349 &m_datos;
};
