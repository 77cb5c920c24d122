#pragma once

struct DisenoModelo390;

// The layout of the 2011 return, kept as one record of text fields: its
// catalogue, its settlement boxes and the VAT-book queries of its loaders.
const DisenoModelo390 &DisenoModelo390_2011();
