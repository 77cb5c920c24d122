#pragma once

#include "modelo349/CargaModelo349.h"

#include "components/qvDialogo.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDatosModelo349;

// "  Elegir Fechas": the quarter or month of the return being created and
// its two ranges, with the period's intra-community bases. Every change of
// kind, quarter or month puts the default ranges back and decides the
// change of periodicity; a date changed by hand only recomputes the bases.
// It edits the data module's work state; the loading runs once it closes
// with "&Aceptar".
class TFormElegirFecha : public TqvDialogo {
    Q_OBJECT
public:
    // Tipo and Numero: the period proposed for the new return ("T" or "M"),
    // checked and shown in the quarter or month control; the work state
    // holds its default ranges already, with the change of periodicity
    // when it applies ("05" and " M" beside a proposed second quarter).
    TFormElegirFecha(TDatosModelo349 &Datos, const QString &Tipo, int Numero, QWidget *parent = nullptr);

    QRadioButton *RadioButtonTrimestre;
    QRadioButton *RadioButtonMes;
    QSpinBox *RxSpinEditTrimestre;
    QComboBox *qvDBComboBoxMeses;
    QDateEdit *DesdeSopor, *HastaSopor, *DesdeReper, *HastaReper;
    QLineEdit *ImporteSopor, *ImporteReper;
    QLineEdit *EditNumero, *EditTipo;
    QPushButton *BitBtnAceptar;

    // The work state's period and ranges from the controls.
    void LeerControles();

private:
    void Pintar();
    void CargarFechas();
    void MostrarEstado();
    void MostrarImportes();
    void FechaCambiada(QDateEdit *Picker);

    TDatosModelo349 &m_datos;
    CargaModelo349 m_carga;
    bool m_mostrando = false;
};

// Runs the period dialog for the new return (the one being chosen, not
// stored yet, or the current header): the default ranges of the work
// state's period first. True when it closes with OK, the chosen period and
// ranges then in the work state for the loading
// (CargaModelo349::NuevaLiquidacion stores and loads it).
bool ElegirFechaModelo349(TDatosModelo349 &Datos);
