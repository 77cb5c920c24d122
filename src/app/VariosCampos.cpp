/*
 * Formats the values of described fields for display: qvGetText, the display handler shared by
 * every field with a TqvCampo descriptor, chooses between the hidden text, the plain text and the
 * descriptor's formatted value between its fixed texts, and textoValor picks the format by the
 * descriptor's kind. Showing an amount also keeps an edited one rounded to the descriptor's
 * decimals. ContarRegistrosQuery builds a count from a list query's text and runs it on the
 * session's connection.
 */
#include "app/ErrorBaseDatos.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloSesion.h"
#include "app/Varios.h"
#include "components/qvCampo.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QStringList>

#include <exception>

namespace {

// An amount shown while it is being edited is also kept rounded to the
// descriptor's decimals.
void redondearEnEdicion(ds::Field &campo, const TqvCampo &descriptor)
{
    // Nothing happens while browsing or for a read-only field; the field is written only when
    // rounding changed it, e.g. 12.3456 at 2 decimals is stored back as 12.35.
    if (!ds::isEditState(campo.dataSet()->state()) || campo.readOnly())
        return;
    try {
        const double valor = campo.asFloat();
        const double redondeado = Redondear(valor, descriptor.Decimales);
        if (valor != redondeado)
            campo.setAsFloat(redondeado);
    } catch (const std::exception &e) {
        // A rounding failure, such as ErrorRedondeo for an amount too large for the truncation, is
        // reported here and the field keeps its value.
        ErrorNoBaseDatos(e);
    }
}

QString textoValor(ds::Field &campo, const TqvCampo &descriptor)
{
    switch (descriptor.Tipo) {
    case qvTipoImporte: {
        // A CambioMoneda of 0 counts as 1; otherwise the amount is shown divided by it, e.g. 100
        // with CambioMoneda 4 shows 25 through the mask.
        const double divisor = descriptor.CambioMoneda == 0 ? 1 : descriptor.CambioMoneda;
        const QString texto = FormatearNumero(descriptor.MascaraVisualizacion, campo.asFloat() / divisor);
        // The text was built from the value as read, before the field is rounded.
        redondearEnEdicion(campo, descriptor);
        return texto;
    }
    case qvTipoCantidad:
    case qvTipoPorcentaje:
        return FormatearNumero(descriptor.MascaraVisualizacion, campo.asFloat());
    case qvTipoFecha: {
        // The field's own display format is set, but the text is built from the date's parts, so
        // any time of day is dropped: 25 December 2020 at 10:30 shows as 25/12/2020; a null date
        // gives an empty text.
        campo.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        if (campo.isNull())
            return {};
        const QDate fecha = campo.asDateTime().date();
        return QDate(fecha.year(), fecha.month(), fecha.day()).toString(QStringLiteral("dd/MM/yyyy"));
    }
    case qvTipoFechaHora:
        campo.setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));
        return campo.asString();
    case qvTipoHora:
        campo.setDisplayFormat(QStringLiteral("hh:nn"));
        return campo.asString();
    case qvTipoLogico:
        // A logical field shows no text.
        return {};
    default: // plain, text and memo kinds
        return campo.asString();
    }
}

} // namespace

void qvGetText(ds::Field &Sender, QString &Text, bool)
{
    // Only the library's datasets give their fields a TqvCampo.
    const auto *descriptor = dynamic_cast<const TqvCampo *>(Sender.displayDescriptor());
    // A field without a TqvCampo keeps the text it came with.
    if (!descriptor)
        return;
    // A descriptor whose level is below the user's access level shows only its hidden text; one
    // without GetText shows the field's plain text.
    if (descriptor->AccesoVisualizacion < NivelAccesoUsuario)
        Text = descriptor->TextoNoAccesoVisualizacion;
    else if (!descriptor->GetText)
        Text = Sender.asString();
    else
        Text = descriptor->TextoFijoAnterior + textoValor(Sender, *descriptor) + descriptor->TextoFijoPosterior;
}

bool ContarRegistrosQuery(TqvIBQuery &ConsultaOriginal)
{
    try {
        TqvIBQuery cuenta;
        cuenta.setDatabase(&DatosSesion->BaseDatos);
        cuenta.setTransaction(&DatosSesion->IBTransaccion);

        // From the FROM line (never the first) to the line before the last,
        // which is the list's ORDER BY line.
        const QStringList &lineas = ConsultaOriginal.sql();
        // Example: lines "SELECT A, B", "FROM T", "WHERE X = :P", "ORDER BY A" give "SELECT
        // COUNT(*) AS CUENTA", "FROM T", "WHERE X = :P"; when no FROM line is found only the first
        // line is kept.
        QStringList texto{QStringLiteral("SELECT COUNT(*) AS CUENTA")};
        int desde = -1;
        for (int i = 1; i < lineas.size() && desde < 0; ++i)
            if (lineas[i].toUpper().contains(QLatin1String("FROM ")))
                desde = i;
        if (desde > 0)
            texto += lineas.mid(desde, lineas.size() - 1 - desde);
        cuenta.setSql(texto);
        // The original's parameter values go with it so the same rows are counted; the query is
        // opened and closed at once, and the count itself is not read.
        cuenta.params().assignValues(ConsultaOriginal.params());
        cuenta.open();
        cuenta.close();
        return true;
    } catch (const std::exception &e) {
        ErrorNoBaseDatos(e);
    }
}
