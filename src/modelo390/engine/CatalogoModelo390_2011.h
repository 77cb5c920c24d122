#pragma once

class CatalogoCasillas;

// The box catalogue of the 2011 layout: every field of the stored return in
// its order (its nested datasets aside), keyed as the 2012 layout keys them,
// and the totals between them.
const CatalogoCasillas &CatalogoModelo390_2011();
