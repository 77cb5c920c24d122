#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A block of received invoices: its page, VAT class and further conditions,
// the base and quota boxes of each of the layout's deductible rates (in the
// order of BloquesCarga::porcentajesSoportado), and its totals.
struct BloqueIvaSoportado {
    int pagina = 0;
    int clase = 0;
    QStringList condiciones;
    std::vector<QString> casillas; // base, quota, base, quota...
    QString totalBase;
    QString totalCuota;
    bool totalRedondeado = true;
    // The reverse charge of class 6 that does not go to boxes 27 and 28 is
    // added to this block's boxes of its rate.
    bool conSujetoPasivo = false;
};
