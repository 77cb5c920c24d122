#pragma once

#include "modelo390/engine/CargaPagina6.h"

namespace fb {
class Database;
class Transaction;
} // namespace fb
class ValoresCasillas;
struct DisenoModelo390;

// The loaders of a new return of the 2012 and 2011 layouts, over the VAT-book
// statements of the layout (DisenoModelo390::bloques). Each fills the boxes
// it loads in Valores, rounded with Redondear to Decimales where its form
// rounds them; boxes it does not load enter its totals with the value Valores
// holds. Database errors (fb::Error) end a loader where they happen; the
// boxes written before keep their new values.

// Page 2: the rate rows, reverse charge, the surcharges and 33, 34 and 47.
void CargarDatosIVADEVENGADOAnterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                     fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores);
// Pages 3 and 4: the deductible sections and their totals, the agriculture
// compensation (60, 61), 64 and 65.
void CargarDatosIVADEDUCIBLEAnterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                     fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores);
// Page 6 after pages 2 to 5: the settlement (84 to 86), the period returns of
// MODELO303 (95 to 98, 103, 104 and, where the layout has it, 110), the volume
// of operations and its total 108. Boxes 103, 104 and 112 are also given
// back as the window's working values.
ResultadoPagina6 CargarDatosPAGINA6Anterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                            fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores);
// Page 7: exempt acquisitions and imports, non-deductible bases and reverse
// charge received (230, 109, 231, 232, 523), as summed.
void CargarDatosPAGINA7Anterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                                int Decimales, ValoresCasillas &Valores);
// The four in the order a new return runs them.
ResultadoPagina6 CargarModelo390Anterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                         fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores);
// The compensation of earlier years in the ledger: the opening debit and
// credit of the VAT accounts to compensate (4700, 4707) added, unrounded.
double CompensacionLibroAnterior(fb::Database &BaseDatos, fb::Transaction &Transaccion);
