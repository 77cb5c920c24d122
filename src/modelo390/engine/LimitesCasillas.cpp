#include "modelo390/engine/LimitesCasillas.h"

#include "app/FormatoNumerico.h"
#include "modelo390/engine/CampoFichero.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"

#include <algorithm>
#include <cmath>

namespace {

// 15 digits: the cents a double holds exactly.
constexpr std::int64_t CentimosColumna = 999999999999999;

std::int64_t nueves(int Digitos)
{
    std::int64_t n = 0;
    for (int i = 0; i < Digitos && n < CentimosColumna; ++i)
        n = n * 10 + 9;
    return std::min(n, CentimosColumna);
}

QString texto(double Importe)
{
    if (!std::isfinite(Importe) || std::fabs(Importe) >= 1e18)
        return QString::number(Importe, 'g', 17);
    return FormatearNumero(QStringLiteral("#,##0.00"), Importe);
}

} // namespace

bool LimiteImporte::admite(double Importe) const
{
    if (!std::isfinite(Importe) || std::fabs(Importe) >= 1e17)
        return false;
    return std::llround(std::fabs(Importe) * 100.0) <= maximoCentimos;
}

double LimiteImporte::maximo() const
{
    return double(maximoCentimos) / 100.0;
}

double LimiteImporte::minimo() const
{
    return -maximo();
}

LimiteImporte LimiteColumna()
{
    return {CentimosColumna};
}

LimiteImporte LimiteCampo(const CampoFichero &Campo)
{
    switch (Campo.Regla) {
    case ReglaCampo::ConSigno:
        return {nueves(Campo.Ancho - 1)};
    case ReglaCampo::SinSigno:
        return {nueves(Campo.Ancho)};
    default:
        return LimiteColumna();
    }
}

LimiteImporte LimiteCasilla(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave)
{
    LimiteImporte limite = LimiteColumna();
    for (const RegistroFichero &registro : Diseno.registrosFichero) {
        for (const CampoFichero &campo : registro.Campos) {
            if (!(campo.Casilla == Clave))
                continue;
            limite.maximoCentimos = std::min(limite.maximoCentimos, LimiteCampo(campo).maximoCentimos);
        }
    }
    return limite;
}

QString MensajeLimite(const ClaveCasilla &Clave, double Importe, const LimiteImporte &Limite)
{
    return QStringLiteral("La casilla %1 de la página %2 no admite el importe %3: debe estar entre %4 y %5.")
        .arg(Clave.casilla)
        .arg(Clave.pagina)
        .arg(texto(Importe), texto(Limite.minimo()), texto(Limite.maximo()));
}

void ComprobarImportesModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos)
{
    for (const Casilla &c : Diseno.catalogo.casillas()) {
        if (c.clave.pagina < 2 || c.clave.pagina == 5 || !LlevaImporte(c.tipo))
            continue;
        const double importe = Datos.Importe(Diseno.catalogo, c.clave);
        const LimiteImporte limite = LimiteCasilla(Diseno, c.clave);
        if (!limite.admite(importe))
            throw ErrorModelo390(MensajeLimite(c.clave, importe, limite).toStdString());
    }
}
