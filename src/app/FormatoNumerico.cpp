#include "app/FormatoNumerico.h"

#include "platform/system/DecimalSeparator.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The parts of one mask section.
struct Seccion {
    QString antes;       // text before the number
    QString despues;     // text after the number
    // Whole-part placeholders counted from the first '0' on: "#,##0" gives 1 and "0#" gives 2.
    int enterosMinimos = 0;
    // Position of the last '0' after the point: "0.0#" gives 1 and "0.#0" gives 2.
    int decimalesMinimos = 0;
    int decimalesMaximos = 0;
    bool miles = false;
};

// Splits a mask into its sections on ";" outside quotes.
QStringList secciones(const QString &mascara)
{
    QStringList partes;
    QString actual;
    QChar comilla;
    // Quote characters stay in the section for analizar to read, and an unclosed quote runs to the
    // end, so no ';' after it splits.
    for (QChar c : mascara) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            comilla = c;
        } else if (c == QLatin1Char(';')) {
            partes << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    partes << actual;
    return partes;
}

// Reads left to right: placeholders or the first '.' start the number, and the first other
// character after it ends the number. For example, "$ #,##0.00 €" gives antes "$ ", miles,
// enterosMinimos 1, both decimal counts 2 and despues " €".
Seccion analizar(const QString &texto)
{
    Seccion s;
    bool enNumero = false;  // a placeholder has been seen
    bool tras = false;      // text after the number has started
    bool decimal = false;   // the decimal point has been seen
    int enterosDesdeCero = 0;
    bool ceroEntero = false;
    QChar comilla;
    for (QChar c : texto) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            else
                (enNumero ? s.despues : s.antes) += c;
            continue;
        }
        const bool marcador = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            comilla = c;
            if (enNumero)
                tras = true;
        } else if (marcador && !tras) {
            enNumero = true;
            if (decimal) {
                ++s.decimalesMaximos;
                if (c == QLatin1Char('0'))
                    s.decimalesMinimos = s.decimalesMaximos;
            } else {
                if (c == QLatin1Char('0'))
                    ceroEntero = true;
                if (ceroEntero)
                    ++enterosDesdeCero;
            }
        } else if (c == QLatin1Char('.') && !tras && !decimal) {
            decimal = true;
            enNumero = true;
        } else if (c == QLatin1Char(',') && !tras && !decimal) {
            s.miles = true;
        } else if (enNumero) {
            tras = true;
            s.despues += c;
        } else {
            s.antes += c;
        }
    }
    s.enterosMinimos = enterosDesdeCero;
    return s;
}

// The decimal digits of |valor| to 18 significant digits (as an extended
// value holds a double), rounded half away from zero to `decimales` places:
// the whole part and the fraction.
void digitos(double valor, int decimales, QString &entero, QString &fraccion)
{
    // "d.ddddddddddddddddde+XX": the C locale of QString::number, not the process's.
    const QString cientifico = QString::number(std::fabs(valor), 'e', 17);
    const int e = cientifico.indexOf(QLatin1Char('e'));
    QString mantisa = cientifico.left(e);
    // Dropping the point leaves 18 digits, and the exponent tells how many are whole: 1234.5 gives
    // "123450000000000000" and exponent 3.
    mantisa.remove(1, 1);
    const int exponente = cientifico.mid(e + 1).toInt();

    // Digits with the point after position `punto`.
    QString cifras = mantisa;
    // A value below 1 gets leading zeros so that one whole digit precedes the point: 0.0123 has
    // exponent -2, so punto is -1, two zeros are prepended and punto becomes 1.
    int punto = exponente + 1;
    if (punto <= 0) {
        cifras.prepend(QString(1 - punto, QLatin1Char('0')));
        punto = 1;
    }
    const int guardar = punto + decimales;
    if (guardar < cifras.size()) {
        // Only the first dropped digit decides the rounding. For 9.996 to two decimals, "999" is
        // kept, the carry turns it to "000", and the prepended 1 with punto 2 gives whole part
        // "10" and fraction "00".
        const bool subir = cifras[guardar] >= QLatin1Char('5');
        cifras.truncate(qMax(guardar, 0));
        if (subir) {
            int i = cifras.size() - 1;
            while (i >= 0 && cifras[i] == QLatin1Char('9')) {
                cifras[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                cifras[i] = QChar(cifras[i].unicode() + 1);
            } else {
                cifras.prepend(QLatin1Char('1'));
                ++punto;
            }
        }
    }
    if (cifras.size() < punto + decimales)
        cifras += QString(punto + decimales - cifras.size(), QLatin1Char('0'));
    entero = cifras.left(punto);
    fraccion = cifras.mid(punto, decimales);
    // A zero whole part becomes empty, so "#.##" of 0.5 writes nothing before the point; only
    // enterosMinimos brings zeros back.
    while (entero.size() > 1 && entero.front() == QLatin1Char('0'))
        entero.remove(0, 1);
    if (entero == QLatin1String("0"))
        entero.clear();
}

// Puts the separator before each digit that has a multiple of three digits after it: "1234567"
// becomes "1.234.567".
QString agrupar(const QString &entero, QChar separador)
{
    QString resultado;
    for (int i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0)
            resultado += separador;
        resultado += entero[i];
    }
    return resultado;
}

QString general(double valor, QChar separadorDecimal)
{
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('.'), separadorDecimal);
    return texto;
}

