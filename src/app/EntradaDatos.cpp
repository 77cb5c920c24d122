/*
 * Builds a fixed-size dialog whose one-line edit masks what is typed, and the function
 * Entrada_Datos that runs it through ui::showDialog. Preparar sets the title, label and starting
 * text, and Texto reads the edit back. The focus goes to the edit at construction, in Preparar and
 * on every show. The dialog's exec result decides whether Entrada_Datos returns the typed text.
 */
#include "app/EntradaDatos.h"

#include "components/qvDBEdit.h"
#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormEntradaDatos::TFormEntradaDatos(QWidget *parent)
    : TqvDialogo(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(409, 139);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xEF, 0xEB, 0xDE));
    setPalette(colours);

    LabelCaption = new QLabel(this);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    m_edit = new TqvDBEdit(this);
    m_edit->setObjectName(QStringLiteral("qvDBEditTexto"));
    m_edit->setFixedSize(361, 24);
    // Typed characters are masked rather than shown.
    m_edit->setEchoMode(QLineEdit::Password);
    m_botonAceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Aceptar"), this);
    m_botonAceptar->setObjectName(QStringLiteral("BitBtnAceptar"));
    m_botonCancelar =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    // accept and reject set the exec result that Entrada_Datos compares with QDialog::Accepted.
    connect(m_botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    botones->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelCaption);
    layout->addWidget(m_edit, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addLayout(botones);
    // Tab runs from the edit to "&Aceptar" and then to "&Cancelar".
    setTabOrder(m_edit, m_botonAceptar);
    setTabOrder(m_botonAceptar, m_botonCancelar);
    m_edit->setFocus();
}

void TFormEntradaDatos::Preparar(const QString &FormCaption, const QString &LabelCaption, const QString &Texto)
{
    setWindowTitle(FormCaption);
    this->LabelCaption->setText(LabelCaption);
    m_edit->setText(Texto);
    m_edit->setFocus();
}

QString TFormEntradaDatos::Texto() const
{
    return m_edit->text();
}

void TFormEntradaDatos::keyPressEvent(QKeyEvent *event)
{
    // Esc is bound to "&Aceptar" here, not to "&Cancelar".
    if (event->key() == Qt::Key_Escape) {
        // click() runs what is connected to the button, here QDialog::accept, so Esc ends with the
        // Accepted result.
        m_botonAceptar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormEntradaDatos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is set after the base show, so the edit holds it each time the window appears.
    m_edit->setFocus();
}

QString Entrada_Datos(const QString &FormCaption, const QString &LabelCaption, const QString &Texto)
{
    // typed starts as Texto and is overwritten with the edit's contents after exec. The run lambda
    // captures it by reference.
    QString typed = Texto;
    ui::DialogRequest request;
    request.kind = QStringLiteral("Entrada_Datos");
    request.caption = FormCaption;
    request.text = LabelCaption;
    request.details = Texto;
    // The dialog is built only inside run, so ui::showDialog decides whether it is ever created
    // and shown.
    request.run = [&]() {
        TFormEntradaDatos dialog(QApplication::activeWindow());
        dialog.Preparar(FormCaption, LabelCaption, Texto);
        const int result = dialog.exec();
        typed = dialog.Texto();
        return result;
    };
    // Any result but Accepted gives an empty string, so a cancel and an empty entry return the
    // same value.
    return ui::showDialog(request) == QDialog::Accepted ? typed : QString();
}
