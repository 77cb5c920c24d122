#pragma once

#include <stdexcept>

namespace ui {

// Ends the operation under way without a message: the error has been
// reported already. The event guard discards it.
class SilentAbort : public std::runtime_error {
public:
    SilentAbort();
};

} // namespace ui
