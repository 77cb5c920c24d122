#pragma once

struct BloquesCarga;

// The VAT-book statements of the 2012 layout's loaders.
BloquesCarga BloquesModelo390_2012();
