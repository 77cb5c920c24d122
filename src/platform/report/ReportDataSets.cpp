/*
 * Keeps registered datasets in insertion order in a list searched linearly; add, find and
 * hiddenFields all match names ignoring case.
 */
#include "platform/report/ReportDataSets.h"

namespace report {

void ReportDataSets::add(const QString &name, ds::DataSet *dataSet, const QStringList &hiddenFields)
{
    for (Entry &entry : m_dataSets)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            // Re-adding a name keeps its place and first spelling but swaps the dataset and hidden
            // list.
            entry.dataSet = dataSet;
            entry.hidden = hiddenFields;
            return;
        }
    m_dataSets.append({name, dataSet, hiddenFields});
}

void ReportDataSets::clear()
{
    m_dataSets.clear();
    // The main dataset is dropped along with the named ones.
    m_main = nullptr;
}

ds::DataSet *ReportDataSets::find(const QString &name) const
{
    for (const Entry &entry : m_dataSets)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.dataSet;
    return nullptr;
}

QStringList ReportDataSets::names() const
{
    QStringList out;
    for (const Entry &entry : m_dataSets)
        out.append(entry.name);
    return out;
}

QStringList ReportDataSets::hiddenFields(const QString &name) const
{
    for (const Entry &entry : m_dataSets)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.hidden;
    return {};
}

} // namespace report
