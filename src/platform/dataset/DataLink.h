#pragma once

#include "platform/dataset/DataEvent.h"

namespace ds {

class DataSet;
class DataSource;
class Field;

// What a data-aware control (or a detail dataset) implements to follow a data
// source. Every notification has an empty default, so a link overrides only
// what it uses. Nothing is told while the dataset's controls are disabled.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    DataSource *dataSource() const { return m_dataSource; }
    void setDataSource(DataSource *source);
    DataSet *dataSet() const;

    // The source is enabled and its dataset open.
    bool active() const { return m_active; }
    // The dataset is in edit, insert or set-key state.
    bool editing() const { return m_editing; }
    // Asks the source to start editing (when its autoEdit allows) and tells
    // whether the dataset is editing now.
    bool edit();

protected:
    virtual void activeChanged() {}
    virtual void editingChanged() {}
    virtual void dataSetChanged() {}
    // field: the field that changed, nullptr for the whole record.
    virtual void recordChanged(Field *field) {}
    // By default a scroll is a change of the data set as a whole.
    virtual void dataSetScrolled(int distance) { dataSetChanged(); }
    // Before a post: write pending text into the fields.
    virtual void updateData() {}
    // Return true when this link's control took the focus for the field.
    virtual bool focusControl(Field &field) { return false; }

private:
    friend class DataSource;
    void dataEvent(DataEvent event, Field *field, int distance, bool &handled);
    void updateState();

    DataSource *m_dataSource = nullptr;
    bool m_active = false;
    bool m_editing = false;
};

} // namespace ds
