#include "modelo390/engine/ComprobacionTotales.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/SumaCasillas.h"

#include <algorithm>
#include <vector>
#include <cmath>

namespace {

QString importe(double Valor, int Decimales)
{
    const QString decimales = Decimales > 0 ? QStringLiteral(".") + QString(Decimales, QLatin1Char('0')) : QString();
    return FormatearNumero(QStringLiteral("#,##0") + decimales, Valor);
}

// The amount with every decimal it holds, up to the seven a filing file
// writes, and at least Decimales.
QString importeEntero(double Valor, int Decimales)
{
    QString texto = FormatearNumero(QStringLiteral("#,##0.0000000"), Valor);
    while (texto.endsWith(QLatin1Char('0')) && texto.size() - texto.lastIndexOf(QLatin1Char(',')) - 1 > Decimales)
        texto.chop(1);
    return texto;
}

// Whether the amount holds more decimals than Decimales, beyond the residue
// of binary arithmetic.
bool conMasDecimales(double Valor, int Decimales)
{
    return std::fabs(Valor - Redondear(Valor, Decimales)) > std::max(1e-4 * std::pow(10.0, 2 - Decimales),
                                                                       std::fabs(Valor) * 1e-15);
}

// "la casilla 02 de la página 2", within a sentence.
QString nombreEnFrase(const ClaveCasilla &Clave)
{
    QString nombre = NombreCasilla(Clave.pagina, Clave.casilla);
    nombre[0] = nombre[0].toLower();
    return nombre;
}

// The step that computes Calculada again in the window: another amount
// typed into the open box Abierta, left, then the earlier one typed back;
// without an open box, a new return.
QString paso(const std::optional<ClaveCasilla> &Abierta, const QString &Accion)
{
    if (!Abierta)
        return QStringLiteral("pulse \"Nueva Liquidación\" para calcular de nuevo la declaración antes de "
                              "confirmarla.");
    return QStringLiteral("teclee otro importe en %1 y salga de ella para %2 (después puede volver a teclear el que "
                          "tenía) antes de confirmar la declaración.")
        .arg(nombreEnFrase(*Abierta), Accion);
}

// A box whose change moves no other box but the totals: no base with a
// rate, which writes its quota.
bool sinTipo(const CatalogoCasillas &Catalogo, const ClaveCasilla &Clave)
{
    const Casilla *c = Catalogo.buscar(Clave);
    return c && (!(c->reglas & ReglaBase) || c->porcentaje() == 0);
}

std::optional<ClaveCasilla> casillaQueSuma(const CatalogoCasillas &Catalogo, const ClaveCasilla &Total,
                                           const CasillaAbierta &Abierta, int Profundidad)
{
    const SumaCasillas *suma = nullptr;
    for (const SumaCasillas &s : Catalogo.sumas())
        if (s.destino == Total)
            suma = &s;
    if (!suma || Profundidad > 8)
        return std::nullopt;
    for (const SumaCasillas::Termino &t : suma->terminos) {
        if (Abierta(t.casilla))
            return t.casilla;
        if (std::optional<ClaveCasilla> c = casillaQueSuma(Catalogo, t.casilla, Abierta, Profundidad + 1))
            return c;
    }
    return std::nullopt;
}

} // namespace

std::optional<ClaveCasilla> CasillaQueSuma(const CatalogoCasillas &Catalogo, const ClaveCasilla &Total,
                                           const CasillaAbierta &Abierta)
{
    // Typed back as it was, a box without a rate leaves the return as it
    // was but for the totals; a base with a rate would write its quota.
    if (std::optional<ClaveCasilla> c = casillaQueSuma(
            Catalogo, Total, [&](const ClaveCasilla &k) { return sinTipo(Catalogo, k) && Abierta(k); }, 0))
        return c;
    return casillaQueSuma(Catalogo, Total, Abierta, 0);
}

