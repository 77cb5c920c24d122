#pragma once

#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/DestinosFicheroXml.h"
#include "platform/system/FicheroAgencia.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CatalogoCasillas;
class DatosFicheroModelo390;

// The Modelo 390 XML filing file of the years before 2015.

// The document: declaration, root "AEATIVA" + Ejercicio (the program's
// year), the layout's tree over the page rows with its groups written
// whole, in ISO-8859-1 with CR LF.
// ErrorModelo390 naming the field when a value cannot be written.
QByteArray ContenidoXmlModelo390(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo,
                                 const QString &Ejercicio);

// A figure the page rows show that the document would leave out for lack of
// another box, or a text it would write empty (FaltaArbolXml).
std::optional<FaltaXml> FaltaXmlModelo390(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo);

// "MOD390_" + tax id + "_" + year + ".xml" below the program folder's
// "Mod_Oficiales/Modelo390" and in the agency folder. ErrorModelo390 or
// PlaceError when the tax id or the year cannot name a file.
DestinosFicheroXml DestinosXmlModelo390(const QString &Nif, const QString &Ejercicio);

// Builds the document and writes it into a temporary file beside Ruta; it
// replaces an older file when the caller confirms it.
FicheroAgencia GenerarficheroXML(const DatosFicheroModelo390 &Datos, const CatalogoCasillas &Catalogo,
                                 const QString &Ejercicio, const QString &Ruta);
