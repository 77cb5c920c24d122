#pragma once

#include "platform/dataset/DataSet.h"

#include <QByteArray>
#include <QString>

namespace xmlds {
class XmlRecordLayout;
}

// The stored return of the 2012 layout on disk: one XML document per
// company and year in the program folder's "Mod_Oficiales/Modelo390".

// "MOD390_" + tax id + "_" + year + ".xml" in that folder. PlaceError when
// the tax id or the year cannot name a file.
QString RutaDeclaracionModelo390(const QString &Nif, const QString &Ejercicio);
// Our template "MOD390_" + year + ".xml" in the same folder.
QString RutaPlantillaModelo390(const QString &Ejercicio);

// The record as the layout's document: every field the document carries
// that holds a value, each in its element (the long names written in
// full), the groups in the order their first field comes; ISO-8859-1 with
// CR LF. ErrorModelo390 naming the field for a character the document
// cannot hold.
QByteArray DocumentoRegistroXml(const xmlds::XmlRecordLayout &Registro, const ds::RecordValues &Valores);
