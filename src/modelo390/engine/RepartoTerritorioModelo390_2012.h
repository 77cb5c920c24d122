#pragma once

#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"

struct ValoresTrabajoModelo390_2012;

// The territory split and compensation of page 6 of the 2012 layout: the
// rules of RepartoTerritorioModelo390Anterior under the 2012 window's names.

bool HayRepartoTerritorio2012(const ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC);
bool TerritoriosBloqueados2012(const ValoresCasillas &Valores);
void SalirCompensacion2012(ValoresCasillas &Valores);
bool SalirPorcentajeTerritorio2012(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC,
                                   const ACompensarLibro &ACompensar);
bool SalirCasilla93_2012(ValoresCasillas &Valores, ValoresTrabajoModelo390_2012 &Trabajo, double Valor,
                         double Anterior, const ACompensarLibro &ACompensar);
// Box 108 is re-added with the 2012 layout's rules.
bool SalirEntregaExenta2012(ValoresCasillas &Valores, ValoresTrabajoModelo390_2012 &Trabajo, int Tag, double Valor,
                            double Anterior);
QChar TeclaImporte2012(QChar Tecla);
