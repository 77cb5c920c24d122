#pragma once

namespace fb {
class Database;
class Transaction;
}
class ValoresCasillas;
struct DisenoModelo390;

// Deductible VAT of the general regime (pages 3 and 4 of a new return): the
// blocks A to G of received invoices at the seven rates 4, 7, 8, 10, 16, 18
// and 21 % with their totals (the layout's blocks), the agriculture compensation (block H), the
// regularisations and rectifications from the stored period returns, the sum
// of deductions (64) and the result of the general regime (65 = page-2 box
// 47 - 64, so page 2 must be loaded first). Every amount is rounded with
// Redondear to Decimales; the totals of blocks A, D and F are kept as summed.
// An imported investment good counts once, in block D. Database errors
// (fb::Error) end it where they happen.
void CargarDatosIVADEDUCIBLE(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                             int Decimales, ValoresCasillas &Valores);
