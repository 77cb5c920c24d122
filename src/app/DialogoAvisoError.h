#pragma once

#include "components/qvDialogo.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The error notice: a short text, the details that a button shows and
// hides, "&Aceptar" and "&Cancelar".
class TFormDialogoAvisoError : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormDialogoAvisoError(QWidget *parent = nullptr);

    // What showing the dialog puts in; BotonCancelar only chooses the
    // focused button, "&Cancelar" is always there.
    QString fMensajeCorto;
    QString fMensajeLargo;
    bool BotonCancelar = false;

    bool Detalles() const { return m_detalles; }
    void setDetalles(bool shown);
    // Fills the texts and shows the details, as opening the window does.
    void Preparar();

    QPushButton *BotonDetalles() const { return m_botonDetalles; }
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BitBtnCancelar() const { return m_botonCancelar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Imagen;
    QLabel *LabelMensajeCorto;
    QTextEdit *MemoMensajeLargo;
    QPushButton *m_botonDetalles;
    QPushButton *m_botonAceptar;
    QPushButton *m_botonCancelar;
    bool m_detalles = true;
};

// Error notice with a short text and the details; true when closed with
// "&Aceptar". Without a caption the caption is "Aviso". A beep follows.
bool AvisoError(const QString &MensajeCorto, const QString &MensajeLargo, bool BotonCancelar);
bool AvisoError(const QString &Titulo, const QString &MensajeCorto, const QString &MensajeLargo,
                bool BotonCancelar);
