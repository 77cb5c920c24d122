#pragma once

struct DisenoModelo390;

// The layout of the years from 2015: the pages MODELO390_P1 to MODELO390_P7
// and the fixed-width filing file of record design 19.1.
const DisenoModelo390 &DisenoModelo390Actual();
