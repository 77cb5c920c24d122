#include "modelo349/Modelo349.h"

#include "app/Principal.h"
#include "app/StandInWindow.h"

#include <QLayout>
#include <QMainWindow>
#include <QPushButton>

TFormMantenimientoModelo349 *FormMantenimientoModelo349 = nullptr;

TFormMantenimientoModelo349::TFormMantenimientoModelo349(QWidget *parent) : QWidget(parent)
{
    buildStandInWindow(this, QStringLiteral("Modelo 349"));
    auto *botonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    botonCerrar->setToolTip(QStringLiteral("Cerrar Formulario"));
    connect(botonCerrar, &QPushButton::clicked, this, &TFormMantenimientoModelo349::BotonCerrarClick);
    layout()->addWidget(botonCerrar);
}

void TFormMantenimientoModelo349::BotonCerrarClick()
{
    if (FormPrincipal)
        FormPrincipal->close();
}
