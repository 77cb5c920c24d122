/*
 * Holds the program-wide globals with their start values and the shared helpers for amounts,
 * number masks, dates and short texts. Redondear picks at compile time between the native extended
 * long double and the emulation, both from RedondeoExtendido; the other helpers build strings
 * directly, and EsNumero leaves the final reading of a number to LeerNumero.
 */
#include "app/Varios.h"

#include "app/FormatoNumerico.h"
#include "app/RedondeoExtendido.h"

#include <limits>

int UsuarioActivo = 0;
int Decimales = 2;
int NivelAccesoUsuario = 0;
QString NombreUsuario;
TqvFormContainer *ContenedorPrincipal = nullptr;

// The rounding of every amount depends on the 64-bit mantissa of the x87
// extended type: the compiler's long double where it is that type, an
// emulation of it elsewhere (or when the build asks for it).
double Redondear(double Valor, int Decimales)
{
#ifdef NUBRA_EMULAR_EXTENDIDO
    return RedondearEmulado(Valor, Decimales);
#else
    // Decided at compile time: the native path only where long double has the 64-bit mantissa,
    // every other build emulates it.
    if constexpr (std::numeric_limits<long double>::digits == 64)
        return RedondearLongDouble(Valor, Decimales);
    else
        return RedondearEmulado(Valor, Decimales);
#endif
}

QString Formato(int decimales)
{
    // Formato(0) is "#,###" and Formato(2) is "#,##0.00"; a negative count gives "#,##0." with no
    // zeros after the point.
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
    // FormatearEntero_A_N_Posiciones(42, 5) is "00042"; 123456 in 4 positions stays "123456".
    if (texto.size() >= Posiciones)
        return texto;
    return QString(Posiciones - texto.size(), QLatin1Char('0')) + texto;
}

QString CadCambioCar(const QString &Cadena, const QString &CarOrig, const QString &CarCambio)
{
    // A CarOrig that is empty or longer than one character leaves the text as it is.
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
    // The character test only rejects early: a text made of allowed characters, such as "1,2,3",
    // is still decided by LeerNumero.
    static const QString permitidos = QStringLiteral("0123456789,.+-E");
    for (QChar c : texto)
        if (!permitidos.contains(c))
            return false;
    return LeerNumero(texto).has_value();
}
