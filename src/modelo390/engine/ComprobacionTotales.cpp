#include "modelo390/engine/ComprobacionTotales.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/SumaCasillas.h"

namespace {

QString importe(double Valor, int Decimales)
{
    const QString decimales = Decimales > 0 ? QStringLiteral(".") + QString(Decimales, QLatin1Char('0')) : QString();
    return FormatearNumero(QStringLiteral("#,##0") + decimales, Valor);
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
    ComprobarTotalesCasillas(Diseno.catalogo, Importe, Decimales,
                             [&](const SumaCasillas &s) { return TotalComprobadoModelo390(Diseno, s); });
}
