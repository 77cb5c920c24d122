#pragma once

#include "modelo390/engine/BloqueIva.h"
#include "modelo390/engine/BloqueIvaSoportado.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// A rate pass of accrued VAT under the cash-criterion regime: the
// cash-criterion pair the cash book fills, and the ordinary and surcharge
// pairs the invoices outside the regime fill when their surcharge rate lies
// strictly inside the window.
struct PasadaCriterioCaja {
    double porcentaje = 0;
    QString base;
    QString cuota;
    QString baseCaja;
    QString cuotaCaja;
    QString baseRecargo;
    QString cuotaRecargo;
    double recargoDesde = 0;
    double recargoHasta = 0;
};

// An accrued-VAT section read from the VAT book alone, whether or not its
// invoices are under the regime: its lines after the join, its fixed
// parameters, and the box pair of each rate (rate 0: the statement has no
// rate).
struct SeccionCriterioCaja {
    QStringList condiciones;
    QVariantMap parametros;
    std::vector<BloqueIva::Par> pares;
    bool sujetoPasivo = false; // other reverse charge, through the VAT types
};

// The cash-criterion loaders' tables. On the deductible side the interior
// blocks read the cash book (their conditions unused) and the sections the
// VAT book alone, their conditions being the whole filter after the join.
struct BloquesCriterioCaja {
    std::vector<PasadaCriterioCaja> pasadasDevengado;
    std::vector<SeccionCriterioCaja> seccionesDevengado;
    std::vector<double> porcentajesDeducible;
    BloqueIvaSoportado interiorCorrientes;
    BloqueIvaSoportado interiorInversion;
    std::vector<BloqueIvaSoportado> seccionesDeducible;
};
