#pragma once

#include <QString>

// The stored return of the 2012 layout on disk: one XML document per
// company and year in the program folder's "Mod_Oficiales/Modelo390".

// "MOD390_" + tax id + "_" + year + ".xml" in that folder. PlaceError when
// the tax id or the year cannot name a file.
QString RutaDeclaracionModelo390(const QString &Nif, const QString &Ejercicio);
// Our template "MOD390_" + year + ".xml" in the same folder.
QString RutaPlantillaModelo390(const QString &Ejercicio);

