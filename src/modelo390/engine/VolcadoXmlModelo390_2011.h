#pragma once

#include "platform/dataset/DataSet.h"

#include <QByteArray>

// The full XML document of a 2011 stored record (values in the order of
// RegistroModelo390_2011), in the line layout the agency's filter reads:
// the declaration, then one element per line indented two blanks a level,
// every leaf written even when empty ("<Clave></Clave>"), the nested
// datasets as they were read, the four long element names in full, CR LF
// after every line, the last one too, ISO-8859-1. It is the stored file.
// ErrorModelo390 naming the field for a value the document cannot hold.
QByteArray VolcadoXmlModelo390_2011(const ds::RecordValues &Registro);
