#pragma once

#include "app/FormSeleccionColumnas.h"
#include "app/JvDBGridExport.h"

#include <QPointer>

namespace ds {
class DataSource;
}

// Exports the records of a data source to a spreadsheet file: the user
// picks the columns and their order, then the file; the finished file is
// opened with the desktop's application for it. Any list or grid of the
// program exports through it.
void Exportar_a_Excell(ds::DataSource *DatSource);

// The dialog of the export: the columns of the data source (one per visible
// field) to choose from, by title.
class TFormExportacionExcell : public TFormSeleccionColumnas {
    Q_OBJECT
public:
    explicit TFormExportacionExcell(QWidget *parent = nullptr);

    // Binds the dialog to the source; every record is read now, so the
    // progress can run over the full count.
    void Inicializar(ds::DataSource *DSource);
    // Asks for the file and exports the chosen columns to it; tells the user
    // when it could not.
    void Exportar();

private:
    QPointer<ds::DataSource> m_source;
    QList<TJvDBGridExcelExport::Columna> m_columnas;
    int m_registros = 0;
};
