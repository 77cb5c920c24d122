/*
 * Builds the error notice: a warning icon beside the short message, a read-only box coloured like
 * tooltips holding the long message, and a row with a details toggle, "&Aceptar" and "&Cancelar".
 * Callers set fMensajeCorto and fMensajeLargo before exec. Preparar copies them into the widgets
 * only when the dialog is shown, and it opens the details. setDetalles shows or hides the long box
 * and switches the fixed window height. AvisoError runs the dialog through ui::showDialog, beeps
 * once it returns, and reports whether it was accepted.
 */
#include "app/DialogoAvisoError.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int kAncho = 436;
// Window heights with and without the details, caption bar included; the
// client area is what remains below a 19-pixel caption.
constexpr int kAlturaTitulo = 19;
// The fixed client heights are these minus kAlturaTitulo: 300 - 19 = 281 with the details and 140
// - 19 = 121 without.
constexpr int kAlturaConDetalles = 300;
constexpr int kAlturaSinDetalles = 140;

} // namespace

TFormDialogoAvisoError::TFormDialogoAvisoError(QWidget *parent)
    : TqvDialogo(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Starts at the with-details height, the same state Preparar sets on show.
    setFixedSize(kAncho, kAlturaConDetalles - kAlturaTitulo);

    Imagen = new QLabel(this);
    Imagen->setFixedSize(32, 32);
    Imagen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    LabelMensajeCorto = new QLabel(this);
    LabelMensajeCorto->setObjectName(QStringLiteral("LabelMensajeCorto"));
    LabelMensajeCorto->setWordWrap(true);
    LabelMensajeCorto->setFixedSize(343, 33);
    MemoMensajeLargo = new QTextEdit(this);
    MemoMensajeLargo->setObjectName(QStringLiteral("MemoMensajeLargo"));
    MemoMensajeLargo->setReadOnly(true);
    MemoMensajeLargo->setFixedSize(395, 145);
    QPalette tooltip = MemoMensajeLargo->palette();
    // Takes the tooltip background and text colours from QToolTip's palette, not from the dialog's
    // style.
    tooltip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tooltip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    MemoMensajeLargo->setPalette(tooltip);

    m_botonDetalles = new QPushButton(this);
    m_botonDetalles->setObjectName(QStringLiteral("BotonDetalles"));
    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    // Toggles from the stored m_detalles, so each click reverses the last state set by
    // setDetalles.
    connect(m_botonDetalles, &QPushButton::clicked, this, [this]() { setDetalles(!m_detalles); });
    connect(m_botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *controles = new QGridLayout;
    controles->addWidget(Imagen, 0, 0, Qt::AlignTop);
    controles->addWidget(LabelMensajeCorto, 0, 1);
    controles->addWidget(MemoMensajeLargo, 1, 0, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
    controles->setRowStretch(2, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(m_botonDetalles);
    botones->addStretch();
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controles, 1);
    layout->addLayout(botones);
}

void TFormDialogoAvisoError::setDetalles(bool shown)
{
    m_detalles = shown;
    MemoMensajeLargo->setVisible(shown);
    // Example: shown gives 436x281 and the label "<< D&etalles"; hidden gives 436x121 and ">>
    // D&etalles". Focus then goes to Cancelar when BotonCancelar is set, otherwise to Aceptar.
    setFixedSize(kAncho, (shown ? kAlturaConDetalles : kAlturaSinDetalles) - kAlturaTitulo);
    m_botonDetalles->setText(shown ? QStringLiteral("<< D&etalles") : QStringLiteral(">> D&etalles"));
    (BotonCancelar ? m_botonCancelar : m_botonAceptar)->setFocus();
}

void TFormDialogoAvisoError::Preparar()
{
    LabelMensajeCorto->setText(fMensajeCorto);
    MemoMensajeLargo->setPlainText(fMensajeLargo);
    setDetalles(true);
}

// Preparar runs on every show, so field values set before exec take effect and the details always
// open expanded.
void TFormDialogoAvisoError::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Preparar();
}

bool AvisoError(const QString &Titulo, const QString &MensajeCorto, const QString &MensajeLargo,
                bool BotonCancelar)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("AvisoError");
    request.caption = Titulo;
    request.text = MensajeCorto;
    request.details = MensajeLargo;
    request.run = [&]() {
        TFormDialogoAvisoError dialog(QApplication::activeWindow());
        dialog.setWindowTitle(Titulo);
        dialog.fMensajeCorto = MensajeCorto;
        dialog.fMensajeLargo = MensajeLargo;
        dialog.BotonCancelar = BotonCancelar;
        return dialog.exec();
    };
    // The beep comes after the dialog closes, whichever button ended it.
    const bool accepted = ui::showDialog(request) == QDialog::Accepted;
    QApplication::beep();
    return accepted;
}

// Same error notice with the caption "Aviso".
bool AvisoError(const QString &MensajeCorto, const QString &MensajeLargo, bool BotonCancelar)
{
    return AvisoError(QStringLiteral("Aviso"), MensajeCorto, MensajeLargo, BotonCancelar);
}
