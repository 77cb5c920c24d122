/*
 * Every silent abort carries the same fixed text in what().
 */
#include "platform/ui/SilentAbort.h"

namespace ui {

SilentAbort::SilentAbort()
    : std::runtime_error("Operation aborted")
{
}

} // namespace ui
