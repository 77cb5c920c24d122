#pragma once

class ValoresCasillas;

// The amounts of boxes 93, 103, 104 and 112 that the 2012 and 2011 windows
// keep while they are open: the rules read these instead of the stored
// fields, and the confirmation copies them into the return.
struct ValoresTrabajoModelo390Anterior {
    double ComCuotasEjercicioAnteriorTC = 0;     // 93
    double EntregasIntracomunitariasExentas = 0; // 103
    double ExportacionesExentasConDrchoDedu = 0; // 104
    double EntregasBienesInstalacionOtrosEM = 0; // 112
};

// The working values of a stored return as its boxes hold them (an empty box
// gives 0), so that reopening a return never files 0 over its amounts.
ValoresTrabajoModelo390Anterior ValoresTrabajoDeCasillas(const ValoresCasillas &Valores);
