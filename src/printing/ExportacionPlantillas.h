#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace fb {
class Database;
class Transaction;
}

// One template of the global export: the row's columns, the computed type
// name, main dataset and menu, and whether the user selected it.
struct PlantillaExportable {
    bool Seleccion = false;
    QString NombreTipo;
    QString Nombre;
    QByteArray Documento;
    QString NombreDataSetPrincipal;
    QString NombreMenu;
    QString Observaciones;
    int Tipo = 0;
};

// Every template of FORMULARIOS (or LISTADOS), none selected, with the
// computed columns of its kind and type.
QList<PlantillaExportable> PlantillasParaExportar(fb::Database &BaseDatos, fb::Transaction &Transaccion,
                                                  bool EsFormulario);

// The file name a template's document is written to in the folder: the
// name with "/" as "-" and every character that Windows or Linux refuse in
// a file name replaced by "-", never "." or "..", and ".QR2". A name that
// an earlier template of the same export took gets " (2)", " (3)"...
QString NombreFicheroPlantilla(const QString &Nombre, QStringList &Usados);

// Writes the selected templates' documents into the folder and then the
// index ("Formularios.QRX" or "Listados.QRX") of every template, each
// replacing an earlier one whole; a document file of a template with a
// document that is not selected is then deleted. ErrorIndicePlantillas,
// PlaceError or FileWriteError (the system's reason) on failure; a file
// that cannot be written whole (a full disk) or replaced (one marked
// read-only) leaves every file of the folder as it was.
void ExportarPlantillas(const QList<PlantillaExportable> &Plantillas, const QString &Directorio, bool EsFormulario);
