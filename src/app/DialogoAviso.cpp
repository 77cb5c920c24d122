/*
 * Builds the notice dialog in code: a sunken white panel with an information icon and a read-only
 * text box, above a centred default "&Aceptar" button that accepts. An event filter sends focus
 * from the text box straight on to the button. Aviso shows the dialog through ui::showDialog over
 * the active window and reports whether it was accepted.
 */
#include "app/DialogoAviso.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

TFormDialogoAviso::TFormDialogoAviso(QWidget *parent)
    : TqvDialogo(parent)
{
    // The size is fixed, so a long message scrolls inside the text box instead of growing the
    // window.
    setFixedSize(434, 206);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *panelFondo = new QFrame(this);
    panelFondo->setObjectName(QStringLiteral("PanelFondo"));
    panelFondo->setFrameShape(QFrame::Panel);
    panelFondo->setFrameShadow(QFrame::Sunken);
    panelFondo->setAutoFillBackground(true);
    // Both Window and Base are set white, so the panel and the text box, which paints with Base,
    // share one background.
    QPalette white = panelFondo->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    panelFondo->setPalette(white);

    Imagen = new QLabel(panelFondo);
    Imagen->setFixedSize(32, 33);
    Imagen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    MemoMensaje = new QTextEdit(panelFondo);
    MemoMensaje->setObjectName(QStringLiteral("MemoMensaje"));
    MemoMensaje->setReadOnly(true);
    MemoMensaje->setFrameShape(QFrame::NoFrame);
    // The dialog watches the box's own events so eventFilter sees its FocusIn.
    MemoMensaje->installEventFilter(this);

    auto *fondo = new QHBoxLayout(panelFondo);
    fondo->setContentsMargins(5, 5, 5, 5);
    fondo->addWidget(Imagen, 0, Qt::AlignTop);
    fondo->addWidget(MemoMensaje, 1);

    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonAceptar->setDefault(true);
    connect(m_botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto *panelBotones = new QHBoxLayout;
    panelBotones->addStretch();
    panelBotones->addWidget(m_botonAceptar);
    panelBotones->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panelFondo, 1);
    layout->addLayout(panelBotones);
    m_botonAceptar->setFocus();
}

bool TFormDialogoAviso::eventFilter(QObject *watched, QEvent *event)
{
    // The text is there to be read, not selected: the focus goes on to the
    // button.
    if (watched == MemoMensaje && event->type() == QEvent::FocusIn)
        m_botonAceptar->setFocus();
    // The event is passed on, not consumed, so the box still handles its focus-in normally.
    return QDialog::eventFilter(watched, event);
}

void TFormDialogoAviso::setMensaje(const QString &mensaje)
{
    MemoMensaje->setPlainText(mensaje);
}

QString TFormDialogoAviso::mensaje() const
{
    return MemoMensaje->toPlainText();
}

bool Aviso(const QString &Titulo, const QString &Mensaje)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("Aviso");
    request.caption = Titulo;
    request.text = Mensaje;
    // Returns exec's result. Closing with the title-bar button rejects the dialog, so Aviso then
    // gives false.
    request.run = [&]() {
        TFormDialogoAviso dialog(QApplication::activeWindow());
        dialog.setWindowTitle(Titulo);
        dialog.setMensaje(Mensaje);
        return dialog.exec();
    };
    return ui::showDialog(request) == QDialog::Accepted;
}

// Same notice with the caption "Aviso".
bool Aviso(const QString &Mensaje)
{
    return Aviso(QStringLiteral("Aviso"), Mensaje);
}
