/*
 * Holds a link's single registration with a DataSource and caches two flags, active and editing,
 * worked out from the source's state. The source calls dataEvent, which sends each event to the
 * matching virtual hook. Hooks for the flags fire only when a flag actually changes.
 */
#include "platform/dataset/DataLink.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"

namespace ds {

DataLink::~DataLink()
{
    if (m_dataSource)
        m_dataSource->removeLink(this);
}

void DataLink::setDataSource(DataSource *source)
{
    // Setting the same source again does nothing, so the link is never registered twice.
    if (m_dataSource == source)
        return;
    if (m_dataSource)
        m_dataSource->removeLink(this);
    m_dataSource = source;
    if (m_dataSource)
        m_dataSource->addLink(this);
    // Works the flags out again for the new source, or as inactive for none, and fires the hooks
    // that changed.
    updateState();
}

DataSet *DataLink::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

bool DataLink::edit()
{
    if (m_dataSource && !m_editing)
        m_dataSource->edit();
    // m_editing changes only when the source's edit leads to a StateChanged that reaches
    // updateState, so the result shows whether editing actually began.
    return m_editing;
}

void DataLink::updateState()
{
    const DataSetState state = m_dataSource ? m_dataSource->state() : DataSetState::Inactive;
    const bool active = state != DataSetState::Inactive;
    const bool editing = isEditState(state);
    // Each hook fires only on a real change, so repeated StateChanged events with the same state
    // stay silent.
    if (active != m_active) {
        m_active = active;
        activeChanged();
    }
    if (editing != m_editing) {
        m_editing = editing;
        editingChanged();
    }
}

void DataLink::dataEvent(DataEvent event, Field *field, int distance, bool &handled)
{
    switch (event) {
    case DataEvent::StateChanged:
        updateState();
        break;
    case DataEvent::DataSetChanged:
        dataSetChanged();
        break;
    case DataEvent::RecordChanged:
        recordChanged(field);
        break;
    case DataEvent::Scrolled:
        dataSetScrolled(distance);
        break;
    case DataEvent::UpdateData:
        updateData();
        break;
    case DataEvent::FocusControl:
        // Set only when a field is given and this link's control took the focus. DataSet::notify
        // stops at the first source that reports it handled.
        handled = field && focusControl(*field);
        break;
    }
}

} // namespace ds
