#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
class Transaction;
}

// The form templates the program brings with it: each one is written into
// FORMULARIOS by the upgrade position that introduces it, unless a template
// of that name is already there (an edited or imported one stays).
struct PlantillaPrograma {
    QString Version;
    QString Nombre;
    int Tipo;
    QString Recurso; // the document among the program's resources
    QString Observaciones;
};

const QList<PlantillaPrograma> &PlantillasPrograma();

// Writes the templates of a version, committing each one; gives a line per
// template that could not be written.
QStringList InstalarPlantillasPrograma(fb::Database &BaseDatos, fb::Transaction &Transaccion, const QString &Version,
                                       int Usuario, const QDateTime &Ahora);
