/*
 * Lays out the column-selection dialog: the paired lists above a row of three buttons. Aceptar and
 * Cancelar end it as accepted or rejected. The defaults button sets ValoresVisualizar and ends it
 * with ListasEmparejadas::ValoresPorDefecto, which callers test to tell that ending from an
 * accept.
 */
#include "app/FormSeleccionColumnas.h"

#include "app/PanelListasEmparejadas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSeleccionColumnas::TFormSeleccionColumnas(QWidget *parent) : TqvDialogo(parent)
{
    setObjectName(QStringLiteral("FormSeleccionColumnas"));
    setToolTip(QStringLiteral("Ponga en la lista de la derecha,\r\naquellas columnas que desee visualizar."));
    // m_layout is kept so derived dialogs can insert widgets above the lists, as the export dialog
    // does at index 0.
    m_layout = new QVBoxLayout(this);
    Listas = new PanelListasEmparejadas(this);
    // Stretch 1 gives the lists all the spare height, while the button row keeps only its own.
    m_layout->addWidget(Listas, 1);

    auto *botones = new QHBoxLayout;
    BotonValoresDefecto = new QPushButton(QStringLiteral("Valores Por Defecto"), this);
    BotonValoresDefecto->setToolTip(QStringLiteral("Restaura los Valores programados por defecto "));
    BotonAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BotonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botones->addWidget(BotonValoresDefecto);
    botones->addStretch(1);
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    m_layout->addLayout(botones);
    resize(520, 360);

    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // ValoresVisualizar is set before done, so it is already true when exec returns.
    connect(BotonValoresDefecto, &QPushButton::clicked, this, [this]() {
        ValoresVisualizar = true;
        done(ListasEmparejadas::ValoresPorDefecto);
    });
}
