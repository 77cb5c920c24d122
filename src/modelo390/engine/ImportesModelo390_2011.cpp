/*
 * Moves amounts between numbers and record text. The record keeps amounts with a decimal comma,
 * and the copy made for the filing file uses a decimal point. EsImporteModelo390_2011 chooses
 * which layout fields count as amounts. Writing from box values goes through
 * TextoImporteModelo390_2011, which rejects values that are not finite or that are too wide.
 */
#include "modelo390/engine/ImportesModelo390_2011.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/ValorXml.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <cmath>

namespace {

// Points are turned into commas on the way into the record and back into points for the file.
const QChar Coma = QLatin1Char(',');
const QChar Punto = QLatin1Char('.');

// A null variant becomes an empty string, so callers treat a missing value as an empty one.
QString texto(const QVariant &Valor)
{
    return Valor.isNull() ? QString() : Valor.toString();
}

} // namespace

QString TextoImporteModelo390_2011(double Valor, const ClaveCasilla &Casilla)
{
    const QString casilla = NombreCasilla(Casilla.pagina, Casilla.casilla);
    // NaN and infinities are refused before formatting, since no text of theirs can be stored.
    if (!std::isfinite(Valor))
        throw RechazoModelo390(
            QStringLiteral("%1 no tiene un importe que se pueda guardar").arg(casilla).toStdString());
    const QString resultado = TextoGeneral(Valor).replace(Punto, Coma);
    if (resultado.size() > AnchoImporteModelo390_2011)
        throw RechazoModelo390(QStringLiteral("%1 no admite el importe %2: no cabe en los %3 caracteres que "
                                              "guarda la declaración.")
                                   .arg(casilla, ImporteRechazado(Valor, resultado))
                                   .arg(AnchoImporteModelo390_2011)
                                   .toStdString());
    return resultado;
}

std::optional<double> LeerImporteModelo390_2011(const QString &Texto)
{
    // The text is read with a decimal comma after points become commas, so "12.5" and "12,5" both
    // give 12.5.
    QString numero = Texto;
    numero.replace(Punto, Coma);
    return LeerNumero(numero, Coma);
}

std::optional<QString> MostrarImporteModelo390_2011(const QString &Texto)
{
    // An empty text or "0" shows as blank rather than "0,00". Unreadable text gives nullopt, so
    // the caller can tell a bad value from an empty one.
    if (Texto.isEmpty() || Texto == QLatin1String("0"))
        return QString();
    const std::optional<double> valor = LeerImporteModelo390_2011(Texto);
    if (!valor)
        return std::nullopt;
    // With a comma for decimals and a point for thousands, 1234.5 shows as "1.234,50".
    return FormatearNumero(QStringLiteral("#,##0.00"), *valor, Coma, Punto);
}

bool EsImporteModelo390_2011(int Indice)
{
    // The caller must pass an index inside the layout's fields, because the index is not checked
    // here.
    const xmlds::XmlRecordField &campo = RegistroModelo390_2011().fields()[size_t(Indice)];
    return campo.kind == xmlds::XmlValueKind::Text
           && (campo.size == AnchoImporteModelo390_2011 || campo.name == QLatin1String("ResRegGeneral"));
}

void NormalizarImportesModelo390_2011(ds::RecordValues &Registro)
{
    for (int i = 0; i < Registro.size(); ++i) {
        if (!EsImporteModelo390_2011(i))
            continue;
        QString valor = texto(Registro[i]);
        // A blank amount is stored as "0", so an amount field in a normalised record is never
        // empty.
        if (valor.isEmpty())
            valor = QStringLiteral("0");
        valor.replace(Punto, Coma);
        Registro[i] = valor;
    }
}

ds::RecordValues ImportesFicheroModelo390_2011(const ds::RecordValues &Registro)
{
    // The caller's record stays in comma form. Only text that reads as a number gets its commas
    // turned into points, so "1,5" becomes "1.5", and unreadable text passes through unchanged.
    ds::RecordValues copia = Registro;
    for (int i = 0; i < copia.size(); ++i) {
        if (!EsImporteModelo390_2011(i))
            continue;
        QString valor = texto(copia[i]);
        if (valor.isEmpty())
            valor = QStringLiteral("0");
        else if (LeerNumero(valor, Coma))
            valor.replace(Coma, Punto);
        copia[i] = valor;
    }
    return copia;
}

void EscribirCasillasModelo390_2011(const ValoresCasillas &Valores, ds::RecordValues &Registro)
{
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2011();
    for (const Casilla &c : CatalogoModelo390_2011().casillas()) {
        // Boxes with no amount, or with no value given, leave their record field untouched.
        if (!LlevaImporte(c.tipo) || !Valores.contiene(c.clave))
            continue;
        const int i = registro.indexOf(c.columna);
        // A catalogue column missing from the layout raises ErrorModelo390, not the
        // RechazoModelo390 that is used for refused amounts.
        if (i < 0)
            throw ErrorModelo390(QStringLiteral("La declaración no tiene el campo %1").arg(c.columna).toStdString());
        const QVariant valor = Valores.valor(c.clave);
        // A null value clears the field. Fields written before a throw from
        // TextoImporteModelo390_2011 stay written in Registro.
        Registro[i] = valor.isNull() ? QVariant() : QVariant(TextoImporteModelo390_2011(valor.toDouble(), c.clave));
    }
}
