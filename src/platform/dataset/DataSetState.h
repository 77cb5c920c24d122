#pragma once

namespace ds {

enum class DataSetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    SetKey,     // fields hold a search key for gotoKey
    CalcFields, // the calculation handler runs
};

// States in which fields accept values from outside (CalcFields takes only
// calculated and lookup fields, and only from the calculation handler).
inline bool isEditState(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert || state == DataSetState::SetKey;
}

} // namespace ds
