#pragma once

#include <QString>

// A window of equivalence-surcharge rates (both bounds excluded) and the
// boxes its base and surcharge go to.
struct RecargoIva {
    double desde = 0;
    double hasta = 0;
    QString base;
    QString cuota;
};
