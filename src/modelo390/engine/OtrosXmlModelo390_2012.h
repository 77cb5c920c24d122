#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// "OtrosXML.ini" in the program folder: the answers and rows of the 2012
// return that its stored file does not hold, one section per company and
// year ("OTROS_" + tax id + "_" + year). The 16 % row of the domestic
// current goods (boxes 194 and 195) is kept there too: the filing document
// has no element for it, and the stored return must read back whole.


// The 61 keys in the order they are written: the 59 answers and rows, then
// the fields of CamposImporteOtrosXml.
const QStringList &ClavesOtrosXml();
// The record's amounts kept in the section under their field's name.
const QStringList &CamposImporteOtrosXml();
// An amount as the section keeps it: plain decimal notation with "." and no
// thousands separator (1234.5), empty for none.
QString TextoImporteOtrosXml(const QVariant &Valor);
// The amount of a kept text; NULL for an empty or unreadable one.
QVariant ImporteOtrosXml(const QString &Texto);

QString SeccionOtrosXml(const QString &Nif, const QString &Ejercicio);
QString RutaOtrosXml();

// Writes the section's keys with their values (those not given are written
// empty) into the file in one step: the file is replaced only once it is
// whole, and another section written at the same time is kept. IniFileError
// when it cannot be written; the file is then as it was.
void GuardarOtrosXml(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores);
// The section's 61 values; a missing file, section or key reads empty.
// IniFileError when the file cannot be read.
QHash<QString, QString> LeerOtrosXml(const QString &Ruta, const QString &Seccion);
