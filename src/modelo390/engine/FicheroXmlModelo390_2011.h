#pragma once

#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/DestinosFicheroXml.h"
#include "modelo390/engine/FiltroXmlModelo390_2011.h"
#include "platform/dataset/DataSet.h"

#include <QByteArray>
#include <QString>

// The 2011 layout's filing: the full document of the current record saved
// over the stored return, and the agency's filtered copy.

// The two files' contents for the record (values in the order of
// RegistroModelo390_2011, amounts as the window holds them: the "," to "."
// of the filing is made on a copy). Principal: the full document with the
// long element names and a line break after every line; Copia: the
// filtered document with no line break after its last line.
struct ContenidoXmlModelo390_2011 {
    QByteArray Principal;
    QByteArray Copia;
};
ContenidoXmlModelo390_2011 PrepararFicherosXmlModelo390_2011(const ds::RecordValues &Registro, const QString &TipoEmpresa,
                                                       const PoderesModelo390_2011 &Poderes);

// Writes them as "MOD390_" + Nif + "_2011.xml" over the stored return in
// the program folder's "Mod_Oficiales/Modelo390" and in the agency folder,
// each replaced whole. On any failure (ErrorModelo390 for a tax id that
// cannot name a file or a value the document cannot hold, PlaceError,
// ErrorFicheroAgencia) both files are left as they were, no temporary file
// stays and the one error reaches the caller. The record is never changed.
// The two places written.
DestinosFicheroXml GenerarficheroXMLModelo390_2011(const ds::RecordValues &Registro, const QString &TipoEmpresa,
                                                   const PoderesModelo390_2011 &Poderes, const QString &Nif);

// Why a field of the record that holds a value is not in the agency's copy
// (Copia of PrepararFicherosXmlModelo390_2011): the group
// its element lies in left out for lack of the box that opens it (the group
// regime's mark, the main activity, the representative's tax id), or no
// place in the copy at all. None when the copy carries its element, and for
// a name that is no field of the document (the "Por poder," boxes, which
// the filter writes only without a natural person's representative, and
// the pro-rata rows, checked as they are kept).
std::optional<FaltaCasillaXml> FaltaCasillaModelo390_2011(const QByteArray &Copia, const QString &Campo);
