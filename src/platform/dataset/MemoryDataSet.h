#pragma once

#include "platform/dataset/DataSet.h"

namespace ds {

// A dataset whose records live only in memory, with the fields its code
// defines (addField before opening). It opens empty; closing it discards its
// records.
class MemoryDataSet : public DataSet {
    Q_OBJECT
public:
    explicit MemoryDataSet(QObject *parent = nullptr);

    // Removes every record (posting a pending edit first); the dataset stays
    // open. Nothing happens when it is closed.
    void emptyTable();

protected:
    void openCursor(QList<FieldDef> &defs, std::vector<RecordValues> &rows) override;
    void writeRecord(bool inserting) override;
    void deleteRecord() override;
    std::optional<RecordValues> readRecord() override;
    std::vector<RecordValues> readAllRows() override;
};

} // namespace ds
