#pragma once

#include <QString>

#include <optional>

// The notices that refuse an amount, shared by every layout of the Modelo
// 390 and the Modelo 349's line grids: they name the box or column and quote
// the amount as the user typed it (ds::textoTecleado), not as the program
// read or formats it ("99999999999999999999", not "1e+20").

// How a notice names a box of the form: "La casilla 01 de la página 2"
// ("La casilla X" on no page).
QString NombreCasilla(int Pagina, const QString &Casilla);

// The refused amount as the user typed it, when typing is behind the refusal
// and what was typed reads as that amount; else Formateado.
QString ImporteRechazado(double Importe, const QString &Formateado);

// "<Sujeto> no admite \"abc\": no es un importe válido.": Texto is the text
// the field was given, quoted as typed when typing is behind it.
QString MensajeImporteNoValido(const QString &Sujeto, const QString &Texto);

// The one reading of an amount typed or pasted into any box or cell of the
// program, as the box shows it and a Spanish user writes it: an optional
// sign, the whole part grouped by "." in threes or not at all, the decimals
// after "," (the program's separators, decimals::separator()), with no
// exponent and no more decimals than Decimales (zeros after them aside).
// The value, or nullopt with Rechazo the notice refusing it, naming Sujeto
// and quoting the text as typed; a "." that cannot be the thousands point
// is told how decimals are written.
std::optional<double> LeerImporteTecleado(const QString &Sujeto, const QString &Texto, int Decimales,
                                          QString &Rechazo);
