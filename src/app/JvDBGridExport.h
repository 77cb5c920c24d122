#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ds {
class DataSet;
class Field;
}

// Writes the records of a dataset to a spreadsheet file: a title row, then
// one row per record from the first to the last, in the chosen columns.
// Text, memo and date-time (time stamp) fields are text cells in the text
// format "@" holding the value's text, so a date-time reads as the list
// shows it; dates and times are date cells in the field's display format;
// numbers and booleans are typed cells; large objects are left empty. The
// columns are fitted to their contents. Nothing is written or replaced
// unless every cell was written: a failure is recorded in Errores and the
// export goes on to collect the others.
class TJvDBGridExcelExport {
public:
    // One column of the grid the export reads: its title and field.
    struct Columna {
        QString titulo;
        ds::Field *campo = nullptr;
    };

    // The columns of a plain grid over the dataset: one per visible field,
    // in field order, titled with the field's display label.
    static QList<Columna> ColumnasDe(const ds::DataSet &DataSet);
    // Whether a field of this type can go to a cell.
    static bool Exportable(const ds::Field &Campo);

    ds::DataSet *DataSet = nullptr;
    QList<Columna> Columnas;
    QString FileName;
    // The titles of the columns to export, in export order: for each, the
    // last column of that title; a title of no column gives nothing.
    QStringList ColumnasVisualizar;
    // After each record, with the number of records done.
    std::function<void(int Registros)> OnProgress;

    // Writes the file; false when anything failed, with Errores saying what,
    // and then the file of that name is left as it was.
    bool ExportGrid();
    const QStringList &Errores() const { return m_errores; }

private:
    QList<Columna> columnasExportadas() const;

    QStringList m_errores;
};
