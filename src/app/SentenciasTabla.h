#pragma once

#include <QString>
#include <QStringList>

class TqvIBDataSet;

// Names joined by ", ", each with the prefix ("F." or ":").
QString ListaColumnas(const QStringList &columnas, const QString &prefijo = {});

// The statements of an editable dataset over one table with an integer key:
// every column is inserted, the modifiable ones are updated where the row
// still holds the key and the values the dataset read (a row another user
// changed since is told, not written over), and a row is deleted by the
// key's old value. The dataset also needs a refresh statement by the key.
void SentenciasTabla(TqvIBDataSet &dataSet, const QString &tabla, const QString &clave, const QStringList &todas,
                     const QStringList &modificables);
