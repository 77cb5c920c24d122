#pragma once

#include <QString>
#include <QVariant>

// How the agency's XML filing files write a stored value. No process-wide
// number or date format is read or changed.
enum class FormaValorXml {
    Texto,   // the text as stored
    Importe, // amounts and percentages
    Entero,
    Fecha,
};

// The amount in the general format, in plain decimal notation, never with
// an exponent: rounded to 7 decimals and to 15 significant digits, "."
// before the decimals, no thousands separator, no trailing zeros, "-" before
// a negative value, and 0 as "0" without sign (150 -> "150", 150.5 ->
// "150.5", 33.333 -> "33.333", 1e-7 -> "0.0000001", -0 -> "0"). The boxes
// keep cents, four decimals at most: what lies beyond the seventh is what
// binary arithmetic left of the operands of a difference, 100.10 - 100 is
// held as 0.0999999999999943 and written 0.1. ErrorModelo390 for
// infinities and NaN.
QString ImporteXml(double Valor);

// The general format with "." before the decimals, as the 2011 return keeps
// its amounts: rounded to 15 significant digits, no trailing zeros, plain
// notation from 0.00001 up to 15 digits before the point, otherwise mantissa
// and exponent ("1.5E-7", "1E20"). Finite values only.
QString TextoGeneral(double Valor);

// The stored value as the document writes it; empty for NULL.
QString ValorXml(const QVariant &Valor, FormaValorXml Forma);

// Whether the written value counts as present: text not empty, and for an
// amount also not zero.
bool TieneValorXml(const QString &Escrito, FormaValorXml Forma);
