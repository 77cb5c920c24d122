/*
 * Builds the paths of the stored return and of its template, both in one folder under the program
 * folder, each named by the year and, for the return, the tax id.
 */
#include "modelo390/engine/DeclaracionModelo390_2012.h"

#include "platform/system/Places.h"

namespace {

const QString Carpeta = QStringLiteral("Mod_Oficiales/Modelo390");

} // namespace

QString RutaDeclaracionModelo390(const QString &Nif, const QString &Ejercicio)
{
    return places::fileInFolder(places::programFolder() + Carpeta,
                                QStringLiteral("MOD390_%1_%2.xml").arg(Nif, Ejercicio));
}

QString RutaPlantillaModelo390(const QString &Ejercicio)
{
    return places::fileInFolder(places::programFolder() + Carpeta, QStringLiteral("MOD390_%1.xml").arg(Ejercicio));
}
