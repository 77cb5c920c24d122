#include "platform/report/ReportCheck.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/ReportDataSets.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"

namespace report {

namespace {

[[noreturn]] void fail(int line, const QString &what)
{
    throw ReportError(QStringLiteral("Plantilla no válida (línea %1): %2").arg(line).arg(what), line);
}

// The dataset a name reads ("" the main one), or a failure at that line.
ds::DataSet &dataSetOf(const ReportDataSets &dataSets, const QString &name, int line)
{
    ds::DataSet *dataSet = name.isEmpty() ? dataSets.mainDataSet() : dataSets.find(name);
    if (!dataSet)
        fail(line, QStringLiteral("el conjunto de datos \"%1\" no está disponible para este tipo de plantilla").arg(name));
    return *dataSet;
}

void checkField(const ReportDataSets &dataSets, const QString &dataSetName, const QString &field, int line)
{
    ds::DataSet &dataSet = dataSetOf(dataSets, dataSetName, line);
    if (field.isEmpty() || dataSet.fieldCount() == 0)
        return;
    if (!dataSet.findField(field) || dataSets.hiddenFields(dataSetName).contains(field, Qt::CaseInsensitive))
        fail(line, QStringLiteral("el conjunto de datos \"%1\" no tiene el campo \"%2\"")
                       .arg(dataSetName.isEmpty() ? dataSet.objectName() : dataSetName, field));
}

} // namespace

void checkTemplateData(const ReportTemplate &reportTemplate, const ReportDataSets &dataSets)
{
    // The dataset whose record a linked sub-detail follows: the first detail's.
    QString master;
    bool hasDetail = false;
    for (const ReportBand &band : reportTemplate.bands)
        if (band.kind == ReportBand::Kind::Detail && !hasDetail) {
            master = band.dataSet;
            hasDetail = true;
        }
    for (const ReportBand &band : reportTemplate.bands) {
        // A detail that names no dataset runs once when there is no main one.
        if (!band.dataSet.isEmpty())
            dataSetOf(dataSets, band.dataSet, band.line);
        const bool masterThere = !master.isEmpty() || dataSets.mainDataSet();
        if (band.kind == ReportBand::Kind::SubDetail && hasDetail && masterThere && !band.linkField.isEmpty()
            && !band.masterField.isEmpty()) {
            checkField(dataSets, band.dataSet, band.linkField, band.line);
            checkField(dataSets, master, band.masterField, band.line);
        }
        for (const ReportItem &item : band.items)
            if (item.kind == ReportItem::Kind::Field)
                checkField(dataSets, item.dataSet, item.field, item.line);
    }
}

} // namespace report
