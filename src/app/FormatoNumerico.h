#pragma once

#include <QChar>
#include <QString>

#include <optional>

// Numbers as the program shows and reads them, never through the process
// locale: the separators are given, or the program's own (decimal "," or the
// one set in decimals::separator(), thousands ".").

// The thousands separator of the program's amounts.
inline constexpr QChar SeparadorMilesPrograma = QLatin1Char('.');

// The value written with a display mask: "0" a digit always written, "#" a
// digit written when significant, "." the decimal point (its place and the
// placeholders after it give the decimals), "," anywhere before it groups the
// whole part by thousands, other characters (also 'quoted' or "quoted" text)
// copied before or after the number. Up to three sections separated by ";"
// serve positive, negative (written without sign) and zero values. The value
// is taken to 18 significant digits, so a double just below a half stays
// below it (1.005 with two decimals is "1,00"), and rounded half away from
// zero on its decimal digits; a value that rounds to zero is zero (no sign).
// An empty mask gives the shortest text of 15 significant digits.
// Examples with "," and ".": "#,##0.00" of -1234.5 is "-1.234,50"; "#,###"
// of 0 is "".
QString FormatearNumero(const QString &Mascara, double Valor, QChar SeparadorDecimal, QChar SeparadorMiles);
// With the program's separators.
QString FormatearNumero(const QString &Mascara, double Valor);

// A number typed as the program reads it: blanks around, an optional sign,
// digits with at most one decimal separator and at least one digit, and an
// optional exponent "E" or "e" with optional sign and digits. No thousands
// separators. nullopt when the text is not such a number.
std::optional<double> LeerNumero(const QString &Texto, QChar SeparadorDecimal);
std::optional<double> LeerNumero(const QString &Texto);

// An amount as a box shows it or the user types it: LeerNumero's form, where
// the whole part may also be grouped by thousands ("1.234,56", "-12.000").
// A grouped text must group every three digits, so "1234.56" with a ","
// decimal separator is no amount rather than a misread one, and so is
// "0.125", whose first group is a zero. Grouping is not read when both
// separators are the same character.
std::optional<double> LeerImporte(const QString &Texto, QChar SeparadorDecimal, QChar SeparadorMiles);
// With the program's separators.
std::optional<double> LeerImporte(const QString &Texto);
