#pragma once

#include <QString>
#include <QStringList>

class TqvIBDataSet;

// Names joined by ", ", each with the prefix ("F." or ":").
QString ListaColumnas(const QStringList &columnas, const QString &prefijo = {});

// The statements of an editable dataset over one table with an integer key:
// every column is inserted, the modifiable ones are updated, and the row is
// found by the key's old value.
void SentenciasTabla(TqvIBDataSet &dataSet, const QString &tabla, const QString &clave, const QStringList &todas,
                     const QStringList &modificables);
