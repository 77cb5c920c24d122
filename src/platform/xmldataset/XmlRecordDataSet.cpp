/*
 * Builds a memory dataset whose fields follow a record layout and loads it with at most one row.
 * Each field kind maps to a dataset type, and only text fields carry a size.
 */
#include "platform/xmldataset/XmlRecordDataSet.h"

#include "platform/dataset/Field.h"
#include "platform/xmldataset/XmlRecordLayout.h"

namespace xmlds {
namespace {

ds::FieldType fieldType(XmlValueKind kind)
{
    switch (kind) {
    case XmlValueKind::Text:
        return ds::FieldType::String;
    case XmlValueKind::Integer:
        return ds::FieldType::Integer;
    case XmlValueKind::Amount:
        return ds::FieldType::Float;
    case XmlValueKind::Fragment:
        return ds::FieldType::Memo;
    }
    // Reached only by a value outside the enumerators, which then reads as a string.
    return ds::FieldType::String;
}

} // namespace

XmlRecordDataSet::XmlRecordDataSet(const XmlRecordLayout &layout, QObject *parent)
    : MemoryDataSet(parent)
    , m_layout(layout)
{
    for (const XmlRecordField &field : layout.fields())
        addField(field.name, fieldType(field.kind), field.kind == XmlValueKind::Text ? field.size : 0);
}

void XmlRecordDataSet::loadRecord(const std::optional<ds::RecordValues> &values)
{
    // Discarded by choice: the record read replaces whatever was typed.
    if (active()) {
        cancel();
        close();
    }
    open();
    std::vector<ds::RecordValues> rows;
    if (values)
        rows.push_back(*values);
    // No values give zero rows, so the dataset opens with no record.
    replaceRows(std::move(rows));
    first();
}

ds::RecordValues XmlRecordDataSet::currentValues() const
{
    ds::RecordValues values(fieldCount());
    // A closed or empty dataset leaves the vector as constructed, one entry per field.
    if (!active() || isEmpty())
        return values;
    for (int i = 0; i < fieldCount(); ++i)
        values[i] = field(i).value();
    return values;
}

} // namespace xmlds
