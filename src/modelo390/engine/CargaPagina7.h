#pragma once

#include <optional>

namespace fb {
class Database;
class Transaction;
}
class ValoresCasillas;
struct DisenoModelo390;

// The page-1 cash-criterion answers the special-sectors loader decides;
// nullopt where it leaves the stored answer as it is.
struct ResultadoPagina7 {
    std::optional<bool> RegimenEspecialCriterioCaja;
    std::optional<bool> DestinatarioCriterioCaja;
};

// Page 7 of a new return from the VAT book: the layout's bases of received
// invoices (exempt acquisitions and imports, non-deductible bases,
// reverse-charge services) and the boxes of
// the cash-criterion regime (654 to 657), stored as summed.
// RegimenCriterioCajaSN is the company's REGIMENCRITERIOCAJASN_EMP.
// Database errors (fb::Error) end it where they happen.
ResultadoPagina7 CargarDatosPAGINA7(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                    fb::Transaction &Transaccion, int RegimenCriterioCajaSN, ValoresCasillas &Valores);
