/*
 * Reads the developer's tax id from the installation's settings and throws ErrorModelo390, naming
 * the setting's location, when the value is absent or empty.
 */
#include "modelo390/engine/NifDesarrollador.h"

#include "app/Varios.h"
#include "modelo390/engine/ErrorModelo390.h"

QString NifDesarrollador()
{
    const QVariant valor = LeerClaveRegistroWindows(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"));
    // A null value and a value whose text is empty are refused alike.
    if (valor.isNull() || valor.toString().isEmpty())
        throw ErrorModelo390(QStringLiteral("Falta el NIF del desarrollador en la configuración de la instalación: "
                                            "el valor \"NifDesarrollador\" de %1")
                                 .arg(UbicacionClaveRegistro(ClaveRegistroPrograma))
                                 .toStdString());
    return valor.toString();
}
