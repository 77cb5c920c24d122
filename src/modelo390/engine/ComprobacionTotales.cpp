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

} // namespace

void ComprobarTotalesCasillas(const CatalogoCasillas &Catalogo,
                              const std::function<double(const ClaveCasilla &)> &Importe, int Decimales,
                              const std::function<bool(const SumaCasillas &)> &Comprueba)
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
        throw ErrorModelo390(QStringLiteral("%1 tiene %2, pero las casillas que la forman dan %3: vuelva a teclear "
                                            "una de ellas para calcularla antes de confirmar la declaración.")
                                 .arg(NombreCasilla(suma.destino.pagina, suma.destino.casilla),
                                      importe(tiene, Decimales), importe(debe, Decimales))
                                 .toStdString());
    }
}

bool TotalComprobadoModelo390(const DisenoModelo390 &Diseno, const SumaCasillas &Suma)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    return (Suma.destino.pagina >= 2 && Suma.destino.pagina < l.pagina) || Suma.destino == l.clave(l.bienesUsados);
}

void ComprobarTotalesModelo390(const DisenoModelo390 &Diseno,
                               const std::function<double(const ClaveCasilla &)> &Importe, int Decimales)
{
    // A computed box stored with more decimals than an amount holds (box 92
    // of a return kept before its share was held to the cent) would be
    // filed with them, while the box shows it rounded.
    std::vector<ClaveCasilla> calculadas = {Diseno.liquidacion.clave(Diseno.liquidacion.atribuibleEstado)};
    for (const SumaCasillas &s : Diseno.catalogo.sumas())
        if (TotalComprobadoModelo390(Diseno, s))
            calculadas.push_back(s.destino);
    for (const ClaveCasilla &c : calculadas) {
        const double valor = Importe(c);
        if (!conMasDecimales(valor, Decimales))
            continue;
        throw ErrorModelo390(QStringLiteral("%1 tiene %2, con más decimales de los %3 que lleva un importe: vuelva a "
                                            "teclear una de las casillas que la calculan antes de confirmar la "
                                            "declaración.")
                                 .arg(NombreCasilla(c.pagina, c.casilla), importeEntero(valor, Decimales))
                                 .arg(Decimales)
                                 .toStdString());
    }
    ComprobarTotalesCasillas(Diseno.catalogo, Importe, Decimales,
                             [&](const SumaCasillas &s) { return TotalComprobadoModelo390(Diseno, s); });
}
