#pragma once

#include "platform/dataset/DataLink.h"

#include <QString>

#include <functional>

namespace ds {
class Field;
}

// The link of a data-aware control to one field of its data source's
// dataset. The control says what to do when the record or the state
// changes and how to write its pending value.
class TqvEnlaceCampo : public ds::DataLink {
public:
    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    // The bound field of the open dataset; nullptr when there is none.
    ds::Field *field() const;
    // The control may write its field now (or after starting an edit).
    bool canModify() const;

    std::function<void()> onDataChange;  // show the field's value again
    std::function<void()> onStateChange; // active or editing changed
    std::function<void()> onUpdateData;  // write the pending value
    std::function<bool()> onFocus;       // take the focus; true when done

protected:
    void activeChanged() override;
    void editingChanged() override;
    void dataSetChanged() override;
    void recordChanged(ds::Field *field) override;
    void updateData() override;
    bool focusControl(ds::Field &field) override;

private:
    void changed();

    QString m_fieldName;
};
