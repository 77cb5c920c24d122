#pragma once

struct BloquesCriterioCaja;

// The cash-criterion loaders' tables of the current layout.
BloquesCriterioCaja BloquesCriterioCajaModelo390();
