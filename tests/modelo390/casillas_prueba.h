#pragma once
// Boxes named as the tests name them: a page and the box's number or name.
#include "modelo390/engine/ClaveCasilla.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <QVariant>

namespace casillas390 {

inline ClaveCasilla clave(int pagina, const char *casilla)
{
    return {pagina, QString::fromLatin1(casilla)};
}

inline double importe(const ValoresCasillas &v, int pagina, const char *casilla)
{
    return v.importe(clave(pagina, casilla));
}

inline void poner(ValoresCasillas &v, int pagina, const char *casilla, const QVariant &valor)
{
    v.asignar(clave(pagina, casilla), valor);
}

} // namespace casillas390
