#pragma once

#include <QString>

class QWidget;

// How a notice names a box the user types into, by what the window shows:
// "La columna \"Base Imponible\"" for a grid's cell, "La casilla \"Nombre\""
// for a box by its caption (its caption label, the label beside it, its
// field's title), "Esta casilla" when the window shows no name for it.
QString SujetoCaja(const QWidget *Caja);
// The name alone ("Base Imponible", "Nombre"); empty when the window shows
// none.
QString NombreCaja(const QWidget *Caja);
