/*
 * Formats one value into a fixed-width field appended to a record. FiltrarCampos upper-cases the
 * value and picks the padding by kind, while derecha and importe do the alignment.
 */
#include "app/FiltrarCampos.h"

#include "app/Mayusculas.h"

namespace {

// Right-aligned in `ancho` characters, filled on the left; a longer text
// keeps its first characters.
QString derecha(const QString &texto, int ancho, QChar relleno)
{
    // "42" in 5 filled with "0" gives "00042", and "ABCDEF" in 3 gives "ABC".
    return texto.size() >= ancho ? texto.left(ancho) : QString(ancho - texto.size(), relleno) + texto;
}

QString importe(QString texto, int ancho)
{
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo)
        texto.remove(QLatin1Char('-'));
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char(','));
    if (!negativo)
        return derecha(texto, ancho, QLatin1Char('0'));
    // "-1.234,56" in 8 becomes "123456", then "0123456" in 7, giving "N0123456".
    return (QLatin1Char('N') + derecha(texto, qMax(ancho - 1, 0), QLatin1Char('0'))).left(ancho);
}

} // namespace

void FiltrarCampos(QString &Registro, const QString &Campo, int Posiciones, int Tipo)
{
    // A zero or negative width appends nothing.
    if (Posiciones <= 0)
        return;
    const QString valor = MayusculasAZ(Campo);
    switch (Tipo) {
    case FiltroCerosIzquierda:
        Registro += derecha(valor, Posiciones, QLatin1Char('0'));
        break;
    case FiltroBlancosDerecha:
        // Truncation is on, so longer values are cut to the width.
        Registro += valor.leftJustified(Posiciones, QLatin1Char(' '), true);
        break;
    case FiltroImporte:
        Registro += importe(valor, Posiciones);
        break;
    case FiltroBlancosIzquierda:
        Registro += derecha(valor, Posiciones, QLatin1Char(' '));
        break;
    default:
        break;
    }
}