// Writes the absolute value, never a sign. For example, "#,##0.0#" of 1234.5 gives digits "1234"
// and "50", the fraction is trimmed to "5", and the result is "1.234,5".
QString escribir(const Seccion &s, double valor, QChar separadorDecimal, QChar separadorMiles)
{
    QString entero;
    QString fraccion;
    digitos(valor, s.decimalesMaximos, entero, fraccion);
    while (fraccion.size() > s.decimalesMinimos && fraccion.back() == QLatin1Char('0'))
        fraccion.chop(1);
    if (entero.size() < s.enterosMinimos)
        entero.prepend(QString(s.enterosMinimos - entero.size(), QLatin1Char('0')));
    if (s.miles)
        entero = agrupar(entero, separadorMiles);
    QString numero = entero;
    if (!fraccion.isEmpty())
        numero += separadorDecimal + fraccion;
    return s.antes + numero + s.despues;
}

bool esCero(const Seccion &s, double valor)
{
    QString entero;
    QString fraccion;
    digitos(valor, s.decimalesMaximos, entero, fraccion);
    return entero.isEmpty() && fraccion.count(QLatin1Char('0')) == fraccion.size();
}

} // namespace

QString FormatearNumero(const QString &Mascara, double Valor, QChar SeparadorDecimal, QChar SeparadorMiles)
{
    if (Mascara.isEmpty())
        return general(Valor, SeparadorDecimal);
    const QStringList partes = secciones(Mascara);
    const Seccion positiva = analizar(partes[0]);
    // The zero test uses the positive section even for negative values, and the chosen section is
    // written with 0, so no '-' appears.
    if (esCero(positiva, Valor)) {
        const Seccion &cero = partes.size() > 2 && !partes[2].isEmpty() ? analizar(partes[2]) : positiva;
        return escribir(cero, 0, SeparadorDecimal, SeparadorMiles);
    }
    if (Valor < 0) {
        if (partes.size() > 1 && !partes[1].isEmpty())
            return escribir(analizar(partes[1]), Valor, SeparadorDecimal, SeparadorMiles);
        // Without a negative section the sign also precedes the leading text: "$ 0" of -5 gives
        // "-$ 5".
        return QLatin1Char('-') + escribir(positiva, Valor, SeparadorDecimal, SeparadorMiles);
    }
    return escribir(positiva, Valor, SeparadorDecimal, SeparadorMiles);
}

QString FormatearNumero(const QString &Mascara, double Valor)
{
    return FormatearNumero(Mascara, Valor, decimals::separator(), SeparadorMilesPrograma);
}

// Copies the accepted characters into c, turning the decimal separator into '.', and converts only
// when the whole trimmed text was consumed: "-1,5e3" with ',' gives -1500.
std::optional<double> LeerNumero(const QString &Texto, QChar SeparadorDecimal)
{
    const QString t = Texto.trimmed();
    int i = 0;
    QString c;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        c += t[i++];
    int cifras = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        c += t[i++];
        ++cifras;
    }
    if (i < t.size() && t[i] == SeparadorDecimal) {
        c += QLatin1Char('.');
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            c += t[i++];
            ++cifras;
        }
    }
    // Digits on either side of the separator count, so ",5" and "5," are read, while a lone sign
    // or separator is not.
    if (cifras == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        c += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            c += t[i++];
        int exponente = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            c += t[i++];
            ++exponente;
        }
        if (exponente == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double valor = c.toDouble(&ok); // QString::toDouble reads the C locale
    if (!ok)
        return std::nullopt;
    return valor;
}

std::optional<double> LeerNumero(const QString &Texto)
{
    return LeerNumero(Texto, decimals::separator());
}

// Checks the thousands groups, removes them and passes the rest to LeerNumero: "-12.000,5" gives
// sign "-" and groups "12" and "000", and is read as "-12000,5".
std::optional<double> LeerImporte(const QString &Texto, QChar SeparadorDecimal, QChar SeparadorMiles)
{
    const QString t = Texto.trimmed();
    if (SeparadorMiles == SeparadorDecimal || !t.contains(SeparadorMiles))
        return LeerNumero(t, SeparadorDecimal);
    // Only the part before the first decimal separator is grouped, so a thousands separator after
    // it reaches LeerNumero, which rejects "1,234.5".
    const qsizetype decimal = t.indexOf(SeparadorDecimal);
    QString entera = decimal < 0 ? t : t.left(decimal);
    QString signo;
    if (entera.startsWith(QLatin1Char('+')) || entera.startsWith(QLatin1Char('-'))) {
        signo = entera.left(1);
        entera.remove(0, 1);
    }
    const QStringList grupos = entera.split(SeparadorMiles);
    // "0.125" is no grouped number: a first group that begins with a zero
    // leaves nothing to group.
    if (grupos.front().startsWith(QLatin1Char('0')))
        return std::nullopt;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString &g = grupos[i];
        const bool cifras = std::all_of(g.begin(), g.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
        const bool tamano = i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3;
        if (!cifras || !tamano)
            return std::nullopt;
    }
    return LeerNumero(signo + grupos.join(QString()) + (decimal < 0 ? QString() : t.mid(decimal)), SeparadorDecimal);
}

std::optional<double> LeerImporte(const QString &Texto)
{
    return LeerImporte(Texto, decimals::separator(), SeparadorMilesPrograma);
}
