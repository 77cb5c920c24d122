/*
 * Shows the current return's operator and rectification counts and amounts in a read-only text.
 * When the dialog is shown with "&Aceptar" enabled, it opens tModelo349 in edit with ESTADO_349
 * set to "C". Only "&Aceptar" posts that edit, and reject cancels it. "  DESCONFIRMAR" works
 * differently: a direct UPDATE to "B" in the dataset's own transaction, committed retaining, then
 * a reread of the row, then the same value posted through the dataset. GuardarEstado is static and
 * needs only the data module.
 */
#include "modelo349/ConfirmarModelo349.h"

#include "app/DialogoAvisoError.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Varios.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/EventGuard.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormConfirmarModelo349::TFormConfirmarModelo349(TDatosModelo349 &Datos, QWidget *parent)
    : TqvDialogo(parent), m_datos(Datos)
{
    setWindowTitle(QStringLiteral(" Confirmar Modelo"));
    auto *layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setMinimumSize(560, 220);
    layout->addWidget(Memo);
    auto *botones = new QHBoxLayout;
    BitBtnDesconfirmar = new QPushButton(QStringLiteral("  DESCONFIRMAR"), this);
    BitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Nothing in this file enables it. showEvent opens the confirming edit only while "&Aceptar"
    // is enabled.
    BitBtnDesconfirmar->setEnabled(false);
    botones->addWidget(BitBtnDesconfirmar);
    botones->addStretch(1);
    botones->addWidget(BitBtnAceptar);
    botones->addWidget(BitBtnCancelar);
    layout->addLayout(botones);

    connect(BitBtnAceptar, &QPushButton::clicked, this, [this] {
        ui::guardEvent([this] {
            // Stores the edit FormShow opened, with its "C" mark. In any other state nothing is
            // posted. A post that throws leaves the lambda before accept, so the dialog does not
            // close through it.
            if (m_datos.tModelo349.state() == ds::DataSetState::Edit)
                m_datos.tModelo349.post();
            accept();
        });
    });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnDesconfirmar, &QPushButton::clicked, this, [this] { ui::guardEvent([this] { Desconfirmar(); }); });
}

void TFormConfirmarModelo349::reject()
{
    ui::guardEvent([this] {
        // Cancelling drops the "C" mark that FormShow put in the edit buffer. QDialog::reject is
        // called after the guard, outside it.
        if (m_datos.tModelo349.state() == ds::DataSetState::Edit)
            m_datos.tModelo349.cancel();
    });
    QDialog::reject();
}

void TFormConfirmarModelo349::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On a confirmed return, with "&Aceptar" disabled, no edit is opened and the memo and title
    // are left as the constructor set them.
    if (BitBtnAceptar->isEnabled())
        ui::guardEvent([this] { FormShow(); });
}

void TFormConfirmarModelo349::FormShow()
{
    setWindowTitle(QStringLiteral(" Confirmar Modelo %1").arg(Modelo));
    ds::DataSet &t = m_datos.tModelo349;
    // Opens the edit that "&Aceptar" posts or reject cancels. The "C" set at the end lives only in
    // this buffer until then.
    t.edit();
    const QString mascara = Formato(Decimales);
    const auto valor = [&t, &mascara](const char *campo) {
        return FormatearNumero(mascara, t.fieldByName(QString::fromLatin1(campo)).asFloat());
    };
    // A zero rectification amount is shown as a plain "0", with no mask and no euro sign. The
    // other three values always go through the mask of Decimales.
    const double rectificaciones = t.fieldByName(QStringLiteral("IMPORTE_RECTIFICACIONES_349")).asFloat();
    QStringList lineas;
    lineas << QString()
           << QStringLiteral("   Número total de operadores intracomunitarios................  =  ") +
                  valor("NUM_TOTAL_OPER_INTRA_349")
           << QString()
           << QStringLiteral("   Importe de las operaciones intracomunitarias..................  =  ") +
                  valor("IMPORTE_OPER_INTRA_349") + QStringLiteral(" €")
           << QString()
           << QStringLiteral("   Nº. Total de operadores Intracom. con Rectificaciones.....  =  ") +
                  valor("NUM_TOTAL_OPER_INTRA_RECT_349")
           << QString()
           << QStringLiteral("   Importe de las Rectificaciones..........................................  =  ") +
                  (rectificaciones != 0 ? valor("IMPORTE_RECTIFICACIONES_349") + QStringLiteral(" €")
                                        : QStringLiteral("0"))
           << QString();
    Memo->setPlainText(lineas.join(QLatin1Char('\n')));
    t.fieldByName(QStringLiteral("ESTADO_349")).setAsString(QStringLiteral("C"));
}

void TFormConfirmarModelo349::GuardarEstado(TDatosModelo349 &Datos, const QString &Estado)
{
    TqvIBDataSet &t = Datos.tModelo349;
    fb::Statement s(t.database(), t.transaction());
    // The update goes straight to the table by the current row's IDMODELO_349, on the dataset's
    // database and transaction, not through its edit buffer.
    s.setSql(QStringLiteral("UPDATE MODELO_349 SET ESTADO_349 = :ESTADO WHERE (IDMODELO_349 = :IDMODELO349)"));
    s.setParam(QStringLiteral("ESTADO"), Estado);
    s.setParam(QStringLiteral("IDMODELO349"), t.fieldByName(QStringLiteral("IDMODELO_349")).value());
    s.execute();
    // commitRetaining keeps the transaction open for the datasets that share it. The reload then
    // brings the stored ESTADO_349 back into the current record.
    if (t.transaction()->active())
        t.transaction()->commitRetaining();
    t.reloadCurrentRecord();
}

void TFormConfirmarModelo349::Desconfirmar()
{
    if (!AvisoError(QStringLiteral("\nAviso"), QStringLiteral("\n¿ Estas seguro de Desconfirmar el Modelo 349 ?"), true))
        return;
    // The update first: a confirmed return refuses edits until it is stored
    // as a draft again.
    GuardarEstado(m_datos, QStringLiteral("B"));
    // The same "B" then goes through the dataset's edit and post, after the row is already stored
    // as a draft, so the buffer and the stored row agree.
    ds::DataSet &t = m_datos.tModelo349;
    t.edit();
    t.fieldByName(QStringLiteral("ESTADO_349")).setAsString(QStringLiteral("B"));
    t.post();
}
