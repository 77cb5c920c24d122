#pragma once

#include "modelo390/engine/ArbolXml.h"

#include <vector>

// The element tree of the current layout's XML filing file (years before
// 2015), from IdDoc to Prorratas; the root and the frame are DocumentoXml's.
// Ejercicio is the program's year, which IdDoc carries.
std::vector<NodoXml> ArbolXmlModelo390(const QString &Ejercicio);
