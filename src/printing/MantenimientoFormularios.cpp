#include "printing/MantenimientoFormularios.h"

#include "app/StandInWindow.h"

TFormMantenimientoFormularios *FormMantenimientoFormularios = nullptr;

TFormMantenimientoFormularios::TFormMantenimientoFormularios(QWidget *parent) : QWidget(parent)
{
    buildStandInWindow(this, QStringLiteral("Mantenimiento Formularios"));
}
