#include "modelo390/engine/ValorXml.h"

#include "modelo390/engine/ErrorModelo390.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

// Beyond the decimals any box keeps, short of a binary residue.
constexpr int DecimalesImporteXml = 7;

// A non-zero value rounded to 15 significant digits, so that a binary
// residue (0.1 + 0.2) is the decimal value it stands for: its digits
// without trailing zeros and the power of ten of the first one.
struct QuinceCifras {
    bool negativo;
    QString digitos;
    int exponente;
};

QuinceCifras quinceCifras(double Valor)
{
    // "d.dddddddddddddde+XX"
    const QString cientifica = QString::number(Valor, 'e', 14);
    const int e = int(cientifica.indexOf(QLatin1Char('e')));
    QString digitos = cientifica.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
    return {cientifica.startsWith(QLatin1Char('-')), digitos, cientifica.mid(e + 1).toInt()};
}

// In plain notation: the point after exponente + 1 digits.
QString plana(const QuinceCifras &c)
{
    const int entero = c.exponente + 1;
    QString texto;
    if (entero <= 0)
        texto = QStringLiteral("0.") + QString(-entero, QLatin1Char('0')) + c.digitos;
    else if (entero >= c.digitos.size())
        texto = c.digitos + QString(entero - c.digitos.size(), QLatin1Char('0'));
    else
        texto = c.digitos.left(entero) + QLatin1Char('.') + c.digitos.mid(entero);
    return c.negativo ? QLatin1Char('-') + texto : texto;
}

} // namespace

QString ImporteXml(double Valor)
{
    if (!std::isfinite(Valor))
        throw ErrorModelo390("Un importe no es un número finito y no se puede escribir en el fichero XML");
    // The decimal rounding of the value as held, in text: no new binary
    // residue comes of it.
    const double decimal = QString::number(Valor, 'f', DecimalesImporteXml).toDouble();
    if (decimal == 0)
        return QStringLiteral("0");
    return plana(quinceCifras(decimal));
}

QString TextoGeneral(double Valor)
{
    if (Valor == 0)
        return QStringLiteral("0");
    const QuinceCifras c = quinceCifras(Valor);
    if (c.exponente >= -5 && c.exponente < 15)
        return plana(c);
    QString mantisa = c.digitos.left(1);
    if (c.digitos.size() > 1)
        mantisa += QLatin1Char('.') + c.digitos.mid(1);
    return (c.negativo ? QStringLiteral("-") : QString()) + mantisa + QLatin1Char('E') + QString::number(c.exponente);
}

QString ValorXml(const QVariant &Valor, FormaValorXml Forma)
{
    if (Valor.isNull())
        return {};
    switch (Forma) {
    case FormaValorXml::Texto:
        return Valor.toString();
    case FormaValorXml::Importe:
        return ImporteXml(Valor.toDouble());
    case FormaValorXml::Entero:
        return QString::number(Valor.toLongLong());
    case FormaValorXml::Fecha: {
        // Spanish short date; the time only when it is not midnight.
        const QDateTime momento = Valor.typeId() == QMetaType::QDate ? Valor.toDate().startOfDay()
                                                                        : Valor.toDateTime();
        if (!momento.isValid())
            return {};
        QString texto = momento.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (momento.time() != QTime(0, 0))
            texto += QLatin1Char(' ') + momento.time().toString(QStringLiteral("H:mm:ss"));
        return texto;
    }
    }
    return {};
}

bool TieneValorXml(const QString &Escrito, FormaValorXml Forma)
{
    return !Escrito.isEmpty() && !(Forma == FormaValorXml::Importe && Escrito == QLatin1String("0"));
}
