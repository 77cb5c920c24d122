#include "modelo390/engine/ValorXml.h"

#include "modelo390/engine/ErrorModelo390.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

QString ImporteXml(double Valor)
{
    if (!std::isfinite(Valor))
        throw ErrorModelo390("Un importe no es un número finito y no se puede escribir en el fichero XML");
    if (Valor == 0)
        return QStringLiteral("0");
    // The 15 significant digits, so that a binary residue (0.1 + 0.2) is the
    // decimal value it stands for, as "d.dddddddddddddde+XX".
    const QString cientifica = QString::number(Valor, 'e', 14);
    const int e = int(cientifica.indexOf(QLatin1Char('e')));
    const bool negativo = cientifica.startsWith(QLatin1Char('-'));
    QString digitos = cientifica.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponente = cientifica.mid(e + 1).toInt();
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
    // Then placed in plain notation: the point after exponente + 1 digits.
    const int entero = exponente + 1;
    QString texto;
    if (entero <= 0)
        texto = QStringLiteral("0.") + QString(-entero, QLatin1Char('0')) + digitos;
    else if (entero >= digitos.size())
        texto = digitos + QString(entero - digitos.size(), QLatin1Char('0'));
    else
        texto = digitos.left(entero) + QLatin1Char('.') + digitos.mid(entero);
    return negativo ? QLatin1Char('-') + texto : texto;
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
