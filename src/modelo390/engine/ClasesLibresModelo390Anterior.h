#pragma once

#include "modelo390/engine/Casilla.h"

#include <QString>

// The kinds of the boxes the 2012 and 2011 windows keep outside the
// stored record (the 2012 ones in "OtrosXML.ini"), by the key of their
// edit: the answers, the group's number, the "Por poder" blocks, the
// other activities and the pro-rata rows. SinDeclarar for a key the
// layout does not declare.
ClaseCasilla ClaseLibreModelo390_2012(const QString &Clave);
ClaseCasilla ClaseLibreModelo390_2011(const QString &Clave);
