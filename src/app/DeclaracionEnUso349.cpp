/*
 * Builds the message from the return's period, trimmed of surrounding blanks, and its year. It
 * tells the user nothing typed was stored and asks them to retry shortly.
 */
#include "app/DeclaracionEnUso349.h"

DeclaracionEnUso349::DeclaracionEnUso349(const QString &Periodo, int Ejercicio)
    : ds::DataSetError(QStringLiteral("Otro usuario está guardando en este momento la declaración %1 de %2 (su "
                                      "hoja resumen o una de sus líneas): no se ha guardado nada de lo tecleado, "
                                      "que sigue en pantalla. Vuelva a intentarlo dentro de unos segundos.")
                           .arg(Periodo.trimmed())
                           .arg(Ejercicio))
{
}
