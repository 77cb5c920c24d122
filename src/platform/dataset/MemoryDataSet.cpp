/*
 * Keeps records only in the base dataset's own record store. Opening builds the column definitions
 * from the data fields and starts with no rows, writing and deleting do nothing, and reads take
 * their values back from the stored records.
 */
#include "platform/dataset/MemoryDataSet.h"

#include "platform/dataset/Field.h"

namespace ds {

MemoryDataSet::MemoryDataSet(QObject *parent)
    : DataSet(parent)
{
}

void MemoryDataSet::emptyTable()
{
    if (!active())
        return;
    checkBrowseMode();
    replaceRows({});
}

void MemoryDataSet::openCursor(QList<FieldDef> &defs, std::vector<RecordValues> &rows)
{
    // The columns are the data fields themselves.
    rows.clear();
    // Calculated and lookup fields are left out, so only data fields become columns.
    defs.clear();
    for (Field *f : fields()) {
        if (f->fieldKind() == FieldKind::Data)
            defs.append(FieldDef{f->fieldName(), f->dataType(), f->size(), f->required(), f->origin()});
    }
}

void MemoryDataSet::writeRecord(bool)
{
    // The dataset's own records are the store.
}

void MemoryDataSet::deleteRecord()
{
}

std::optional<RecordValues> MemoryDataSet::readRecord()
{
    // recNo() counts from 1 while storedValues indexes from 0.
    return storedValues(recNo() - 1);
}

std::vector<RecordValues> MemoryDataSet::readAllRows()
{
    std::vector<RecordValues> rows;
    rows.reserve(size_t(recordCount()));
    for (int i = 0; i < recordCount(); ++i)
        rows.push_back(storedValues(i));
    return rows;
}

} // namespace ds
