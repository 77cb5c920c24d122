#include "app/Telefonos.h"

QString DigitosTexto(const QString &Texto)
{
    QString digitos;
    for (const QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

QString TelefonoEnAncho(const QString &Telefono, int Ancho)
{
    return DigitosTexto(Telefono).left(Ancho);
}
