/*
 * Reads the quotas to compensate from the earliest stored period return: the query keeps only the
 * first row of MODELO303_RECC by ascending PERIODO_303, and its one column is summed and widened
 * to double.
 */
#include "modelo390/engine/CompensacionPeriodos.h"

#include "modelo390/engine/ConsultaCasillas.h"

double CuotasACompensarPrimerPeriodo(fb::Database &BaseDatos, fb::Transaction &Transaccion)
{
    ConsultaCasillas consulta(BaseDatos, Transaccion);
    consulta.setSql({QStringLiteral("SELECT FIRST 1 C67_RE_CUOTAS_A_COMPENSAR_303 AS ACOMPENSAR"),
                     QStringLiteral("FROM MODELO303_RECC"), QStringLiteral("ORDER BY PERIODO_303 ASC")});
    consulta.abrir();
    return double(consulta.suma(QStringLiteral("ACOMPENSAR")));
}
