#pragma once

#include "components/qvDialogo.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The program's notice: a picture, the text (its line breaks make lines)
// and "&Aceptar".
class TFormDialogoAviso : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormDialogoAviso(QWidget *parent = nullptr);
    void setMensaje(const QString &mensaje);
    QString mensaje() const;
    QPushButton *BotonAceptar() const { return m_botonAceptar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Imagen;
    QTextEdit *MemoMensaje;
    QPushButton *m_botonAceptar;
};

// Shows the notice modally; true when closed with "&Aceptar". Without a
// caption the caption is "Aviso".
bool Aviso(const QString &Titulo, const QString &Mensaje);
bool Aviso(const QString &Mensaje);
