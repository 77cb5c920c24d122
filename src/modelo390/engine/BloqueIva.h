#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// A block of the VAT book summed into box pairs, one query per rate: the
// conditions after the common ones (see CargaBloquesIva), its fixed
// parameters, and the base and quota boxes of each rate it queries, in order.
struct BloqueIva {
    struct Par {
        double porcentaje = 0;
        QString base;
        QString cuota;
    };

    int pagina = 0;
    QStringList condiciones;
    QVariantMap parametros;
    std::vector<Par> pares;
};
