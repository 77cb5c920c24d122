#pragma once

#include <QFlags>

namespace ds {

enum class LocateOption {
    CaseInsensitive = 0x1, // text compared without regard to case
    PartialKey = 0x2,      // text matches when the value begins with the key
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

} // namespace ds
