#pragma once

#include "modelo390/engine/Casilla.h"

#include <QString>
#include <QVariant>

#include <functional>

class CatalogoCasillas;

// What a box the form shows holds, when its year's file has no place for it:
// the window keeps such a box closed, and a value stored in it earlier is
// refused at the confirmation, naming the box, rather than left out of the
// file. The boxes the form hides (those the loaders fill at former rates)
// and those the loaders fill and the form shows for the record (the
// settlement's 658, 659 and 662 before 2015) are not the user's and are not
// checked.

// The first shown box of the catalogue without a place in Fichero that
// holds a figure (an amount not zero, a text not empty); Valor reads a box
// as stored. Null when there is none.
const Casilla *CasillaSinSitio(const CatalogoCasillas &Catalogo, FicheroCasilla Fichero,
                               const std::function<QVariant(const Casilla &)> &Valor);

// The confirmation's check: RechazoModelo390 naming the box (Nombre gives
// "La casilla 661 de la página 4") with what it holds and the step that
// empties it.
void ComprobarSitioCasillas(const CatalogoCasillas &Catalogo, FicheroCasilla Fichero,
                            const std::function<QVariant(const Casilla &)> &Valor,
                            const std::function<QString(const Casilla &)> &Nombre);
