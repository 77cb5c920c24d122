/*
 * Asks the user to confirm a process and reports whether they accepted. The constructor builds a
 * panel-coloured window with a read-only explanation box above the picture and the question. The
 * public fields Icono, VerMemo and TextoMemo are read only when the window is shown, through
 * Preparar, which also sets the final size. Both ConfirmarProceso overloads go through confirmar.
 * It fills the dialog in a ui::DialogRequest callback and turns anything but QDialog::Accepted, or
 * an exception, into false.
 */
#include "app/DialogoConfirmarProceso.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The panels' colour ($DEEBEF).
const QColor kColorPaneles(0xEF, 0xEB, 0xDE);
// Subtracted from both of the heights that Preparar chooses.
constexpr int kAlturaTitulo = 19;

} // namespace

TFormConfirmarProceso::TFormConfirmarProceso(QWidget *parent)
    : TqvDialogo(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A placeholder size; Preparar replaces it each time the window is shown.
    setFixedSize(446, 173);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kColorPaneles);
    setPalette(colours);

    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Imagen = new QLabel(this);
    Imagen->setFixedSize(57, 57);
    Imagen->setAlignment(Qt::AlignCenter);
    LabelMensaje = new QLabel(this);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setWordWrap(true);
    LabelMensaje->setFixedSize(353, 63);
    LabelMensaje->setAlignment(Qt::AlignCenter);

    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Aceptar is the default button, so Return confirms.
    m_botonAceptar->setDefault(true);
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    m_botonCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(m_botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *pregunta = new QHBoxLayout;
    pregunta->addWidget(Imagen, 0, Qt::AlignTop);
    pregunta->addWidget(LabelMensaje, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    botones->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addLayout(pregunta, 1);
    layout->addLayout(botones);
}

void TFormConfirmarProceso::setMensaje(const QString &mensaje, Qt::Alignment alineacion)
{
    LabelMensaje->setText(mensaje);
    // The caller picks the horizontal alignment, and the text is always centred vertically. The
    // default, Qt::AlignCenter, already includes both.
    LabelMensaje->setAlignment(alineacion | Qt::AlignVCenter);
}

QString TFormConfirmarProceso::Mensaje() const
{
    return LabelMensaje->text();
}

void TFormConfirmarProceso::Preparar()
{
    Imagen->setPixmap(style()->standardIcon(Icono).pixmap(32, 32));
    // With the explanation, the memo gets 75 pixels and the window is 455×227 (246 − 19). Without
    // it, the memo shrinks to zero height and the window is 443×181 (200 − 19).
    if (VerMemo) {
        Memo->setPlainText(TextoMemo);
        Memo->setFixedHeight(75);
        Memo->show();
        setFixedSize(455, 246 - kAlturaTitulo);
    } else {
        Memo->setFixedHeight(0);
        Memo->hide();
        setFixedSize(443, 200 - kAlturaTitulo);
    }
}

void TFormConfirmarProceso::showEvent(QShowEvent *event)
{
    // Preparar runs on every show, so fields set after construction but before exec still take
    // effect.
    Preparar();
    QDialog::showEvent(event);
}

namespace {

bool confirmar(const QString &Titulo, const QString &Mensaje, const std::function<void(TFormConfirmarProceso &)> &fill)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("ConfirmarProceso");
    request.caption = Titulo;
    request.text = Mensaje;
    request.run = [&]() {
        TFormConfirmarProceso dialog(QApplication::activeWindow());
        dialog.setWindowTitle(Titulo);
        // fill runs before exec, so whatever it sets on VerMemo, TextoMemo and Icono reaches the
        // Preparar call in showEvent.
        fill(dialog);
        return dialog.exec();
    };
    try {
        return ui::showDialog(request) == QDialog::Accepted;
    } catch (...) {
        // A question that could not be asked was not answered yes.
        return false;
    }
}

} // namespace

bool ConfirmarProceso(const QString &Titulo, const QString &Mensaje)
{
    // The simple form keeps the constructor's button captions and the question picture, centres
    // the message and shows no explanation.
    return confirmar(Titulo, Mensaje, [&](TFormConfirmarProceso &dialog) { dialog.setMensaje(Mensaje); });
}

bool ConfirmarProceso(const QString &Titulo, const QString &Mensaje, const QString &CaptionBoton1,
                      const QString &CaptionBoton2, QStyle::StandardPixmap Icono, bool VerExplicacion,
                      const QString &Explicacion, Qt::Alignment Alineacion, bool VerIconosAscDesc)
{
    return confirmar(Titulo, Mensaje, [&](TFormConfirmarProceso &dialog) {
        // The message is pushed down one line, and setMensaje combines the caller's alignment with
        // vertical centring.
        dialog.setMensaje(QStringLiteral("\r\n") + Mensaje, Alineacion);
        dialog.BotonAceptar()->setText(CaptionBoton1);
        // An empty caption hides its button. With both buttons hidden, the window can only be
        // closed, which rejects and yields false.
        dialog.BotonAceptar()->setVisible(!CaptionBoton1.isEmpty());
        dialog.BotonCancelar()->setText(CaptionBoton2);
        dialog.BotonCancelar()->setVisible(!CaptionBoton2.isEmpty());
        dialog.VerMemo = VerExplicacion;
        dialog.TextoMemo = Explicacion;
        dialog.Icono = Icono;
        // The arrows replace the OK and Cancel pictures that the constructor gave the buttons.
        if (VerIconosAscDesc) {
            dialog.BotonAceptar()->setIcon(dialog.style()->standardIcon(QStyle::SP_ArrowUp));
            dialog.BotonCancelar()->setIcon(dialog.style()->standardIcon(QStyle::SP_ArrowDown));
        }
    });
}
