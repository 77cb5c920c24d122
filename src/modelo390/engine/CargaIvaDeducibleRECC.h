#pragma once

namespace fb {
class Database;
class Transaction;
}
class ValoresCasillas;
struct DisenoModelo390;

// Deductible VAT under the special cash-criterion regime (pages 3 and 4 of a
// new return), by the layout's cash-criterion tables. Interior operations,
// current and investment goods, at the layout's rates (4, 7, 8, 10, 16, 18
// and 21 % in the current one): the input-side movements of the
// cash book at a rate plus the invoices outside the regime at that rate,
// these looked up only when the cash book has movements there (reverse
// charge likewise, by the invoice's side). Imports, intra-community
// acquisitions and the agriculture compensation come from the VAT book
// alone; corrections and regularisations from the stored period returns;
// then the sum of deductions (64) and the result (65 = page-2 box 47 - 64,
// so page 2 must be loaded first). Every amount is rounded with Redondear to
// Decimales; the totals 48, 49, 54, 55, 58 and 59 are kept as summed. Where
// a grouped query gives several rows for one box, every row is added; an
// imported investment good counts once, in its own block. Database errors
// (fb::Error) end it where they happen.
void CargarDatosIVADEDUCIBLE_RECC(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                  fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores);
