#pragma once

#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/DestinosFicheroXml.h"
#include "platform/dataset/DataSet.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The 2012 layout's XML filing file, which is also the stored return.

// The document of the stored record (values in the order of
// RegistroModelo390_2012) and of the window's texts that the record does
// not hold, keyed by control name ("qvDBEdit_Decl_Sust"; a control not
// given reads empty). Root "AEATIVA" + Ejercicio, ISO-8859-1, CR LF; a text
// of blanks only counts, and is written, as empty. ErrorModelo390 naming the
// field for a value the document cannot hold.
QByteArray ContenidoXmlModelo390_2012(const ds::RecordValues &Registro, const QHash<QString, QString> &Controles,
                                      const QString &Ejercicio);

// Writes the document over the stored return's file and over its copy in
// the agency folder, each replaced whole. On any failure (PlaceError,
// ErrorModelo390, ErrorFicheroAgencia) both files are left as they were and
// the one error reaches the caller. The two places written.
DestinosFicheroXml GenerarficheroXMLModelo390_2012(const ds::RecordValues &Registro,
                                                   const QHash<QString, QString> &Controles, const QString &Nif,
                                                   const QString &Ejercicio);

// Why a box of the window that holds a value (a field of the record by its
// name, a control by its name) is not in the document those values build;
// none when the document carries it (FaltaCasillaArbolXml).
std::optional<FaltaCasillaXml> FaltaCasillaModelo390_2012(const ds::RecordValues &Registro,
                                                          const QHash<QString, QString> &Controles,
                                                          const QString &Casilla);
