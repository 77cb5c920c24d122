#include "app/ErrorBaseDatos.h"

#include "app/DialogoAvisoError.h"

#include <QWidget>

void ErrorNoBaseDatos(const std::exception &E, QWidget *Form)
{
    delete Form;
    AvisoError(QStringLiteral("Error General"), QString::fromUtf8(E.what()), false);
}
