#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <utility>
#include <vector>

// What the window shows of some boxes after an editing event, besides their
// values. A box not named keeps what it shows; the window applies the
// entries in their order, since closing the box that holds the focus moves
// the focus on.
struct AspectoCasillas {
    // Open to the user (white) or closed (grey).
    std::vector<std::pair<ClaveCasilla, bool>> disponibles;
    // An amount shown in red (a negative result) or in the box's own colour.
    std::vector<std::pair<ClaveCasilla, bool>> enRojo;
};
