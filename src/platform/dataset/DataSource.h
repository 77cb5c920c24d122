#pragma once

#include "platform/dataset/DataEvent.h"
#include "platform/dataset/DataSetState.h"

#include <QList>
#include <QObject>

namespace ds {

class DataLink;
class DataSet;
class Field;

// Connects a dataset to the data links of controls: passes the dataset's
// notifications on, and starts editing for a control when autoEdit allows.
// A disabled source shows its links an inactive dataset.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The dataset's state as the links see it: Inactive with no dataset or
    // when the source is disabled.
    DataSetState state() const;
    // Puts a browsing dataset into edit when autoEdit is on.
    void edit();

private:
    friend class DataLink;
    friend class DataSet;
    void addLink(DataLink *link);
    void removeLink(DataLink *link);
    void dataEvent(DataEvent event, Field *field, int distance, bool &handled);
    void dataSetDestroyed();
    void updateLinkStates();

    DataSet *m_dataSet = nullptr;
    QList<DataLink *> m_links;
    bool m_autoEdit = true;
    bool m_enabled = true;
};

} // namespace ds
