#include "app/AvisosImporte.h"

#include "app/FormatoNumerico.h"
#include "platform/dataset/Tecleo.h"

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
    for (const QString &t : {tecleado, conComa}) {
        const std::optional<double> leido = LeerImporte(t);
        if (leido && *leido == Importe)
            return tecleado;
    }
    return Formateado;
}

QString MensajeImporteNoValido(const QString &Sujeto, const QString &Texto)
{
    const QString tecleado = ds::textoTecleado().trimmed();
    return QStringLiteral("%1 no admite \"%2\": no es un importe válido.")
        .arg(Sujeto, tecleado.isEmpty() ? Texto.trimmed() : tecleado);
}
