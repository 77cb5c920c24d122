#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <QString>

#include <functional>
#include <optional>

class DatosFicheroModelo390;
struct DisenoModelo390;

// What the fixed-width filing file admits in the boxes that are not amounts
// (tax ids, whole numbers, one-letter answers, names put together), read
// from the layout's record tables, and the notices that refuse the rest.

// How a notice names a box of the current layout: "La casilla 01 de la
// página 2", "La casilla \"Teléfono del firmante\" de la página 1".
QString NombreCasillaModelo390(const ClaveCasilla &Clave);

// A tax id's letters and digits, upper-cased: the separators dropped.
QString LetrasYCifrasNif(const QString &Texto);
// The notice refusing the tax id the box holds: one with anything but its
// nine letters and digits (the file's "0" in front of eight), or whose
// letters and digits are no valid Spanish tax id; none for an empty box or
// a valid id written so.
std::optional<QString> RechazoNif(const ClaveCasilla &Clave, const QString &Texto);
// The same naming the box as Nombre says.
std::optional<QString> RechazoNif(const QString &Nombre, const QString &Texto);

// The largest whole number the file's fields that carry the box write
// (their width of digits, no sign); 0 when no field writes it.
int MaximoEntero(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave);
// "La casilla \"Piso del firmante\" de la página 1 no admite el número 123:
// debe estar entre 0 y 99."
QString MensajeEntero(const ClaveCasilla &Clave, const QString &Texto, int Maximo);

// The notice refusing the territory percentages when together they pass
// 100 (Importe reads a box); none when they do not. Casilla: the box just
// typed into, named by the notice; none at the confirmation.
std::optional<QString> RechazoSumaTerritorios(const DisenoModelo390 &Diseno,
                                              const std::function<double(const ClaveCasilla &)> &Importe,
                                              const std::optional<ClaveCasilla> &Casilla = std::nullopt);

// The confirmation's check of the stored rows' texts and whole numbers
// against the file: every text no longer than LimiteTexto gives (0: no
// limit), every tax id valid and written with its letters and digits only,
// every answer one the design admits, every whole number one its field
// writes, the signer's surname and name together within their field, and
// the territory percentages together within 100. ErrorModelo390 naming the
// first box that fails. AnchoFijo: the year files the fixed-width file,
// whose fields limit the whole numbers and the signer's name (the XML
// file's elements do not).
void ComprobarCasillasModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos,
                                const std::function<int(const ClaveCasilla &)> &LimiteTexto, bool AnchoFijo = true);
