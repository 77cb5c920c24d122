#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Reads back the first sheet of an .xlsx file the way a spreadsheet would,
// by unzipping its XML parts: each cell's kind, value and number format.
class LectorXlsx {
public:
    struct Celda {
        QString tipo;    // "s" shared text, "n" number, "b" boolean, "str"...
        QString valor;   // the text itself for shared text
        QString formato; // the number format's code; "General" when none
    };

    // Empty, with error() saying why, when the file cannot be read.
    explicit LectorXlsx(const QString &fichero);

    const QString &error() const { return m_error; }
    bool contiene(const QString &referencia) const { return m_celdas.contains(referencia); }
    Celda celda(const QString &referencia) const { return m_celdas.value(referencia); }
    // The references of every cell written, in sheet order ("A1", "B1"...).
    QStringList referencias() const { return m_orden; }
    // Width of each column that has one, from 1.
    QMap<int, double> anchos() const { return m_anchos; }

private:
    QByteArray parte(const QString &fichero, const QString &nombre);

    QString m_error;
    QMap<QString, Celda> m_celdas;
    QStringList m_orden;
    QMap<int, double> m_anchos;
};
