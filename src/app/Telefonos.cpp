/*
 * Reduces telephone texts to their digits and to a nine-digit Spanish national number, and words
 * the notice given when a company's telephone cannot be copied into a return's box.
 */
#include "app/Telefonos.h"

namespace {

constexpr int CifrasTelefono = 9;

} // namespace

QString DigitosTexto(const QString &Texto)
{
    QString digitos;
    for (const QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

std::optional<QString> TelefonoNacional(const QString &Telefono)
{
    QString digitos = DigitosTexto(Telefono);
    // An empty or blank text gives an empty number, not a failure; a text with no digits at all,
    // such as "n/a", goes on and fails the length test.
    if (Telefono.trimmed().isEmpty())
        return QString();
    // The "+" may stand apart or in brackets: "+34 ...", "(+34) ...".
    const QString inicio = Telefono.trimmed().remove(QLatin1Char('(')).trimmed();
    // "(+34) 963 45 67 89" reads here as "+34) ...", its digits are "34963456789", and dropping
    // the prefix leaves "963456789"; "0034..." needs no "+", while "34..." without "+" keeps its
    // 34 and fails at eleven digits.
    if (inicio.startsWith(QLatin1Char('+')) && digitos.startsWith(QLatin1String("34")))
        digitos.remove(0, 2);
    else if (digitos.startsWith(QLatin1String("0034")))
        digitos.remove(0, 4);
    if (digitos.size() != CifrasTelefono)
        return std::nullopt;
    return digitos;
}

QString AvisoTelefonoNoCopiado(const QString &Casilla, const QString &Telefono)
{
    QString casilla = Casilla;
    if (!casilla.isEmpty())
        casilla[0] = casilla[0].toLower();
    return QStringLiteral("El teléfono \"%1\" de la ficha de la empresa no es un número de nueve cifras: %2 queda "
                          "vacía.")
        .arg(Telefono.trimmed(), casilla);
}
