#include "platform/report/ReportDataSets.h"

#include "platform/dataset/DataSet.h"

namespace report {

void ReportDataSets::add(const QString &name, ds::DataSet *dataSet)
{
    for (auto &entry : m_dataSets)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = dataSet;
            return;
        }
    m_dataSets.append({name, dataSet});
}

void ReportDataSets::clear()
{
    m_dataSets.clear();
    m_main = nullptr;
}

ds::DataSet *ReportDataSets::find(const QString &name) const
{
    for (const auto &entry : m_dataSets)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return nullptr;
}

QStringList ReportDataSets::names() const
{
    QStringList out;
    for (const auto &entry : m_dataSets)
        out.append(entry.first);
    return out;
}

} // namespace report
