/*
 * Shows a notice, or an OK/Cancel question, on a white window with an information picture. The
 * constructor lays out the fixed-size window once. Preparar then puts in the caption, the text and
 * whether Cancel is offered, and it has to run before exec for these to show. AvisoNew builds the
 * dialog inside a ui::DialogRequest's run callback, with the active window as parent, and returns
 * true only for QDialog::Accepted.
 */
#include "app/DialogoAvisoNew.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormDialogoAvisoNew::TFormDialogoAvisoNew(QWidget *parent)
    : TqvDialogo(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed, so the layout below cannot enlarge the window. Long text wraps inside
    // LabelTexto's fixed 364×158 box instead.
    setFixedSize(447, 233);
    setWindowTitle(QStringLiteral("  Aviso"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Imagen = new QLabel(this);
    Imagen->setFixedSize(42, 42);
    Imagen->setAlignment(Qt::AlignCenter);
    Imagen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(42, 42));
    LabelTexto = new QLabel(this);
    LabelTexto->setObjectName(QStringLiteral("LabelTexto"));
    LabelTexto->setFixedSize(364, 158);
    LabelTexto->setWordWrap(true);
    LabelTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    connect(m_botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *fondo = new QHBoxLayout;
    fondo->setContentsMargins(15, 15, 15, 0);
    fondo->addWidget(Imagen, 0, Qt::AlignTop);
    fondo->addWidget(LabelTexto, 1);
    // Cancel sits in its own fixed-width panel so that Preparar can hide the button and its
    // 109-pixel slot together. Aceptar then moves to the right edge, after the stretch.
    PanelCancelar = new QWidget(this);
    PanelCancelar->setFixedWidth(109);
    auto *cancelar = new QHBoxLayout(PanelCancelar);
    cancelar->setContentsMargins(0, 0, 0, 0);
    cancelar->addWidget(m_botonCancelar);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_botonAceptar);
    botones->addWidget(PanelCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fondo, 1);
    layout->addLayout(botones);
}

void TFormDialogoAvisoNew::Preparar(const QString &MensajeCaption, const QString &MensajeTexto, bool BotonCancelarSN)
{
    setWindowTitle(QStringLiteral("  ") + MensajeCaption);
    LabelTexto->setText(QStringLiteral("\t\n\t\n\t\n") + MensajeTexto);
    // Hiding the panel hides Cancel. The button that gets the focus and becomes the default
    // follows the same choice, so when Cancel is shown, Return answers no.
    PanelCancelar->setVisible(BotonCancelarSN);
    (BotonCancelarSN ? m_botonCancelar : m_botonAceptar)->setFocus();
    (BotonCancelarSN ? m_botonCancelar : m_botonAceptar)->setDefault(true);
}

QString TFormDialogoAvisoNew::Texto() const
{
    // Returns the label as Preparar set it, prefix included. After Preparar("X", "Hola", false)
    // this is "\t\n\t\n\t\nHola".
    return LabelTexto->text();
}

bool AvisoNew(const QString &MensajeCaption, const QString &MensajeTexto, bool BotonCancelar)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("AvisoNew");
    request.caption = QStringLiteral("  ") + MensajeCaption;
    request.text = MensajeTexto;
    // The dialog lives only inside the callback, with whichever window is active when the callback
    // runs as its parent.
    request.run = [&]() {
        TFormDialogoAvisoNew dialog(QApplication::activeWindow());
        dialog.Preparar(MensajeCaption, MensajeTexto, BotonCancelar);
        return dialog.exec();
    };
    return ui::showDialog(request) == QDialog::Accepted;
}