void ComprobarTotalesCasillas(const CatalogoCasillas &Catalogo,
                              const std::function<double(const ClaveCasilla &)> &Importe, int Decimales,
                              const std::function<bool(const SumaCasillas &)> &Comprueba,
                              const CasillaAbierta &Abierta)
{
    for (const SumaCasillas &suma : Catalogo.sumas()) {
        if (!Comprueba(suma))
            continue;
        // Each term as it is filed, to the cent, then their sum.
        long double partes = 0.0L;
        for (const SumaCasillas::Termino &t : suma.terminos) {
            const long double v = Redondear(Importe(t.casilla), Decimales);
            partes += t.signo < 0 ? -v : v;
        }
        const double debe = Redondear(double(partes), Decimales);
        const double tiene = Redondear(Importe(suma.destino), Decimales);
        if (debe == tiene)
            continue;
        throw ErrorModelo390(QStringLiteral("%1 tiene %2, pero las casillas que la forman dan %3: %4")
                                 .arg(NombreCasilla(suma.destino.pagina, suma.destino.casilla),
                                      importe(tiene, Decimales), importe(debe, Decimales),
                                      paso(CasillaQueSuma(Catalogo, suma.destino, Abierta),
                                           QStringLiteral("que se sume de nuevo")))
                                 .toStdString());
    }
}

bool TotalDePaginasAnterior(const SumaCasillas &Suma)
{
    return Suma.destino.pagina >= 2 && Suma.destino.pagina <= 4;
}

bool TotalComprobadoModelo390Anterior(const SumaCasillas &Suma, bool Reparto)
{
    const ClaveCasilla &d = Suma.destino;
    return TotalDePaginasAnterior(Suma)
           || (!Reparto && d.pagina == 6 && (d.casilla == QLatin1String("84") || d.casilla == QLatin1String("86")));
}

bool TotalComprobadoModelo390(const DisenoModelo390 &Diseno, const SumaCasillas &Suma)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    return (Suma.destino.pagina >= 2 && Suma.destino.pagina < l.pagina) || Suma.destino == l.clave(l.bienesUsados);
}

void ComprobarTotalesModelo390(const DisenoModelo390 &Diseno,
                               const std::function<double(const ClaveCasilla &)> &Importe, int Decimales,
                               const CasillaAbierta &Abierta)
{
    // A computed box stored with more decimals than an amount holds (box 92
    // of a return kept before its share was held to the cent) would be
    // filed with them, while the box shows it rounded.
    const ClaveCasilla atribuible = Diseno.liquidacion.clave(Diseno.liquidacion.atribuibleEstado);
    std::vector<ClaveCasilla> calculadas = {atribuible};
    for (const SumaCasillas &s : Diseno.catalogo.sumas())
        if (TotalComprobadoModelo390(Diseno, s))
            calculadas.push_back(s.destino);
    for (const ClaveCasilla &c : calculadas) {
        const double valor = Importe(c);
        if (!conMasDecimales(valor, Decimales))
            continue;
        // The share follows the settlement, which a changed quota (or base)
        // of page 2 computes again; a total follows the boxes it adds.
        std::optional<ClaveCasilla> abierta;
        if (c == atribuible) {
            for (const unsigned regla : {unsigned(ReglaCuota), unsigned(ReglaBase)})
                for (const Casilla &k : Diseno.catalogo.casillas())
                    if (!abierta && k.clave.pagina == 2 && (k.reglas & regla) && Abierta(k.clave))
                        abierta = k.clave;
        } else {
            abierta = CasillaQueSuma(Diseno.catalogo, c, Abierta);
        }
        throw ErrorModelo390(QStringLiteral("%1 tiene %2, con más decimales de los %3 que lleva un importe: %4")
                                 .arg(NombreCasilla(c.pagina, c.casilla), importeEntero(valor, Decimales))
                                 .arg(Decimales)
                                 .arg(paso(abierta, QStringLiteral("que se calcule de nuevo")))
                                 .toStdString());
    }
    ComprobarTotalesCasillas(Diseno.catalogo, Importe, Decimales,
                             [&](const SumaCasillas &s) { return TotalComprobadoModelo390(Diseno, s); }, Abierta);
}

