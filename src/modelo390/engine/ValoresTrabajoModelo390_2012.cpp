/*
 * Wraps the shared reading in the 2012 type, which adds no fields.
 */
#include "modelo390/engine/ValoresTrabajoModelo390_2012.h"

ValoresTrabajoModelo390_2012 ValoresTrabajoDeCasillas2012(const ValoresCasillas &Valores)
{
    return {ValoresTrabajoDeCasillas(Valores)};
}
