#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <QString>

#include <vector>

// The boxes of a layout's settlement and its split by tax territory, all on
// one page. The rules of RepartoTerritorio and the filing-file writers read
// them from here.
struct CasillasLiquidacion {
    int pagina = 0;
    QString suma;          // sum of results (84)
    QString compensacion;  // quotas of the year before compensated (85)
    QString resultado;     // result of the settlement without a split (86)
    // Percentages of each territory (87 to 91); the first is the common
    // territory's, which gives the State's share.
    std::vector<QString> porcentajes;
    QString atribuibleEstado;            // result due to the State (92)
    QString compensacionTerritorioComun; // compensation of the common territory (93)
    QString resultadoDeclaracion;        // result of the return under a split (94)
    // The used-goods total (227) and the volume of operations (108), which
    // the totals recompute after the settlement.
    QString bienesUsados;
    QString volumen;
    // The exempt supplies whose last values the box editing keeps:
    // intra-community (103) and exports (104), each with an exit rule of its
    // own, and goods installed in other member states (112), a plain volume
    // box. Empty where the layout has no such box.
    QString entregasIntracomunitarias;
    QString exportaciones;
    QString entregasInstalacion;
    // Operations under the cash criterion (653), open only under that
    // regime, and operations not subject (110), shown red when negative.
    QString criterioCaja;
    QString noSujetas;

    ClaveCasilla clave(const QString &Casilla) const { return {pagina, Casilla}; }
};
