#pragma once

#include "components/qvDialogo.h"
#include <QString>
#include <QStringList>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class PieRejilla;
class TDatosModelo349;
class TqvDBGrid;

// " Facturas del Libro del Iva": the intra-community invoices of the VAT
// book that the current Modelo 349 return holds (ExcluidasSN false) or that
// fall in its dates and no return holds (ExcluidasSN true), issued
// ("REPERCUTIDO") or received ("SOPORTADO"), with their sums in the footer.
// The list sorts by any column; its context menu takes one invoice out of
// the return, which clears only the invoice's link.
class TFormFacturasLibroIva : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormFacturasLibroIva(TDatosModelo349 &Datos, QWidget *parent = nullptr);

    bool ExcluidasSN = false;
    int Modelo = 349;

    // Issued invoices, blue look; received invoices, green look.
    void qvBotonRepercutidoClick();
    void qvBotonSoportadoClick();
    // Rebuilds the conditions, loads the list in the default order and sums
    // it into the footer.
    void CargarValores();
    // The two items of the title menu: by the column last clicked.
    void OrdenarFacturas(bool Ascendente);
    // The corner button: by the columns the user chooses.
    void qvDBGridFacturasIButtonClick();
    // "No incluir en este Modelo 349" on the current invoice.
    void NoIncluirFactura();

    // The field whose column title was last clicked.
    QString NombreCampo;
    double BaseImponible = 0;
    double ImporteIva = 0;
    double ImporteRecargo = 0;
    double TotalFactura = 0;

    QLabel *LabelTitulo;
    QPushButton *qvBotonRepercutido;
    QPushButton *qvBotonSoportado;
    TqvDBGrid *qvDBGridConsulta;
    QToolButton *qvDBGridFacturasIButton;
    // The sums, under their columns.
    PieRejilla *PieFacturas;
    QMenu *MenuFacturas;
    QMenu *MenuOrdenar;
    QPushButton *BitBtnAceptar;

    // The sort columns chosen with the corner button and the sort in use;
    // the return window clears them when it closes.
    static QStringList OrdenColumnasDefecto;
    static QString StringColumnasDefecto;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cargar(const QString &Orden);
    void OrdenarqvDBGridConsulta(bool Orden);
    void aspecto(const QColor &Titulo, const QColor &Letra, const QColor &Alterna);
    void qvDBGridConsultaUpdateFooter();

    TDatosModelo349 &m_datos;
    bool m_mostrada = false;
};

// Shows the invoices window of the current return, modally, through the
// dialog seam.
void VerFacturasLibroIva(TDatosModelo349 &Datos, bool Excluidas, QWidget *parent);
