#pragma once

#include "modelo390/engine/ConsultaLibroIva.h"

#include <initializer_list>
#include <tuple>
#include <vector>

// What the 2012 and 2011 layouts' loaders share.
namespace BloquesModelo390Anterior {

using Tasa = std::tuple<double, const char *, const char *>; // rate, base box, quota box

// A statement of the accrued VAT (page 2).
ConsultaLibroIva pagina2(const QStringList &sql, QVariantMap parametros, std::vector<ConsultaLibroIva::Fila> filas);
// One row per rate, the rate bound as ParPorcentaje.
std::vector<ConsultaLibroIva::Fila> porTasa(std::initializer_list<Tasa> tasas);
// A deductible section: the rate query of its WHERE line on received lines of
// one class, then its two totals as summed.
ConsultaLibroIva seccionDeducible(int pagina, int clase, const QString &donde, std::initializer_list<Tasa> tasas,
                                  const char *totalBase, const char *totalCuota);
// The agriculture compensation (60, 61), then 64 as summed and 65 rounded.
ConsultaLibroIva agricultura();
// Boxes 102, 106 and 107 of page 6, rounded.
std::vector<ConsultaLibroIva> pagina6();
// The five boxes of page 7, as summed.
std::vector<ConsultaLibroIva> pagina7();

} // namespace BloquesModelo390Anterior
