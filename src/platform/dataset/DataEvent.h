#pragma once

namespace ds {

// What a dataset tells its data sources, and they their links.
enum class DataEvent {
    StateChanged,   // opened, closed, or entered or left editing
    DataSetChanged, // the records or the position changed as a whole
    RecordChanged,  // a field (or, with none, the whole current record) changed
    Scrolled,       // the cursor moved by a distance
    UpdateData,     // before a post: controls write their pending text
    FocusControl,   // a field asks for the focus of its control
};

} // namespace ds
