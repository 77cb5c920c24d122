#pragma once

#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/ClaveCasilla.h"

#include <QString>

#include <cstdint>

class DatosFicheroModelo390;
struct CampoFichero;
struct DisenoModelo390;

// The amounts a box can hold: what its stored column keeps to the cent and
// every field of the fixed-width filing file that carries it can write.
// The column is a double, exact to the cent up to 15 significant digits
// (9,999,999,999,999.99); a signed field of width w writes w - 1 digits of
// cents after its sign, an unsigned one the absolute amount in w digits.
struct LimiteImporte {
    std::int64_t maximoCentimos = 0;

    // The amount rounded to cents lies within the limit, either sign.
    bool admite(double Importe) const;
    double maximo() const;
    double minimo() const;
};

// What the stored column alone keeps.
LimiteImporte LimiteColumna();
// What one amount field of the file can write (and its box's column keep).
LimiteImporte LimiteCampo(const CampoFichero &Campo);
// The narrowest of the column and the file's fields that carry the box.
LimiteImporte LimiteCasilla(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave);

// The notice that the box cannot hold the amount, with the limits it
// admits ("La casilla 11 no admite el importe ...").
QString MensajeLimite(const ClaveCasilla &Clave, double Importe, const LimiteImporte &Limite);

// The confirmation's check of the stored rows: ErrorModelo390 with
// MensajeLimite for the first amount box of pages 2 to 7 (page 5, never
// written, apart) that its column or its file fields cannot hold.
void ComprobarImportesModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos);
