#pragma once

#include "modelo390/engine/Casilla.h"

#include <QString>

#include <optional>

// The rules of each kind of box (ClaseCasilla), the same in every layout
// and for every box of the kind, bound to a field or kept apart. Nombre is
// the box as a notice names it ("La casilla 120 de la página 7").

// Whether the company database (ISO 8859-1) and the agency's documents
// (Windows-1252) both hold the character: "€", the curly quotes and "…"
// are in one of them only.
bool CaracterGuardable(QChar Caracter);

// What a box of the kind takes of a text typed or pasted into it: a tax id
// its letters and digits, small letters as capitals; a telephone its
// digits; a whole number its digits, refusing whole (RechazoModelo390
// naming the box) a text with anything but digits and spaces; a pro-rata
// type its "G" and "E", small letters as capitals; a mark its "X" and a
// yes/no answer its "S", "I", "N" and "O", small letters as capitals; an
// amount, a percentage and a date all of it (the box checks what it holds
// when it is left). A text keeps what was typed, but one with a character
// CaracterGuardable refuses is refused whole: RechazoModelo390 naming the
// box and the character.
QString TecleoAdmitido(ClaseCasilla Clase, const QString &Nombre, const QString &Insertado);

// The check of what a box holds as it is left and at the confirmation, for
// the kinds whose value has a rule of its own: a tax id valid and written
// with its letters and digits (RechazoNif), a pro-rata type "G", "E" (in
// either case: the files write capitals) or nothing, a mark "X", a yes/no
// answer "SI" or "NO" (the files' rules compare them exactly), a text whose characters the database and the document hold.
// None for an empty box and for the other kinds.
std::optional<QString> RechazoClase(ClaseCasilla Clase, const QString &Nombre, const QString &Texto);
