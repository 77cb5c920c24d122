#pragma once

#include "modelo390/engine/BloqueIva.h"
#include "modelo390/engine/BaseSoportadaPagina7.h"
#include "modelo390/engine/BloqueIvaSoportado.h"
#include "modelo390/engine/BloquesCriterioCaja.h"
#include "modelo390/engine/ConsultaLibroIva.h"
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

    // The 2012 and 2011 layouts load every VAT-book box through statements of
    // their own (see CargaModelo390Anterior).
    std::vector<ConsultaLibroIva> libroDevengado;
    std::vector<ConsultaLibroIva> libroDeducible;
    struct Pagina6 {
        // Box 110 takes the period returns' operations not subject.
        bool operacionesNoSujetas = false;
        // Boxes 97 and 98 start from 0 before the last period is read.
        bool ultimoPeriodoACero = false;
        // Box 112, rounded; none: 0.
        std::vector<ClaveCasilla> entregasInstalacion;
        // Boxes 102, 106 and 107 from the VAT book.
        std::vector<ConsultaLibroIva> consultas;
    } libroPagina6;
    std::vector<ConsultaLibroIva> libroPagina7;
};
