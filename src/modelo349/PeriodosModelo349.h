#pragma once

#include "app/Telefonos.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The period rules of the Modelo 349, free of data and widgets.

// The period a new return of the year takes.
struct PeriodoNuevo349 {
    QString Texto;  // "1", "5", "01", "12"
    QString Numero; // PeriodoNumero
    QString Tipo;   // "T" quarterly, "M" monthly
    QString Codigo() const { return Texto + Tipo; } // interim code: "2T", "01M"
};
// From the highest period code of the year's returns (none when there is
// no return) and the company's MODELO300_EMP.
PeriodoNuevo349 SiguientePeriodo349(const std::optional<QString> &Maximo, const QString &Modelo300);
// Whether the highest period code of the year's returns is its last
// quarter ("4T") or month ("12"): there is no later period to take.
bool FinDelEjercicio349(const std::optional<QString> &Maximo);
// What the user is told then, for that code and year.
QString TextoSinPeriodoPosterior349(const QString &Maximo, int Ejercicio);

// What the user is told of a period chosen for a new return that another
// return of the year already holds (the stored code: "1T", "02").
QString TextoPeriodoDeclarado349(const QString &Codigo, int Ejercicio);
// The same of a period typed in a return's summary sheet.
QString TextoPeriodoOcupado349(const QString &Codigo, int Ejercicio);

// The label of a stored period code: "01" gives "01M", "2T" gives "2T",
// empty gives empty.
QString EtiquetaPeriodo349(const QString &Periodo);

// The code an accepted period stores: "1T" to "4T", or the month "01" to "12".
QString CodigoPeriodo349(const QString &Tipo, const QString &Numero);

// The default range of a quarter ("T") or month ("M") of the year: from 1
// January to the day after the period's last day.
struct Rango349 {
    QDate Desde;
    QDate Hasta; // exclusive
};
Rango349 RangoPorDefecto349(const QString &Tipo, int Numero, int Ejercicio);

// Change of periodicity of a quarterly filer: the deliveries from the start
// of the range to the first day of the quarter's last month decide.
struct CambioPeriodicidad349 {
    QDate Corte;    // first day of the quarter's last month (exclusive end)
    QString Numero; // the month that ends the two-month period: "02", "05", "08", "11"
};
CambioPeriodicidad349 CorteCambioPeriodicidad349(const QDate &FinalEntregasExclusivo);
// The deliveries above which a quarterly filer files by month, by the
// return's year.
double UmbralCambioPeriodicidad349(int Ejercicio);

// Way of filing: the three boxes and TIPO_SOPORTE_349.
enum class CasillaSoporte349 { Informatico, Preimpreso, Magnetico };
struct Soporte349 {
    QString TipoSoporte;                // "T", "C" or empty
    std::array<QString, 3> Casillas;    // in the order of CasillaSoporte349
};
// What leaving one of the boxes with that text stores and shows.
Soporte349 ReglaSoporte349(CasillaSoporte349 Casilla, const QString &Texto);
// The boxes a stored TIPO_SOPORTE_349 shows.
std::array<QString, 3> CasillasSoporte349(const QString &TipoSoporte);

// The digits of a text, in order.
inline QString Digitos349(const QString &Texto)
{
    return DigitosTexto(Texto);
}
// The contact phone of a new return: the company's as TelefonoNacional
// gives it, empty when it is no such number (the filing then asks for it).
inline QString TelefonoContacto349(const QString &Telefono)
{
    return TelefonoNacional(Telefono).value_or(QString());
}
