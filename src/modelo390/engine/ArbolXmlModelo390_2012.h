#pragma once

#include "modelo390/engine/ArbolXml.h"

#include <vector>

// The element tree of the 2012 layout's XML filing file, from IdDoc to
// Sello; the root and the frame are DocumentoXml's. A node's value comes
// from a field of the stored return or from a control of the window that
// keeps data the stored return does not hold (ClaveCasilla::pagina says
// which, ClaveCasilla::casilla names it).
namespace origen2012 {
constexpr int Campo = 1;
constexpr int Control = 2;
// A text whose presence is tested as an amount's: not empty and not "0".
constexpr int CampoNoCero = 3;
constexpr int ControlNoCero = 4;
// A control's text as the agency takes it: a to z in capitals, "Ñ" as "N".
constexpr int ControlAgencia = 5;
} // namespace origen2012

std::vector<NodoXml> ArbolXmlModelo390_2012();
