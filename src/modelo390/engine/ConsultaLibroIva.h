#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// One statement of the VAT book and the boxes of one page it fills, a run per
// row with that row's parameters (the earlier layouts' loaders). A row's base
// takes the sum of BASEIMPONIBLE_BIVA and its quota, when it has one, the sum
// of columnaCuota, over every row of the result. Totals of the catalogue
// follow the rows.
struct ConsultaLibroIva {
    struct Fila {
        QVariantMap parametros;
        QString base;
        QString cuota; // empty: the statement fills the base alone
    };
    struct Total {
        QString casilla;
        bool redondeado = false;
    };

    int pagina = 0;
    QStringList sql;
    QVariantMap parametros; // bound on every row
    std::vector<Fila> filas;
    QString columnaCuota = QStringLiteral("IMPORTEIVA_BIVA");
    // A second statement whose sums are added to each row's before rounding,
    // bound with these of the row's parameters.
    QStringList sqlAnadida;
    QStringList parametrosAnadida;
    bool redondear = true;
    std::vector<Total> totales;
};
