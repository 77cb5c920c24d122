#pragma once

namespace fb {
class Database;
class Transaction;
}
class ValoresCasillas;
struct DisenoModelo390;

// Accrued VAT under the special cash-criterion regime (page 2 of a new
// return), by the layout's cash-criterion tables. For each rate pass (4, 10
// and 21 % in the current layout) the output-side movements of the cash book go
// to the cash-criterion boxes (643 to 648), and for each VAT type met there
// the invoices outside the regime of that type with an equivalence surcharge
// go to the ordinary and surcharge boxes; the special sections come from the
// VAT book alone, the modifications from the stored period returns; then the
// totals 33, 34 and 47. Every amount is rounded with Redondear to Decimales.
// Where a grouped query gives several rows for one box (surcharge rates
// stored apart), every row is added. Database errors (fb::Error) end it
// where they happen.
void CargarDatosIVADEVENGADO_RECC(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                  fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores);
