#pragma once

class CatalogoCasillas;

// The box catalogue of the 2012 layout: every field of the stored return in
// its order, keyed by the form's box number (by the field name where the form
// prints none), and the totals between them.
const CatalogoCasillas &CatalogoModelo390_2012();
