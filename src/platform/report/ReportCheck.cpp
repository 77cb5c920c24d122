#include "platform/report/ReportCheck.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/ReportDataSets.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"

#include <map>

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

// The fields a template may read in each dataset, found once per check: the
// fields the dataset declares whether or not it was opened before, so that
// the answer never depends on what ran earlier in the program.
class DeclaredFields {
public:
    explicit DeclaredFields(const ReportDataSets &dataSets) : m_dataSets(dataSets) {}

    void check(const QString &dataSetName, const QString &field, int line)
    {
        ds::DataSet &dataSet = dataSetOf(m_dataSets, dataSetName, line);
        if (field.isEmpty())
            return;
        const QStringList &names = of(dataSet, dataSetName, line);
        // A dataset that cannot tell its fields before it opens is not searched.
        if (names.isEmpty())
            return;
        if (!names.contains(field, Qt::CaseInsensitive)
            || m_dataSets.hiddenFields(dataSetName).contains(field, Qt::CaseInsensitive))
            fail(line, QStringLiteral("el conjunto de datos \"%1\" no tiene el campo \"%2\"")
                           .arg(dataSetName.isEmpty() ? dataSet.objectName() : dataSetName, field));
    }

private:
    const QStringList &of(ds::DataSet &dataSet, const QString &dataSetName, int line)
    {
        auto found = m_names.find(&dataSet);
        if (found != m_names.end())
            return found->second;
        QStringList names;
        try {
            names = dataSet.declaredFieldNames();
        } catch (const std::exception &e) {
            fail(line, QStringLiteral("no se pueden conocer los campos del conjunto de datos \"%1\": %2")
                           .arg(dataSetName.isEmpty() ? dataSet.objectName() : dataSetName, QString::fromUtf8(e.what())));
        }
        return m_names.emplace(&dataSet, names).first->second;
    }

    const ReportDataSets &m_dataSets;
    std::map<const ds::DataSet *, QStringList> m_names;
};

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
    DeclaredFields fields(dataSets);
    for (const ReportBand &band : reportTemplate.bands) {
        // A detail that names no dataset runs once when there is no main one.
        if (!band.dataSet.isEmpty())
            dataSetOf(dataSets, band.dataSet, band.line);
        const bool masterThere = !master.isEmpty() || dataSets.mainDataSet();
        if (band.kind == ReportBand::Kind::SubDetail && hasDetail && masterThere && !band.linkField.isEmpty()
            && !band.masterField.isEmpty()) {
            fields.check(band.dataSet, band.linkField, band.line);
            fields.check(master, band.masterField, band.line);
        }
        for (const ReportItem &item : band.items)
            if (item.kind == ReportItem::Kind::Field)
                fields.check(item.dataSet, item.field, item.line);
    }
}

} // namespace report
