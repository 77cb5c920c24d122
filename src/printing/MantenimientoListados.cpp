#include "printing/MantenimientoListados.h"

#include "app/StandInWindow.h"

TFormMantenimientoListados *FormMantenimientoListados = nullptr;

TFormMantenimientoListados::TFormMantenimientoListados(QWidget *parent) : QWidget(parent)
{
    buildStandInWindow(this, QStringLiteral("Mantenimiento Listados"));
}
