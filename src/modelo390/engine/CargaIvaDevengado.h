#pragma once

namespace fb {
class Database;
class Transaction;
}
class ValoresCasillas;
struct DisenoModelo390;

// Accrued VAT of the general regime (page 2 of a new return): the ordinary
// regime, reverse charge and modifications from the stored period returns
// (MODELO303_RECC, every row), the used-goods, travel-agency and
// intra-community blocks and the equivalence surcharge from the VAT book,
// then the totals 33, 34 and 47. The blocks come from the layout. Every amount is rounded with Redondear to
// Decimales. Boxes it does not load (31, 32, 45, 46, 649, 650) count in the
// totals with the values Valores holds. Database errors (fb::Error) end it
// where they happen; the boxes written before keep their new values.
void CargarDatosIVADEVENGADO(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                             int Decimales, ValoresCasillas &Valores);
