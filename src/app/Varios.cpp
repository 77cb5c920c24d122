#include "app/Varios.h"

#include "app/FormatoNumerico.h"

#include <cstdint>
#include <limits>

int UsuarioActivo = 0;
int Decimales = 2;
int NivelAccesoUsuario = 0;
QString NombreUsuario;
TqvFormContainer *ContenedorPrincipal = nullptr;

// The rounding of every amount depends on the 64-bit mantissa of the x87
// extended type; a compiler without it would round some halves otherwise.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Redondear needs an 80-bit long double (64-bit mantissa)");

double Redondear(double Valor, int Decimales)
{
    // p as the platform's integer power gives it: 10^|n| and its inverse
    // worked out in extended precision, then kept as a double.
    long double potencia = 1.0L;
    for (int i = 0; i < (Decimales < 0 ? -Decimales : Decimales); ++i)
        potencia *= 10.0L;
    const double p = double(Decimales >= 0 ? 1.0L / potencia : potencia);
    const long double h = Valor < 0 ? -0.5L : 0.5L;
    const long double cociente = static_cast<long double>(Valor) / static_cast<long double>(p) + h;
    const auto truncado = static_cast<std::int64_t>(cociente);
    return double(static_cast<long double>(truncado) * static_cast<long double>(p));
}

QString Formato(int decimales)
{
    if (decimales == 0)
        return QStringLiteral("#,###");
    return QStringLiteral("#,##0.") + QString(qMax(decimales, 0), QLatin1Char('0'));
}

QString Fecha00h(const QDate &Fecha)
{
    return QStringLiteral("%1/%2/%3").arg(Fecha.month()).arg(Fecha.day()).arg(Fecha.year());
}

QString Fecha00hSP(const QDate &Fecha)
{
    return QStringLiteral("%1/%2/%3").arg(Fecha.day()).arg(Fecha.month()).arg(Fecha.year());
}

QString FormatearEntero_A_N_Posiciones(int Numero, int Posiciones)
{
    const QString texto = QString::number(Numero);
    if (texto.size() >= Posiciones)
        return texto;
    return QString(Posiciones - texto.size(), QLatin1Char('0')) + texto;
}

QString CadCambioCar(const QString &Cadena, const QString &CarOrig, const QString &CarCambio)
{
    if (CarOrig.size() != 1)
        return Cadena;
    QString resultado;
    resultado.reserve(Cadena.size());
    for (QChar c : Cadena) {
        if (c == CarOrig.front())
            resultado += CarCambio;
        else
            resultado += c;
    }
    return resultado;
}

bool EsNumero(const QString &Texto)
{
    const QString texto = Texto.trimmed();
    static const QString permitidos = QStringLiteral("0123456789,.+-E");
    for (QChar c : texto)
        if (!permitidos.contains(c))
            return false;
    return LeerNumero(texto).has_value();
}
