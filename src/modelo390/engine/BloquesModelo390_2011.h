#pragma once

struct BloquesCarga;

// The VAT-book statements of the 2011 layout's loaders.
BloquesCarga BloquesModelo390_2011();
