/*
 * Works out, from stored period codes and dates alone, the next return's period, period labels,
 * default date ranges, the change-of-periodicity cut and the way-of-filing boxes. Stored codes
 * take two shapes: a quarter as a digit and "T" ("2T"), a month as two digits ("05"). The
 * functions strip, pad or append these letters to read one shape as the other. ReglaSoporte349 and
 * CasillasSoporte349 map between the boxes and TIPO_SOPORTE_349 in opposite directions.
 */
#include "modelo349/PeriodosModelo349.h"

#include <utility>

PeriodoNuevo349 SiguientePeriodo349(const std::optional<QString> &Maximo, const QString &Modelo300)
{
    PeriodoNuevo349 p;
    if (!Maximo) {
        // A company without the setting files its first return by quarter.
        if (!Modelo300.isEmpty() && Modelo300 != QLatin1String("T"))
            p = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("M")};
        else
            p = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("T")};
        return p;
    }
    // With a highest code present, an empty Modelo300 gives monthly, unlike the no-return case
    // above.
    p.Tipo = Modelo300 == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("M");
    // Both letters are stripped so any stored or interim shape reads as a number: "2T" with "T"
    // gives 3 and "3T"; "09" with "M" gives 10 and "10"; "05" gives "06". Unparsable text restarts
    // at 1.
    QString resto = Maximo->toUpper();
    resto.remove(QLatin1Char('T'));
    resto = resto.toUpper();
    resto.remove(QLatin1Char('M'));
    bool ok = false;
    int numero = resto.toInt(&ok);
    numero = ok ? numero + 1 : 1;
    p.Texto = p.Tipo == QLatin1String("T") || numero >= 10 ? QString::number(numero)
                                                             : QStringLiteral("0") + QString::number(numero);
    p.Numero = p.Texto;
    return p;
}

namespace {

// A stored code's number and whether it is a quarter: "4T" gives 4 and
// true, "12" (or "12M") 12 and false.
std::pair<int, bool> numeroPeriodo(const QString &Codigo)
{
    QString texto = Codigo.trimmed().toUpper();
    const bool trimestre = texto.endsWith(QLatin1Char('T'));
    if (trimestre || texto.endsWith(QLatin1Char('M')))
        texto.chop(1);
    return {texto.toInt(), trimestre};
}

} // namespace

bool FinDelEjercicio349(const std::optional<QString> &Maximo)
{
    if (!Maximo)
        return false;
    const auto [numero, trimestre] = numeroPeriodo(*Maximo);
    return numero >= (trimestre ? 4 : 12);
}

QString TextoSinPeriodoPosterior349(const QString &Maximo, int Ejercicio)
{
    const QString ultimo = numeroPeriodo(Maximo).second ? QStringLiteral("cuarto trimestre (4T)")
                                                        : QStringLiteral("mes de diciembre (12)");
    return QStringLiteral("\n\nLas declaraciones del ejercicio %1 ya llegan al %2:\nno hay ningún período "
                          "posterior en el que crear una nueva liquidación.")
        .arg(Ejercicio)
        .arg(ultimo);
}

namespace {

QString textoPeriodoDeclarado(const QString &Codigo, int Ejercicio, const QString &Para)
{
    return QStringLiteral("\n\nEl ejercicio %1 ya tiene una declaración del período %2:\nelija otro período%3.")
        .arg(Ejercicio)
        .arg(EtiquetaPeriodo349(Codigo), Para);
}

} // namespace

QString TextoPeriodoDeclarado349(const QString &Codigo, int Ejercicio)
{
    return textoPeriodoDeclarado(Codigo, Ejercicio, QStringLiteral(" para la nueva liquidación"));
}

QString TextoPeriodoOcupado349(const QString &Codigo, int Ejercicio)
{
    return textoPeriodoDeclarado(Codigo, Ejercicio, QString());
}

QString EtiquetaPeriodo349(const QString &Periodo)
{
    if (Periodo.isEmpty())
        return {};
    // A second digit marks a month ("01" gives "01M"); anything else keeps its first character as
    // a quarter ("3" or "3T" gives "3T").
    if (Periodo.size() > 1 && Periodo.at(1).isDigit())
        return Periodo + QLatin1Char('M');
    return Periodo.left(1) + QLatin1Char('T');
}

QString CodigoPeriodo349(const QString &Tipo, const QString &Numero)
{
    if (Tipo != QLatin1String("M"))
        return Numero + Tipo;
    // A month is zero-padded to two digits: "5" gives "05"; a quarter joins number and letter: "1"
    // and "T" give "1T".
    return QStringLiteral("%1").arg(Numero.toInt(), 2, 10, QLatin1Char('0'));
}

Rango349 RangoPorDefecto349(const QString &Tipo, int Numero, int Ejercicio)
{
    const int meses = Tipo == QLatin1String("M") ? Numero : Numero * 3;
    const QDate desde(Ejercicio, 1, 1);
    // Quarter 2 gives 6 months, so 1 January to 1 July; month 12 or quarter 4 roll over to 1
    // January of the next year.
    return {desde, meses >= 12 ? QDate(Ejercicio + 1, 1, 1) : QDate(Ejercicio, meses + 1, 1)};
}

CambioPeriodicidad349 CorteCambioPeriodicidad349(const QDate &FinalEntregasExclusivo)
{
    // The cut is the first day of the month before the exclusive end: 1 April 2016 gives 1 March
    // 2016 and "02"; 1 January wraps to 1 December of the year before and "11".
    int mes = FinalEntregasExclusivo.month() - 1;
    int anio = FinalEntregasExclusivo.year();
    if (mes == 0) {
        mes = 12;
        --anio;
    }
    return {QDate(anio, mes, 1), QStringLiteral("%1").arg(mes - 1, 2, 10, QLatin1Char('0'))};
}

double UmbralCambioPeriodicidad349(int Ejercicio)
{
    // The agency's order: 100,000 in 2010 and 2011, 50,000 from 2012 on.
    return Ejercicio >= 2012 ? 50000.0 : 100000.0;
}

Soporte349 ReglaSoporte349(CasillaSoporte349 Casilla, const QString &Texto)
{
    Soporte349 s;
    // Only "X" marks anything; any other text clears every box and the type.
    if (Texto != QLatin1String("X"))
        return s;
    s.Casillas[std::size_t(Casilla)] = QStringLiteral("X");
    // The pre-printed box is marked but sets no TipoSoporte, so CasillasSoporte349 never shows it
    // back from a stored value.
    if (Casilla == CasillaSoporte349::Informatico)
        s.TipoSoporte = QStringLiteral("T");
    else if (Casilla == CasillaSoporte349::Magnetico)
        s.TipoSoporte = QStringLiteral("C");
    return s;
}

std::array<QString, 3> CasillasSoporte349(const QString &TipoSoporte)
{
    std::array<QString, 3> casillas;
    if (TipoSoporte == QLatin1String("T"))
        casillas[std::size_t(CasillaSoporte349::Informatico)] = QStringLiteral("X");
    else if (TipoSoporte == QLatin1String("C"))
        casillas[std::size_t(CasillaSoporte349::Magnetico)] = QStringLiteral("X");
    return casillas;
}
