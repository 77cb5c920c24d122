#pragma once

#include "platform/dataset/MemoryDataSet.h"

#include <optional>

namespace xmlds {

class XmlRecordLayout;

// A memory dataset with a stored record's fields, in the layout's order and
// types (a text a string of its size, an integer, an amount a float, a
// fragment a memo). A new record is all NULL. Data-aware controls bind to it
// as to any dataset.
class XmlRecordDataSet : public ds::MemoryDataSet {
    Q_OBJECT
public:
    explicit XmlRecordDataSet(const XmlRecordLayout &layout, QObject *parent = nullptr);

    const XmlRecordLayout &layout() const { return m_layout; }

    // Opens the dataset (a pending edit is discarded) holding that one
    // record, or none.
    void loadRecord(const std::optional<ds::RecordValues> &values);
    // The current record's values in field order, a pending edit included;
    // every value NULL when there is no record.
    ds::RecordValues currentValues() const;

private:
    const XmlRecordLayout &m_layout;
};

} // namespace xmlds
