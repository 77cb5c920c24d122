#pragma once

#include "components/qvDialogo.h"
#include <QStyle>

class QLabel;
class QPushButton;
class QTextEdit;

// An OK/Cancel question with a system picture, an optional explanation
// above it and buttons whose captions the caller chooses.
class TFormConfirmarProceso : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormConfirmarProceso(QWidget *parent = nullptr);

    QStyle::StandardPixmap Icono = QStyle::SP_MessageBoxQuestion;
    bool VerMemo = false;
    QString TextoMemo;

    void setMensaje(const QString &mensaje, Qt::Alignment alineacion = Qt::AlignCenter);
    QString Mensaje() const;
    // The picture, the explanation and the window's size, as opening the
    // window puts them.
    void Preparar();

    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTextEdit *Memo;
    QLabel *Imagen;
    QLabel *LabelMensaje;
    QPushButton *m_botonAceptar;
    QPushButton *m_botonCancelar;
};

// True when closed with "&Aceptar". When the question cannot be shown the
// answer is no, so nothing goes ahead unconfirmed.
bool ConfirmarProceso(const QString &Titulo, const QString &Mensaje);
// Captions of the two buttons (an empty one hides its button), the picture,
// an explanation above the question and, with VerIconosAscDesc, arrows
// for the two buttons instead of the accept and cancel pictures.
bool ConfirmarProceso(const QString &Titulo, const QString &Mensaje, const QString &CaptionBoton1,
                      const QString &CaptionBoton2, QStyle::StandardPixmap Icono, bool VerExplicacion,
                      const QString &Explicacion, Qt::Alignment Alineacion, bool VerIconosAscDesc);
