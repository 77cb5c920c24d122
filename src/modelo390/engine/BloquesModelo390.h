#pragma once

struct BloquesCarga;

// The loaders' VAT-book blocks of the current layout.
BloquesCarga BloquesModelo390();
