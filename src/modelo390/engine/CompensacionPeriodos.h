#pragma once

namespace fb {
class Database;
class Transaction;
}

// The quotas of earlier periods compensated in the first period return
// stored for the year (MODELO303_RECC, lowest PERIODO_303), unrounded; 0
// when no period return is stored. Box 85 starts from it.
double CuotasACompensarPrimerPeriodo(fb::Database &BaseDatos, fb::Transaction &Transaccion);
