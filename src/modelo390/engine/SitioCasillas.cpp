/*
 * Finds boxes that hold a figure but have no place in the target year's file, and turns the first
 * one into a RechazoModelo390 at confirmation. conFigura decides whether a stored value counts.
 * CasillaSinSitio scans the catalogue in order, and ComprobarSitioCasillas formats the value and
 * names the box through the caller's callbacks.
 */
#include "modelo390/engine/SitioCasillas.h"

#include "app/FormatoNumerico.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ErrorModelo390.h"

namespace {

// For amount boxes, zero is empty: "0.00" is no figure and "12" is. Other boxes count when their
// trimmed text is not empty.
bool conFigura(const Casilla &c, const QVariant &Valor)
{
    if (Valor.isNull())
        return false;
    if (LlevaImporte(c.tipo)) {
        bool leido = false;
        const double importe = Valor.toDouble(&leido);
        // A text that reads as no number is a figure all the same.
        return !leido ? !Valor.toString().trimmed().isEmpty() : importe != 0;
    }
    return !Valor.toString().trimmed().isEmpty();
}

} // namespace

const Casilla *CasillaSinSitio(const CatalogoCasillas &Catalogo, FicheroCasilla Fichero,
                               const std::function<QVariant(const Casilla &)> &Valor)
{
    for (const Casilla &c : Catalogo.casillas()) {
        // Hidden boxes and those marked cargada are skipped without reading their value.
        if (c.visible && !c.cargada && !c.tieneSitio(Fichero) && conFigura(c, Valor(c)))
            return &c;
    }
    return nullptr;
}

void ComprobarSitioCasillas(const CatalogoCasillas &Catalogo, FicheroCasilla Fichero,
                            const std::function<QVariant(const Casilla &)> &Valor,
                            const std::function<QString(const Casilla &)> &Nombre)
{
    const Casilla *c = CasillaSinSitio(Catalogo, Fichero, Valor);
    if (!c)
        return;
    // Valor is read again for the box found. An amount that reads as a number is shown with two
    // decimals and thousands separators; anything else is shown as trimmed text.
    const QVariant valor = Valor(*c);
    bool leido = false;
    const double importe = valor.toDouble(&leido);
    const QString texto = LlevaImporte(c->tipo) && leido ? FormatearNumero(QStringLiteral("#,##0.00"), importe)
                                                         : valor.toString().trimmed();
    throw RechazoModelo390(QStringLiteral("%1 guarda %2, pero el fichero de este ejercicio no tiene sitio para "
                                          "ella: pulse \"Nueva Liquidación\" para hacer de nuevo la declaración sin "
                                          "esa casilla.")
                               .arg(Nombre(*c), texto)
                               .toStdString());
}
