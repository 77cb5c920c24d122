#include "printing/CopiarPlantilla.h"

#include "app/DialogoConfirmarProceso.h"
#include "platform/dataset/Field.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormCopiarPlantilla::TFormCopiarPlantilla(bool EsFormulario, fb::Database *BaseDatos, fb::Transaction *Transaccion,
                                           QWidget *parent)
    : QDialog(parent), m_esFormulario(EsFormulario), m_plantillas(new QComboBox(this))
{
    setObjectName(EsFormulario ? QStringLiteral("TFormCopiarPlantilla") : QStringLiteral("TFormCopiarPlantillaListado"));
    setWindowTitle(QStringLiteral("Copiar Plantilla"));
    m_consulta.setDatabase(BaseDatos);
    m_consulta.setTransaction(Transaccion);
    if (EsFormulario)
        m_consulta.setSql(QStringList{QStringLiteral("SELECT Nombre,"), QStringLiteral("IdFormularios"),
                                      QStringLiteral("FROM Formularios"),
                                      QStringLiteral("WHERE (TipoFormulario = :Tipo) AND (IdFormularios <> :Id)")});
    else
        m_consulta.setSql(QStringList{QStringLiteral("SELECT NOMBRE,"), QStringLiteral("IDLISTADOS"),
                                      QStringLiteral("FROM LISTADOS"),
                                      QStringLiteral("WHERE (TipoListado = :Tipo) AND (IDLISTADOS <> :Id)")});
    m_plantillas->setObjectName(QStringLiteral("Plantillas"));
    m_plantillas->setMinimumContentsLength(35);
    connect(m_plantillas, &QComboBox::activated, this, [this](int indice) {
        if (indice >= 0)
            Formulario = m_plantillas->itemData(indice).toInt();
    });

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
    m_consulta.close();
    m_consulta.params().paramByName(QStringLiteral("Tipo")).setValue(TipoFormulario);
    m_consulta.params().paramByName(QStringLiteral("Id")).setValue(Formulario);
    m_consulta.open();
    m_plantillas->clear();
    for (int fila = 0; fila < m_consulta.recordCount(); ++fila)
        m_plantillas->addItem(m_consulta.valueAt(fila, m_consulta.field(0)).toString(),
                              m_consulta.valueAt(fila, m_consulta.field(1)));
    m_plantillas->setCurrentIndex(-1);
}

void TFormCopiarPlantilla::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui::guardEvent([this] { Abrir(); });
}

void TFormCopiarPlantilla::Aceptar()
{
    if (ConfirmarProceso(QStringLiteral("Aviso"), QStringLiteral("¿ Confirma los cambios ?")))
        accept();
    else
        reject();
}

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
