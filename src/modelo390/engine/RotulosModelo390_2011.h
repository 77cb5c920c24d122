#pragma once

#include "modelo390/engine/RotulosModelo390.h"

// The rows of pages 2, 3, 4, 6 and 7 of the 2011 form (rates 4, 7, 8, 16
// and 18 %), page by page in the order of the form.
const std::vector<RotuloFila> &RotulosModelo390_2011();
