#include "printing/ModuloDatosInformes.h"

TDatosInformes *DatosInformes = nullptr;
