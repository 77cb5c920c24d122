#include "app/JvDBGridExport.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/spreadsheet/XlsxWorkbook.h"

#include <algorithm>

namespace {

const QString kFormatoTexto = QStringLiteral("@");
const QString kFormatoFecha = QStringLiteral("dd/mm/yyyy");
const QString kFormatoHora = QStringLiteral("hh:mm:ss");
constexpr double kAnchoMaximo = 255; // the spreadsheet's widest column

// The spreadsheet's format for a field's display format: the tokens d, dd,
// m, mm, yy, yyyy, h, hh, s, ss read alike ("mm" after an hour is minutes in
// both); n and nn are minutes; any other letter is literal.
QString formatoHoja(const QString &formato)
{
    QString hoja;
    for (const QChar c : formato) {
        const QChar l = c.toLower();
        if (l == u'n')
            hoja += u'm';
        else if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
            hoja += l;
        else if (c.isLetter() || c == u'\\' || c == u'"')
            hoja += u'\\' + QString(c);
        else
            hoja += c;
    }
    return hoja;
}

QString formatoFecha(const ds::Field &campo)
{
    if (!campo.displayFormat().isEmpty())
        return formatoHoja(campo.displayFormat());
    return campo.dataType() == ds::FieldType::Time ? kFormatoHora : kFormatoFecha;
}

int largoTexto(const QString &texto)
{
    int largo = 0;
    for (const QString &linea : texto.split(QLatin1Char('\n')))
        largo = std::max(largo, int(linea.size()));
    return largo;
}

// Writes the field's value of the current record; gives the length of its
// text, for the column's width.
int escribirCelda(xlsx::Workbook &libro, int fila, int columna, const ds::Field &campo)
{
    if (campo.isNull())
        return 0;
    switch (campo.dataType()) {
    case ds::FieldType::SmallInt:
    case ds::FieldType::Integer:
    case ds::FieldType::LargeInt:
    case ds::FieldType::Float:
        libro.writeNumber(fila, columna, campo.asFloat());
        return int(QString::number(campo.asFloat(), 'g', 15).size());
    case ds::FieldType::Boolean:
        libro.writeBoolean(fila, columna, campo.asBoolean());
        return 5;
    case ds::FieldType::Date:
    case ds::FieldType::Time: {
        const QDateTime valor = campo.asDateTime();
        const QString formato = formatoFecha(campo);
        if (campo.dataType() == ds::FieldType::Time)
            libro.writeTime(fila, columna, valor.time(), formato);
        else if (valor.date().year() >= 1900)
            libro.writeDateTime(fila, columna, valor, formato);
        else // before the spreadsheet's first day: as the list shows it
            libro.writeString(fila, columna, campo.displayText(), kFormatoTexto);
        return int(campo.displayText().size());
    }
    default: {
        // Text, and the date-times (time stamps) as their text too: the
        // spreadsheet shows them as the list does, never as its own date.
        const QString texto = campo.asString();
        if (texto.isEmpty())
            return 0; // an empty cell, not a formatted blank
        libro.writeString(fila, columna, texto, kFormatoTexto);
        return largoTexto(texto);
    }
    }
}

} // namespace

QList<TJvDBGridExcelExport::Columna> TJvDBGridExcelExport::ColumnasDe(const ds::DataSet &DataSet)
{
    QList<Columna> columnas;
    for (ds::Field *campo : DataSet.fields())
        if (campo->visible())
            columnas.append({campo->displayLabel(), campo});
    return columnas;
}

bool TJvDBGridExcelExport::Exportable(const ds::Field &Campo)
{
    return Campo.dataType() != ds::FieldType::Unknown && Campo.dataType() != ds::FieldType::Blob;
}

QList<TJvDBGridExcelExport::Columna> TJvDBGridExcelExport::columnasExportadas() const
{
    QList<Columna> exportadas;
    for (const QString &titulo : ColumnasVisualizar) {
        auto ultima = std::find_if(Columnas.crbegin(), Columnas.crend(),
                                   [&](const Columna &c) { return c.titulo == titulo; });
        if (ultima != Columnas.crend())
            exportadas.append(*ultima);
    }
    return exportadas;
}

bool TJvDBGridExcelExport::ExportGrid()
{
    m_errores.clear();
    const QList<Columna> columnas = columnasExportadas();
    try {
        xlsx::Workbook libro(FileName);
        libro.setPortrait();
        QList<int> anchos;
        for (int c = 0; c < columnas.size(); ++c) {
            libro.writeString(0, c, columnas[c].titulo);
            anchos << largoTexto(columnas[c].titulo);
        }
        if (DataSet && DataSet->active()) {
            ds::withControlsDisabled(DataSet, [&]() {
                const int actual = DataSet->recNo();
                int fila = 1;
                for (DataSet->first(); !DataSet->eof(); DataSet->next(), ++fila) {
                    for (int c = 0; c < columnas.size(); ++c) {
                        const ds::Field *campo = columnas[c].campo;
                        if (!campo || !Exportable(*campo))
                            continue;
                        try {
                            anchos[c] = std::max(anchos[c], escribirCelda(libro, fila, c, *campo));
                        } catch (const std::exception &e) {
                            m_errores << QString::fromUtf8(e.what());
                        }
                    }
                    if (OnProgress)
                        OnProgress(fila);
                }
                if (actual > 0)
                    DataSet->setRecNo(actual);
            });
        }
        try {
            for (int c = 0; c < columnas.size(); ++c)
                libro.setColumnWidth(c, std::min(kAnchoMaximo, anchos[c] + 2.0));
        } catch (const std::exception &) {
            // Unfitted columns still hold every value.
        }
        if (m_errores.isEmpty())
            libro.save();
    } catch (const std::exception &e) {
        m_errores << QString::fromUtf8(e.what());
    }
    return m_errores.isEmpty();
}
