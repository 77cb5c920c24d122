#pragma once

#include "components/qvDialogo.h"

class QLabel;
class QPushButton;
class TqvDBEdit;

// A one-line input whose characters show as "*": the edit has the focus
// when the window opens, Enter moves on from it, and Esc accepts.
class TFormEntradaDatos : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormEntradaDatos(QWidget *parent = nullptr);

    void Preparar(const QString &FormCaption, const QString &LabelCaption, const QString &Texto);
    QString Texto() const;

    TqvDBEdit *qvDBEditTexto() const { return m_edit; }
    QPushButton *BitBtnAceptar() const { return m_botonAceptar; }
    QPushButton *BitBtnCancelar() const { return m_botonCancelar; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *LabelCaption;
    TqvDBEdit *m_edit;
    QPushButton *m_botonAceptar;
    QPushButton *m_botonCancelar;
};

// The text typed when closed with the OK result, else empty.
QString Entrada_Datos(const QString &FormCaption, const QString &LabelCaption, const QString &Texto);
