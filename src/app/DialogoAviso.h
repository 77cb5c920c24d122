#pragma once

#include <QDialog>

class QTextEdit;
class QLabel;

// The program's notice: a picture, the text, and "&Aceptar".
class TFormDialogoAviso : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoAviso(QWidget *parent = nullptr);
    void setMensaje(const QString &mensaje);
    QString mensaje() const;

private:
    QLabel *Imagen;
    QTextEdit *MemoMensaje;
};

// Shows the notice modally; true when closed with "&Aceptar".
bool Aviso(const QString &Titulo, const QString &Mensaje);
bool Aviso(const QString &Mensaje);
