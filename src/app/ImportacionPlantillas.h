#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
class Transaction;
}

// What the template import of one version folder did.
struct ResultadoImportacion {
    int Importadas = 0;
    // One line per record that could not be imported, and why.
    QStringList Errores;
};

// Loads the selected templates of a version folder, listed in its
// "Formularios.QRX" and "Listados.QRX", into FORMULARIOS and LISTADOS:
// a template of the same name (exactly) is replaced, any other appended;
// each one is committed as it is stored. A document name must be a bare
// file name in that folder: anything else, a missing document, one that is
// not a template of this program or does not load, a damaged or short
// record is an error for that record, and the others go on. A
// missing index file imports nothing. Database errors reach the caller.
ResultadoImportacion ImportarPlantillas(fb::Database &BaseDatos, fb::Transaction &Transaccion, const QString &Carpeta,
                                        int Usuario, const QDateTime &Ahora);
