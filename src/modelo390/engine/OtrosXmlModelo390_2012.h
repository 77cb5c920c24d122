#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// "OtrosXML.ini" in the program folder: the answers and rows of the 2012
// return that its stored file does not hold, one section per company and
// year ("OTROS_" + tax id + "_" + year). The fields of the stored return
// that the filing document has no element for (the nine 16 % rows of pages
// 3 and 4, the joint filing, the hidden pages' boxes ...) are kept there
// too, each under its field's name: the stored return must read back whole.

namespace xmlds {
struct XmlRecordField;
}

// The keys in the order they are written: the 59 answers and rows, then
// the fields of CamposSinElementoOtrosXml.
const QStringList &ClavesOtrosXml();
// The fields of the stored return without an element in the filing
// document, in the record's order.
const QStringList &CamposSinElementoOtrosXml();
// A kept field's value as the section keeps it (an amount as
// TextoImporteOtrosXml gives it, a text as it stands, empty for NULL), and
// back (NULL for an empty text or an unreadable amount).
QString TextoCampoOtrosXml(const xmlds::XmlRecordField &Campo, const QVariant &Valor);
QVariant ValorCampoOtrosXml(const xmlds::XmlRecordField &Campo, const QString &Texto);
// An amount as the section keeps it: plain decimal notation with "." and no
// thousands separator (1234.5), empty for none.
QString TextoImporteOtrosXml(const QVariant &Valor);
// The amount of a kept text; NULL for an empty or unreadable one.
QVariant ImporteOtrosXml(const QString &Texto);

QString SeccionOtrosXml(const QString &Nif, const QString &Ejercicio);
QString RutaOtrosXml();

// The key of the section that names the stored return's document the
// section was written with (HuellaOtrosXml of its bytes): a program ended
// between writing the document and the section leaves them apart, which the
// next opening finds. A section without it (kept before the key was) names
// none.
extern const QString ClaveHuellaOtrosXml;
QString HuellaOtrosXml(const QByteArray &Documento);

// Writes the section's keys with their values (those not given are written
// empty), and the document's stamp when given, into the file in one step:
// the file is replaced only once it is whole, and another section written
// at the same time is kept. IniFileError when it cannot be written; the
// file is then as it was.
void GuardarOtrosXml(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores,
                     const QString &Huella = QString());
// The stamp the section was written with; empty when it has none.
QString LeerHuellaOtrosXml(const QString &Ruta, const QString &Seccion);
// What GuardarOtrosXml would refuse in those values (a character the
// file's code page lacks), told before anything is written: IniFileError.
// Nothing is written.
void ComprobarOtrosXml(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores);
// The section's values; a missing file, section or key reads empty.
// IniFileError when the file cannot be read.
QHash<QString, QString> LeerOtrosXml(const QString &Ruta, const QString &Seccion);

// The "Por poder," rows of the 2011 return (Nombre_, Nif_, FechaPoder_ and
// Notaria_ of rows 1 to 3), which its stored file does not hold either: kept
// in the same file, in the company's 2011 section ("OTROS2011_" + tax id +
// "_" + year), with the stamp of the stored document they were filed with.
const QStringList &ClavesPoderesOtrosXml2011();
QString SeccionPoderesOtrosXml2011(const QString &Nif, const QString &Ejercicio);
// As GuardarOtrosXml, ComprobarOtrosXml and LeerOtrosXml, over those keys.
void GuardarPoderesOtrosXml2011(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores,
                                const QString &Huella);
void ComprobarPoderesOtrosXml2011(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores);
QHash<QString, QString> LeerPoderesOtrosXml2011(const QString &Ruta, const QString &Seccion);
