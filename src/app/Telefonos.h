#pragma once

#include <QString>

#include <optional>

// The digits of a text, in order ("91 555-12-34" gives "915551234").
QString DigitosTexto(const QString &Texto);

// A company's telephone as the returns' boxes take it: the nine digits of
// a Spanish number, after a leading country prefix "+34" or "0034" ("+34
// 963 45 67 89" gives "963456789"); empty for an empty text; none when
// what is left is not nine digits, so that no other number is ever copied.
std::optional<QString> TelefonoNacional(const QString &Telefono);

// The notice of a new return whose box was left empty because the
// company's telephone is no such number; Casilla names the box as the
// window's notices do ("La casilla ... de la página 1").
QString AvisoTelefonoNoCopiado(const QString &Casilla, const QString &Telefono);
