#pragma once

#include "components/qvDialogo.h"

class QLabel;
class QPushButton;
class QWidget;

// A notice, or an OK/Cancel question, with a large picture on white.
class TFormDialogoAvisoNew : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormDialogoAvisoNew(QWidget *parent = nullptr);

    // Puts the caption ("  " and MensajeCaption), the text (pushed down by
    // three tabbed lines) and the buttons in.
    void Preparar(const QString &MensajeCaption, const QString &MensajeTexto, bool BotonCancelarSN);

    QString Texto() const;
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BitBtnCancelar() const { return m_botonCancelar; }

private:
    QLabel *Imagen;
    QLabel *LabelTexto;
    QWidget *PanelCancelar;
    QPushButton *m_botonAceptar;
    QPushButton *m_botonCancelar;
};

// True when closed with "&Aceptar"; "&Cancelar" is there only when asked
// for, and then has the focus.
bool AvisoNew(const QString &MensajeCaption, const QString &MensajeTexto, bool BotonCancelar);
