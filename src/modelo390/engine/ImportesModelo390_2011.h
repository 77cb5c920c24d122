#pragma once

#include "modelo390/engine/ClaveCasilla.h"
#include "platform/dataset/DataSet.h"

#include <QString>

#include <optional>

class ValoresCasillas;

// The 2011 stored return keeps every amount as a text of 14 characters with a
// decimal comma while the window works on it. These rules read and write
// those texts; none reads or changes the process-wide number format.

// The amount as the record holds it, in the general format: up to 15
// significant digits, "," before the decimals, no thousands separator, "-"
// before a negative value, plain notation from 0,00001 up to 15 digits
// before the comma and an exponent beyond (1234.5 -> "1234,5", 0 -> "0",
// 12.34567 -> "12,34567", 1.5e-7 -> "1,5E-7"). RechazoModelo390 naming the
// box (Casilla) when the text would not fit 14 characters, or the value is
// not a finite number: it is never cut.
QString TextoImporteModelo390_2011(double Valor, const ClaveCasilla &Casilla);

// The number a held text stands for: "." read as ",", then a decimal comma,
// no thousands separators. nullopt when it is no number.
std::optional<double> LeerImporteModelo390_2011(const QString &Texto);

// What an amount box shows: empty for "0", an empty text or NULL; else the
// number read as above with the mask "#,##0.00" ("1234.5" -> "1.234,50").
// nullopt when the text is no number: the box stays empty and the window
// tells the user once per box and value.
std::optional<QString> MostrarImporteModelo390_2011(const QString &Texto);

// Whether the record's field at Indice is an amount (a text of 14) or the
// general regime's result, the texts that hold numbers.
bool EsImporteModelo390_2011(int Indice);

// The opening of a stored return: every amount and the general regime's
// result, empty or NULL, becomes "0"; then every "." becomes ",".
void NormalizarImportesModelo390_2011(ds::RecordValues &Registro);

// A copy of the record as the filing document takes it: every empty amount
// "0", and "," turned into "." in every amount that reads as a number with
// a decimal comma; any other text as it stands. The record is not changed.
ds::RecordValues ImportesFicheroModelo390_2011(const ds::RecordValues &Registro);

// Writes the amount boxes that Valores holds into the record, each as
// TextoImporteModelo390_2011 gives it (a NULL box as empty). ErrorModelo390
// for the first one that does not fit; the boxes before it are written.
void EscribirCasillasModelo390_2011(const ValoresCasillas &Valores, ds::RecordValues &Registro);
