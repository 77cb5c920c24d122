#pragma once

#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"

// The working values of boxes 93, 103, 104 and 112 under the 2012 window's
// name for them.
struct ValoresTrabajoModelo390_2012 : ValoresTrabajoModelo390Anterior {};

// ValoresTrabajoDeCasillas for the 2012 window.
ValoresTrabajoModelo390_2012 ValoresTrabajoDeCasillas2012(const ValoresCasillas &Valores);
