#pragma once

#include "modelo390/engine/BloqueIva.h"
#include "modelo390/engine/BaseSoportadaPagina7.h"
#include "modelo390/engine/BloqueIvaSoportado.h"
#include "modelo390/engine/BloquesCriterioCaja.h"
#include "modelo390/engine/RecargoIva.h"

#include <vector>

// The VAT-book block tables a layout gives its loaders.
struct BloquesCarga {
    // Accrued VAT: used goods, travel agencies, intra-community acquisitions.
    std::vector<BloqueIva> ivaDevengado;
    // Accrued VAT: the equivalence surcharge by rate window.
    std::vector<RecargoIva> recargos;
    // Deductible VAT: the rates queried and the blocks of received invoices.
    std::vector<double> porcentajesSoportado;
    std::vector<BloqueIvaSoportado> ivaDeducible;
    // Pages 2 to 4 under the cash-criterion regime.
    BloquesCriterioCaja criterioCaja;
    // Page 7: the exempt, non-deductible and reverse-charge bases.
    std::vector<BaseSoportadaPagina7> basesPagina7;
};
