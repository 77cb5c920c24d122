#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// "OtrosXML.ini" in the program folder: the answers and rows of the 2012
// return that its stored file does not hold, one section per company and
// year ("OTROS_" + tax id + "_" + year).

// The 59 keys in the order they are written.
const QStringList &ClavesOtrosXml();
QString SeccionOtrosXml(const QString &Nif, const QString &Ejercicio);
QString RutaOtrosXml();

// Writes the section's keys with their values (those not given are written
// empty) into the file in one step: the file is replaced only once it is
// whole, and another section written at the same time is kept. IniFileError
// when it cannot be written; the file is then as it was.
void GuardarOtrosXml(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores);
// The section's 59 values; a missing file, section or key reads empty.
// IniFileError when the file cannot be read.
QHash<QString, QString> LeerOtrosXml(const QString &Ruta, const QString &Seccion);
