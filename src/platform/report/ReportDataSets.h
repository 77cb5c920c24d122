#pragma once

#include "platform/dataset/DataSet.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace report {

// The datasets a report may read, by the names its template uses, and the
// main dataset its detail band walks when the band names none. The caller
// registers them before preparing; a template reaches nothing else. Names
// compare without regard to case. Datasets are not owned.
class ReportDataSets {
public:
    // Replaces a dataset registered under the same name. Hidden fields are
    // not there for a template.
    void add(const QString &name, ds::DataSet *dataSet, const QStringList &hiddenFields = {});
    void clear();
    ds::DataSet *find(const QString &name) const;
    QStringList names() const;
    QStringList hiddenFields(const QString &name) const;

    ds::DataSet *mainDataSet() const { return m_main; }
    void setMainDataSet(ds::DataSet *dataSet) { m_main = dataSet; }

private:
    struct Entry {
        QString name;
        QPointer<ds::DataSet> dataSet;
        QStringList hidden;
    };
    QList<Entry> m_dataSets;
    QPointer<ds::DataSet> m_main;
};

} // namespace report
