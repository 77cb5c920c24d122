#pragma once

#include "platform/dataset/DataSet.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The stored 2012 return read back row by row. Its record takes the
// document's first "Otras" group and the first of each element of the
// pro-rata group, whichever row filed them; here each goes back to the row
// that filed it, so that a return opened and confirmed again files the same
// document. Documento is the stored file as read, Adicionales the section of
// "OtrosXML.ini" read with it and Registro the record as read (in the order
// of RegistroModelo390_2012), corrected in place:
//  - the other activity of the record is emptied when the document holds no
//    more "Otras" groups than the rows kept in the section file (those with
//    description, key and heading): every group is theirs;
//  - pro-rata row 1 (CNAE, 115 to 118) holds the block of activity 1, each
//    element from that block alone, when the document's modules name it,
//    and nothing otherwise.
void FilasLeidasModelo390_2012(const QByteArray &Documento, const QHash<QString, QString> &Adicionales,
                               ds::RecordValues &Registro);
