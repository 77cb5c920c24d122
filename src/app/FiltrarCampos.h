#pragma once

#include <QString>

// Kinds of field of the agency's fixed-width records.
inline constexpr int FiltroCerosIzquierda = 1;   // right-aligned, "0" on the left
inline constexpr int FiltroBlancosDerecha = 2;   // left-aligned, blanks on the right
inline constexpr int FiltroImporte = 3;          // amount text: digits only, "N" when negative
inline constexpr int FiltroBlancosIzquierda = 4; // right-aligned, blanks on the left

// Appends Campo, with a to z upper-cased, to Registro as one field of
// exactly Posiciones characters of the given kind (any other kind appends
// nothing). A value longer than the field is cut to its first characters.
// An amount comes as text with its decimals ("-1.234,56"): a leading "-"
// makes it negative, the separators go, and the digits are zero-filled on
// the left; a negative one is "N" and the digits in one position less.
void FiltrarCampos(QString &Registro, const QString &Campo, int Posiciones, int Tipo);
