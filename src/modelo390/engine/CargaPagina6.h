#pragma once

namespace fb {
class Database;
class Transaction;
}
class ValoresCasillas;
struct DisenoModelo390;

// What the results-page loader leaves to the window besides the boxes.
struct ResultadoPagina6 {
    // Box 653 (operations under the cash criterion) is open to the user;
    // otherwise box 99 takes the general-regime operations.
    bool CriterioCaja = false;
    // Boxes 103, 104 and 112 as loaded, which the window keeps while the
    // user edits them.
    double EntregasIntracomunitariasExentas = 0;
    double ExportacionesExentasConDrchoDedu = 0;
    double EntregasBienesInstalacionOtrosEM = 0;
};

// Page 6 of a new return: the year's result (658, 84, 659, 85, 86), the
// figures of the stored period returns (95 to 98, 662) and the volume of
// operations, from MODELO303_RECC, the VAT book and the boxes of pages 2, 4
// and 5 that Valores holds; ends with the volume total 108. Under a
// company's cash-criterion regime (RegimenCriterioCaja) the sales go to box
// 653 instead of 99. Database errors (fb::Error) end it where they happen;
// the boxes written before keep their new values.
ResultadoPagina6 CargarDatosPAGINA6(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                                    int Decimales, bool RegimenCriterioCaja, ValoresCasillas &Valores);
