/*
 * Fills the working values from boxes 93, 103, 104 and 112 of page 6 through importe. An absent,
 * NULL or blank box gives 0, and a text that is not an amount throws.
 */
#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"

#include "modelo390/engine/ValoresCasillas.h"

ValoresTrabajoModelo390Anterior ValoresTrabajoDeCasillas(const ValoresCasillas &Valores)
{
    ValoresTrabajoModelo390Anterior t;
    t.ComCuotasEjercicioAnteriorTC = Valores.importe(6, QStringLiteral("93"));
    t.EntregasIntracomunitariasExentas = Valores.importe(6, QStringLiteral("103"));
    t.ExportacionesExentasConDrchoDedu = Valores.importe(6, QStringLiteral("104"));
    t.EntregasBienesInstalacionOtrosEM = Valores.importe(6, QStringLiteral("112"));
    return t;
}
