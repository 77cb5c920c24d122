#pragma once

#include <QChar>

#include <functional>

class ValoresCasillas;
struct ReglasModelo390Anterior;
struct ValoresTrabajoModelo390Anterior;

// Page 6 of the 2012 and 2011 layouts settles the year either by the annual
// settlement (84, 85, 86) or by the territory split: percentages 87 to 91
// and the territory section (its own box 84, keyed
// "Administraciones_SumResultados", 92, 93 and 94). A split holds while a
// percentage or the working value of box 93 is not 0; the annual boxes are
// then 0 and box 85 is closed to the user. Only the common territory's share
// is computed; the foral percentages only say that a split is in use. Both
// layouts key these boxes alike, so only the volume of operations needs the
// layout's rules.
//
// ACompensar gives the compensation of earlier years from the ledger (the
// opening balances of accounts 4700 and 4707); it is asked only on the way
// back to the annual settlement.
using ACompensarLibro = std::function<double()>;

bool HayRepartoTerritorioAnterior(const ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC);

// The lock rule: the percentages and box 93 are closed to the user while box
// 85 is not 0.
bool TerritoriosBloqueadosAnterior(const ValoresCasillas &Valores);

// Carries a sum of results into the territory section: its 84 := Resultados,
// 92 := 87 × 84 / 100, 94 := 92 - ComCuotasEjercicioAnteriorTC.
void RepartirResultadoAnterior(ValoresCasillas &Valores, double Resultados, double ComCuotasEjercicioAnteriorTC);

// Leaving a changed box 85: 86 := 84 - 85. The lock rule follows.
void SalirCompensacionAnterior(ValoresCasillas &Valores);

// Without a split: 85 := the ledger's compensation, 84 := 65 + 83,
// 86 := 84 - 85 and the territory 84, 92 and 94 := 0; true. With one,
// nothing and false. Box 85 is then open, and the lock rule follows.
bool VolverLiquidacionAnualAnterior(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC,
                                    const ACompensarLibro &ACompensar);

// Leaving a changed percentage 87 to 91. Without a split, back to the
// annual settlement. With one, the annual 84 (when not 0) moves into the
// territory section, 92 and 94 follow and 84, 85 and 86 := 0. True when a
// split holds afterwards (box 85 closed).
bool SalirPorcentajeTerritorioAnterior(ValoresCasillas &Valores, double ComCuotasEjercicioAnteriorTC,
                                       const ACompensarLibro &ACompensar);

// Leaving box 93 with the amount read from its text (an empty text runs
// nothing: the caller does not call this). The working value keeps Valor;
// when it differs from Anterior, 94 := 92 - Valor, and a Valor not 0 splits
// as a percentage does, 0 goes back to the annual settlement. True when a
// split holds afterwards.
bool SalirCasilla93Anterior(ValoresCasillas &Valores, ValoresTrabajoModelo390Anterior &Trabajo, double Valor,
                            double Anterior, const ACompensarLibro &ACompensar);

// Leaving an exempt-supply box with the amount read from its text: Tag 1 is
// box 103, 2 box 104, 3 box 112. When Valor differs from Anterior the
// working value takes it and box 108 is re-added; true then.
bool SalirEntregaExentaAnterior(const ReglasModelo390Anterior &Reglas, ValoresCasillas &Valores,
                                ValoresTrabajoModelo390Anterior &Trabajo, int Tag, double Valor, double Anterior);

// A key typed in box 93 or an exempt-supply box: digits, Enter, Backspace,
// "," and the thousands point "." pass; any other key gives a null QChar
// (discarded).
QChar TeclaImporteAnterior(QChar Tecla);
