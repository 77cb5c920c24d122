/*
 * Turns a FilaSuma, whose terms are written as text, into a SumaCasillas.
 */
#include "modelo390/engine/SumaDesdeTexto.h"

#include <QRegularExpression>
#include <QString>

SumaCasillas LeerSumaCasillas(const FilaSuma &fila)
{
    SumaCasillas suma;
    suma.destino = {fila.pagina, QString::fromLatin1(fila.casilla)};
    suma.redondeada = fila.redondeada;
    // A term is an optional sign, an optional one-digit page with a colon, and a box number. "500
    // - 2:34" gives +500 on the row's page and -34 on page 2, and text matching no term is
    // skipped.
    static const QRegularExpression termino(QStringLiteral("([+-]?)\\s*(?:(\\d):)?(\\d+)"));
    auto it = termino.globalMatch(QString::fromLatin1(fila.terminos));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        SumaCasillas::Termino t;
        t.signo = m.captured(1) == QLatin1String("-") ? -1 : 1;
        t.casilla.pagina = m.captured(2).isEmpty() ? fila.pagina : m.captured(2).toInt();
        t.casilla.casilla = m.captured(3);
        suma.terminos.push_back(t);
    }
    return suma;
}
