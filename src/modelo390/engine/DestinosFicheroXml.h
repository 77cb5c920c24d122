#pragma once

#include <QByteArray>
#include <QString>

// The two places of an XML filing file, shared by every layout: the program's
// own file in a folder below the program folder (which must exist), and the
// agency's copy in the agency folder (Places).
struct DestinosFicheroXml {
    QString Principal;
    QString Copia;
};

// Carpeta is relative to the program folder ("Mod_Oficiales/Modelo390").
// PlaceError when Nombre would leave either folder or the agency folder
// cannot be created.
DestinosFicheroXml DestinosXml(const QString &Carpeta, const QString &Nombre);

// Writes the two files, each replaced whole: both are whole on disk before
// either takes its name. On any failure (ErrorFicheroAgencia) both are left
// as they were, an earlier file kept or a new one not made.
void EscribirFicherosXml(const DestinosFicheroXml &Destinos, const QByteArray &Principal, const QByteArray &Copia);

// Copies Origen over Destino, which is replaced whole or left as it was
// (temporary file and rename). The reason when it could not, empty on success.
QString CopiarFicheroXml(const QString &Origen, const QString &Destino);
