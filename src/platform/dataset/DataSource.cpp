/*
 * Relays a dataset's notifications to the data links registered here, and keeps this source in the
 * dataset's source list in step with m_dataSet. setDataSet moves the source from one dataset's
 * list to the other's. dataEvent hands an event to each link in order until one sets handled,
 * while a state change makes every link recompute its state instead. The link loops run over a
 * copy and skip links no longer in m_links, because a link's handler may remove links while the
 * loop runs.
 */
#include "platform/dataset/DataSource.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSet.h"

namespace ds {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->m_sources.removeAll(this);
    m_dataSet = nullptr;
    // The links are detached over a copy, and each loses its source before its updateState, so it
    // updates with no source behind it.
    const QList<DataLink *> links = m_links;
    m_links.clear();
    for (DataLink *link : links) {
        link->m_dataSource = nullptr;
        link->updateState();
    }
}

void DataSource::setDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Read before the switch: a DataSetChanged is sent only when both the old and the new dataset,
    // as seen through this source, are not Inactive.
    const bool wasActive = state() != DataSetState::Inactive;
    if (m_dataSet)
        m_dataSet->m_sources.removeAll(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->m_sources.append(this);
    updateLinkStates();
    // From one open dataset to another the links stay active: they still
    // need to hear that the data is not what they showed.
    bool handled = false;
    if (wasActive && state() != DataSetState::Inactive)
        dataEvent(DataEvent::DataSetChanged, nullptr, 0, handled);
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    updateLinkStates();
}

DataSetState DataSource::state() const
{
    return m_dataSet && m_enabled ? m_dataSet->state() : DataSetState::Inactive;
}

void DataSource::edit()
{
    if (m_autoEdit && m_dataSet && m_dataSet->state() == DataSetState::Browse)
        m_dataSet->edit();
}

void DataSource::addLink(DataLink *link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::removeLink(DataLink *link)
{
    m_links.removeAll(link);
}

void DataSource::updateLinkStates()
{
    const QList<DataLink *> links = m_links;
    for (DataLink *link : links) {
        if (m_links.contains(link))
            link->updateState();
    }
}

void DataSource::dataEvent(DataEvent event, Field *field, int distance, bool &handled)
{
    if (!m_enabled)
        return;
    // StateChanged reaches every link through updateState, not dataEvent, so no link can stop it
    // with handled.
    if (event == DataEvent::StateChanged) {
        updateLinkStates();
        return;
    }
    const QList<DataLink *> links = m_links;
    for (DataLink *link : links) {
        if (!m_links.contains(link))
            continue;
        link->dataEvent(event, field, distance, handled);
        if (handled)
            return;
    }
}

void DataSource::dataSetDestroyed()
{
    m_dataSet = nullptr;
    updateLinkStates();
}

} // namespace ds
