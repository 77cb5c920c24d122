#include "modelo390/engine/ValorXml.h"

#include "app/FormatoNumerico.h"
#include "modelo390/engine/ErrorModelo390.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

QString ImporteXml(double Valor)
{
    if (!std::isfinite(Valor))
        throw ErrorModelo390("Un importe no es un número finito y no se puede escribir en el fichero XML");
    // The 15 significant digits first, so that a binary residue (0.1 + 0.2)
    // is the decimal value it stands for; the cents after.
    const double quince = QString::number(Valor, 'g', 15).toDouble();
    return FormatearNumero(QStringLiteral("0.##"), quince, QLatin1Char('.'), QLatin1Char(','));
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
