/*
 * Builds the notices that refuse an amount, and reads typed amounts. Each notice quotes what the
 * user typed (ds::textoTecleado, trimmed) when there is such text, and otherwise the text or
 * formatted value it is given. LeerImporteTecleado first refuses any exponent, then reads with the
 * program's decimal separator and thousands point, then checks the written decimals against the
 * company's count. On refusal it leaves the reason in Rechazo; on success it clears Rechazo.
 */
#include "app/AvisosImporte.h"

#include "app/FormatoNumerico.h"
#include "platform/dataset/Tecleo.h"
#include "platform/system/DecimalSeparator.h"

#include <optional>

QString NombreCasilla(int Pagina, const QString &Casilla)
{
    if (Pagina <= 0)
        return QStringLiteral("La casilla %1").arg(Casilla);
    return QStringLiteral("La casilla %1 de la página %2").arg(Casilla).arg(Pagina);
}

QString ImporteRechazado(double Importe, const QString &Formateado)
{
    const QString tecleado = ds::textoTecleado().trimmed();
    if (tecleado.isEmpty())
        return Formateado;
    // A point typed before the decimals reads as the separator, as the
    // boxes read it.
    QString conComa = tecleado;
    conComa.replace(QLatin1Char('.'), QLatin1Char(','));
    // The typed text is quoted only when one of these readings equals Importe exactly; otherwise
    // what was typed is not this amount and the formatted value is used.
    for (const QString &t : {tecleado, conComa}) {
        const std::optional<double> leido = LeerImporte(t);
        if (leido && *leido == Importe)
            return tecleado;
    }
    return Formateado;
}

namespace {

// The text a notice quotes: as typed when typing is behind it.
QString citado(const QString &Texto)
{
    const QString tecleado = ds::textoTecleado().trimmed();
    return tecleado.isEmpty() ? Texto.trimmed() : tecleado;
}

// The decimals written after the separator, without the zeros that end them.
int decimalesEscritos(const QString &Texto, QChar Separador)
{
    const qsizetype s = Texto.indexOf(Separador);
    if (s < 0)
        return 0;
    QString decimales = Texto.mid(s + 1);
    // With a comma separator, "1,500" has one written decimal and "3," has none.
    while (decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    return int(decimales.size());
}

} // namespace

QString MensajeImporteNoValido(const QString &Sujeto, const QString &Texto)
{
    return QStringLiteral("%1 no admite \"%2\": no es un importe válido.").arg(Sujeto, citado(Texto));
}

std::optional<double> LeerImporteTecleado(const QString &Sujeto, const QString &Texto, int Decimales,
                                          QString &Rechazo)
{
    const QString t = Texto.trimmed();
    const QChar coma = decimals::separator();
    const QChar punto = SeparadorMilesPrograma;
    // An exponent is no way of writing an amount: "1e5" is refused, not
    // read as 100.000.
    const bool exponente = t.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    const std::optional<double> valor = exponente ? std::nullopt : LeerImporte(t, coma, punto);
    if (!valor) {
        // The thousands-point hint is given only when the text holds that point and the two
        // separators differ.
        if (!exponente && punto != coma && t.contains(punto))
            Rechazo = QStringLiteral("%1 no admite \"%2\": el punto separa los miles de tres en tres, y los "
                                     "decimales se escriben tras una coma, como en 1.234,56.")
                          .arg(Sujeto, citado(Texto));
        else
            Rechazo = MensajeImporteNoValido(Sujeto, Texto);
        return std::nullopt;
    }
    // With Decimales 2, "1,234" is refused and "1,2300" passes.
    if (decimalesEscritos(t, coma) > Decimales) {
        Rechazo = Decimales == 0
                      ? QStringLiteral("%1 no admite \"%2\": los importes de la empresa no llevan decimales.")
                            .arg(Sujeto, citado(Texto))
                      : QStringLiteral("%1 no admite \"%2\": los importes de la empresa llevan como mucho %3 "
                                       "decimales.")
                            .arg(Sujeto, citado(Texto))
                            .arg(Decimales);
        return std::nullopt;
    }
    // Cleared so that a reused Rechazo never holds an earlier refusal after a success.
    Rechazo.clear();
    return valor;
}
