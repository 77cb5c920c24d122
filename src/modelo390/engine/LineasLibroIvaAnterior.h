#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// The statement lines of the 2012 and 2011 loaders, as their forms' loaders
// write them.
namespace LineasLibroIvaAnterior {

// Accrued VAT: the numbered lines 1 to 24, in the order asked.
QStringList devengado(std::initializer_list<int> lineas);
// The surcharge window (line 20); the 1.4 % row includes its lower bound.
QString ventanaRecargo(bool incluyeDesde);

// Deductible VAT: the rate query with the WHERE line of its variant.
QStringList tipoDeducible(const QString &donde);
QString dondeTodas();
QString dondeCorrientes();
QString dondeInversion();
QString dondeBienesCorrientes();
QString dondeBienesInversion();
QString dondeServicios();
// Reverse charge (class 6) added to the domestic current goods.
QStringList sujetoPasivoDeducible();
// One class of received lines (the agriculture compensation).
QStringList claseDeducible();

// Pages 6 and 7: the base lines of one side and class with closing lines.
QStringList bases(const QStringList &cierre);

} // namespace LineasLibroIvaAnterior
