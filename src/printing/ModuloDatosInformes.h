#pragma once

// The template data module: report designer dialogs, print state and the
// selection record every template can bind to. Lives from start-up to the
// end of the program.
class TDatosInformes {
public:
    TDatosInformes() = default;
};

extern TDatosInformes *DatosInformes;
