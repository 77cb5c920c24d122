#pragma once

#include "components/qvDialogo.h"

class QPlainTextEdit;
class QPushButton;
class TDatosModelo349;

// " Confirmar Modelo": the return's totals before it is confirmed; on a
// confirmed return only "  DESCONFIRMAR" is enabled, which takes the return
// back to draft at once and leaves the dialog open. Only "&Aceptar"
// confirms: "&Cancelar", Escape and the title bar's close cancel the edit.
class TFormConfirmarModelo349 : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormConfirmarModelo349(TDatosModelo349 &Datos, QWidget *parent = nullptr);

    int Modelo = 349;
    QPlainTextEdit *Memo;
    QPushButton *BitBtnAceptar;
    QPushButton *BitBtnCancelar;
    QPushButton *BitBtnDesconfirmar;

    // Stores ESTADO_349 through an update of the current return, commits and
    // reads the row again.
    static void GuardarEstado(TDatosModelo349 &Datos, const QString &Estado);

    // Every way out but "&Aceptar": the confirming edit is cancelled.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Desconfirmar();

    TDatosModelo349 &m_datos;
};
