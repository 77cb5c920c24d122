#pragma once

class CatalogoCasillas;

// The box catalogue of the current layout: every column of the pages
// MODELO390_P1 to MODELO390_P7 and the totals and results between them.
const CatalogoCasillas &CatalogoModelo390();
