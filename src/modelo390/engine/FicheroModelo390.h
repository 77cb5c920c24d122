#pragma once

#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "platform/system/FicheroAgencia.h"

#include <QString>

class DatosFicheroModelo390;
struct DisenoModelo390;

// The Modelo 390 fixed-width filing file (years from 2015): an opening tag,
// the auxiliary record, the records of pages 1, 2, 3, 4, 6 and 7 and a
// closing tag, on one line; 6061 characters for a four-digit year.

// Whether the field carries its box's value for these rows (its condition
// holds); otherwise it is written empty.
bool CampoEscritoModelo390(const DisenoModelo390 &Diseno, const CampoFichero &Campo, const DatosFicheroModelo390 &Datos);
// One field, written by its rule at exactly its width.
QString CampoModelo390(const DisenoModelo390 &Diseno, const CampoFichero &Campo, const DatosFicheroModelo390 &Datos);
// One page record, walking its table. ErrorModelo390 when a field does not
// stand at the position its table gives.
QString RegistroModelo390(const DisenoModelo390 &Diseno, const RegistroFichero &Registro,
                          const DatosFicheroModelo390 &Datos);
// The whole file, walking the layout's records. NifDesarrollador must be 9
// letters and digits.
QString ContenidoFicheroModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos,
                                  const QString &NifDesarrollador);
// The tax id and year that name a filing file: the tax id must be letters,
// digits and dashes only and the year four digits (ErrorModelo390 otherwise).
void ComprobarNombreFicheroModelo390(const QString &Nif, const QString &Ejercicio);
// "OPE.", the tax id, ".390." and the year, checked as above.
QString NombreFicheroModelo390(const QString &Nif, const QString &Ejercicio);

// Builds the file from the page rows and writes it, under its name in the
// agency's folder, into a temporary file; it replaces an older one when the
// caller confirms it.
FicheroAgencia GenerarficheroASCII(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos,
                                   const QString &NifDesarrollador);
