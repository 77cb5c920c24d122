#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

#include "modelo390/engine/ValoresCasillas.h"

ValoresTrabajoModelo390_2012 ValoresTrabajoDeCasillas2012(const ValoresCasillas &Valores)
{
    ValoresTrabajoModelo390_2012 t;
    t.ComCuotasEjercicioAnteriorTC = Valores.importe(6, QStringLiteral("93"));
    t.EntregasIntracomunitariasExentas = Valores.importe(6, QStringLiteral("103"));
    t.ExportacionesExentasConDrchoDedu = Valores.importe(6, QStringLiteral("104"));
    t.EntregasBienesInstalacionOtrosEM = Valores.importe(6, QStringLiteral("112"));
    return t;
}
