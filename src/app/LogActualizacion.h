#pragma once

#include <QString>
#include <QStringList>

// Where the log of an upgrade step went.
struct LogGuardado {
    // The file written; empty when no folder took it.
    QString Ruta;
    // Why each folder tried refused it, in the order tried.
    QStringList Errores;
};

// Writes the log Fichero of an upgrade step, one line per entry, beside the
// program or, when the program's folder takes no file (a program installed
// for every user), in the user's data folder. A log that neither takes does
// not stop the upgrade: the caller tells the reasons instead of a path.
LogGuardado GuardarLogActualizacion(const QString &Fichero, const QStringList &Lineas);
