/*
 * Moves each code unit from a to z down by 32 to its capital and copies every other character.
 */
#include "app/Mayusculas.h"

QString MayusculasAZ(const QString &Texto)
{
    QString resultado = Texto;
    for (QChar &c : resultado)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return resultado;
}
