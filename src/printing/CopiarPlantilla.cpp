/*
 * Offers, through a lookup, the templates of one type (forms or listings) other than the current
 * one, and gives back the key of the one to copy from. The caller sets TipoFormulario and
 * Formulario before the dialog is shown. Showing it binds those into the lookup's query,
 * confirming a row in the lookup writes that row's key into Formulario, and Aceptar asks for
 * confirmation before closing. ElegirPlantillaOrigen wraps all of this and returns the key, or 0
 * when the dialog is not accepted.
 */
#include "printing/CopiarPlantilla.h"

#include "app/DialogoConfirmarProceso.h"
#include "app/ModuloDatos.h"
#include "components/qvDBEditLookupSrc.h"
#include "components/qvRxMemoryData.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormCopiarPlantilla::TFormCopiarPlantilla(bool EsFormulario, fb::Database *BaseDatos, fb::Transaction *Transaccion,
                                           QWidget *parent)
    : TqvDialogo(parent), m_esFormulario(EsFormulario), m_plantillas(new TqvDBEditLookup(this))
{
    // The object name tells the two kinds apart, and ElegirPlantillaOrigen passes it as the dialog
    // request's kind.
    setObjectName(EsFormulario ? QStringLiteral("TFormCopiarPlantilla") : QStringLiteral("TFormCopiarPlantillaListado"));
    setWindowTitle(QStringLiteral("Copiar Plantilla"));
    m_plantillas->setObjectName(QStringLiteral("qvDBEditLookupPlantilla"));
    // The query returns the name and the key. The :Tipo and :Id parameters are bound only in
    // Abrir, when the dialog is shown.
    if (EsFormulario)
        m_plantillas->setSQL(QStringList{QStringLiteral("SELECT Nombre,"), QStringLiteral("IdFormularios"),
                                         QStringLiteral("FROM Formularios"),
                                         QStringLiteral("WHERE (TipoFormulario = :Tipo) AND (IdFormularios <> :Id)"),
                                         QStringLiteral("AND ") + SinFilaReservada(QStringLiteral("IdFormularios"))});
    else
        m_plantillas->setSQL(QStringList{QStringLiteral("SELECT NOMBRE,"), QStringLiteral("IDLISTADOS"),
                                         QStringLiteral("FROM LISTADOS"),
                                         QStringLiteral("WHERE (TipoListado = :Tipo) AND (IDLISTADOS <> :Id)"),
                                         QStringLiteral("AND ") + SinFilaReservada(QStringLiteral("IDLISTADOS"))});
    // The suite's row is no template to copy from (it may have no
    // document). The lookup offers the names in a column 35 characters
    // wide; a row chosen in its search window, or a name typed and left,
    // gives the key.
    m_plantillas->setDataBase(BaseDatos);
    m_plantillas->setTransaccion(Transaccion);
    m_plantillas->setFormatoCampos({EsFormulario ? QStringLiteral("NOMBRE@35@Formulario")
                                                 : QStringLiteral("NOMBRE@35@Listado")});
    // The width fits 35 average characters of the lookup's font, plus its button, plus 8 more.
    m_plantillas->setFixedWidth(m_plantillas->fontMetrics().averageCharWidth() * 35 + m_plantillas->WidthButton()
                                + 8);
    // Reads the key column from the lookup's result. With no result row, or a NULL key, Formulario
    // keeps the current template's key, so accepting without a choice returns the caller's own
    // Clave.
    m_plantillas->OnConfirmarCambios = [this](TqvDBEditLookup &lookup) {
        const ds::Field *clave = lookup.DataSetResultado()->findField(
            m_esFormulario ? QStringLiteral("IDFORMULARIOS") : QStringLiteral("IDLISTADOS"));
        if (clave && !clave->isNull())
            Formulario = clave->asInteger();
    };

    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    connect(aceptar, &QPushButton::clicked, this, ui::guarded([this](bool) { Aceptar(); }));
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nueva Plantilla"), this));
    layout->addWidget(m_plantillas);
    layout->addLayout(botones);
}

void TFormCopiarPlantilla::Abrir()
{
    // Binds the public fields, so they must be set before the dialog is shown. Clearing the edit
    // stops a name from an earlier showing carrying over.
    m_plantillas->ParamByName(QStringLiteral("Tipo"))->setValue(TipoFormulario);
    m_plantillas->ParamByName(QStringLiteral("Id"))->setValue(Formulario);
    m_plantillas->clear();
}

void TFormCopiarPlantilla::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base show, so the lookup is already visible when it is reset.
    ui::guardEvent([this] { Abrir(); });
}

void TFormCopiarPlantilla::Aceptar()
{
    // A refusal rejects the dialog rather than leaving it open, so ElegirPlantillaOrigen returns
    // 0.
    if (ConfirmarProceso(QStringLiteral("Aviso"), QStringLiteral("¿ Confirma los cambios ?")))
        accept();
    else
        reject();
}

// The dialog lives on the stack. Its exec runs through ui::showDialog under the dialog's object
// name and title, and Formulario is read only after an accept.
int ElegirPlantillaOrigen(bool EsFormulario, int Tipo, int Clave, fb::Database *BaseDatos, fb::Transaction *Transaccion)
{
    TFormCopiarPlantilla dialogo(EsFormulario, BaseDatos, Transaccion);
    dialogo.TipoFormulario = Tipo;
    dialogo.Formulario = Clave;
    ui::DialogRequest request;
    request.kind = dialogo.objectName();
    request.caption = dialogo.windowTitle();
    request.run = [&] { return dialogo.exec(); };
    if (ui::showDialog(request) != QDialog::Accepted)
        return 0;
    return dialogo.Formulario;
}
