#include "app/RedondeoExtendido.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// An unsigned 128-bit integer in two halves, for the exact products and
// sums the emulation rounds.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

bool esCero(U128 x) { return x.hi == 0 && x.lo == 0; }

int bits(U128 x)
{
    int n = 0;
    for (std::uint64_t h = x.hi ? x.hi : x.lo; h; h >>= 1)
        ++n;
    return x.hi ? n + 64 : n;
}

bool menorQue(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

U128 restar(U128 a, U128 b)
{
    U128 r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

U128 sumar(U128 a, U128 b, bool &acarreo)
{
    U128 r;
    r.lo = a.lo + b.lo;
    const std::uint64_t c = r.lo < a.lo ? 1 : 0;
    r.hi = a.hi + b.hi + c;
    acarreo = r.hi < a.hi || (c && r.hi == a.hi);
    return r;
}

U128 izquierda(U128 x, int n)
{
    if (n == 0)
        return x;
    if (n >= 64)
        return {x.lo << (n - 64), 0};
    return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
}

// x >> n; the bits shifted out set perdido.
U128 derecha(U128 x, int n, bool &perdido)
{
    if (n == 0)
        return x;
    if (n >= 128) {
        perdido = perdido || !esCero(x);
        return {};
    }
    const U128 r = n >= 64 ? U128{0, x.hi >> (n - 64)} : U128{x.hi >> n, (x.lo >> n) | (x.hi << (64 - n))};
    const U128 vuelta = izquierda(r, n);
    perdido = perdido || vuelta.hi != x.hi || vuelta.lo != x.lo;
    return r;
}

U128 producto(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t medio = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (medio >> 32), (medio << 32) | (p00 & 0xffffffffu)};
}

// (-1)^negativo * m * 2^e, m with its top bit set, or 0 when m is 0.
struct Extendido {
    bool negativo = false;
    std::uint64_t m = 0;
    int e = 0;
};

// x * 2^e rounded to a 64-bit mantissa, to nearest, ties to even. perdido
// says the exact value lies a little further from 0 than x * 2^e, below
// x's last bit; x then has more than 64 bits.
Extendido redondear(bool negativo, U128 x, int e, bool perdido)
{
    const int n = bits(x);
    if (n == 0)
        return {};
    if (n <= 64)
        return {negativo, izquierda(x, 64 - n).lo, e - (64 - n)};
    const int corte = n - 64;
    bool resto = false;
    std::uint64_t m = derecha(x, corte, resto).lo;
    const U128 bajos = restar(x, izquierda(U128{0, m}, corte));
    const U128 mitad = izquierda(U128{0, 1}, corte - 1);
    const bool arriba = menorQue(mitad, bajos) || (!menorQue(bajos, mitad) && (perdido || (m & 1)));
    e += corte;
    if (arriba && ++m == 0) {
        m = std::uint64_t(1) << 63;
        ++e;
    }
    return {negativo, m, e};
}

Extendido desdeDouble(double d)
{
    if (d == 0)
        return {};
    int exponente = 0;
    const double fraccion = std::frexp(std::fabs(d), &exponente);
    return {d < 0, static_cast<std::uint64_t>(std::ldexp(fraccion, 64)), exponente - 64};
}

Extendido desdeEntero(std::int64_t t)
{
    const bool negativo = t < 0;
    const std::uint64_t u = negativo ? std::uint64_t(0) - std::uint64_t(t) : std::uint64_t(t);
    return redondear(negativo, {0, u}, 0, false);
}

double aDouble(const Extendido &x)
{
    if (x.m == 0)
        return 0.0;
    std::uint64_t m = x.m >> 11;
    const std::uint64_t resto = x.m & 0x7ff;
    int e = x.e + 11;
    if (resto > 0x400 || (resto == 0x400 && (m & 1))) {
        if (++m == (std::uint64_t(1) << 53)) {
            m >>= 1;
            ++e;
        }
    }
    const double v = std::ldexp(double(m), e);
    return x.negativo ? -v : v;
}

Extendido multiplicar(const Extendido &a, const Extendido &b)
{
    if (a.m == 0 || b.m == 0)
        return {};
    return redondear(a.negativo != b.negativo, producto(a.m, b.m), a.e + b.e, false);
}

Extendido dividir(const Extendido &a, const Extendido &b)
{
    if (a.m == 0)
        return {};
    // 70 bits of the quotient of the mantissas, one at a time; the
    // remainder left says whether more would follow.
    constexpr int Bits = 70;
    std::uint64_t resto = a.m;
    U128 q;
    for (int i = 0; i < Bits; ++i) {
        if (i > 0) {
            const bool desborda = resto >> 63;
            resto <<= 1;
            q = izquierda(q, 1);
            if (desborda || resto >= b.m) {
                resto -= b.m;
                q.lo |= 1;
            }
        } else if (resto >= b.m) {
            resto -= b.m;
            q.lo = 1;
        }
    }
    return redondear(a.negativo != b.negativo, q, a.e - b.e - (Bits - 1), resto != 0);
}

// a + b of the same sign (Redondear adds a half of its quotient's sign).
Extendido sumarMismoSigno(const Extendido &a, const Extendido &b)
{
    if (a.m == 0)
        return b;
    if (b.m == 0)
        return a;
    // Both mantissas at the top of 128 bits, the smaller exponent shifted
    // to the larger: 64 guard bits and a note of anything shifted out.
    const Extendido &mayor = a.e >= b.e ? a : b;
    const Extendido &menor = a.e >= b.e ? b : a;
    bool perdido = false;
    const U128 y = derecha(U128{menor.m, 0}, mayor.e - menor.e, perdido);
    bool acarreo = false;
    U128 s = sumar(U128{mayor.m, 0}, y, acarreo);
    int e = mayor.e - 64;
    if (acarreo) {
        s = derecha(s, 1, perdido);
        s.hi |= std::uint64_t(1) << 63;
        ++e;
    }
    return redondear(a.negativo, s, e, perdido);
}

[[noreturn]] void noSeRedondea(double Valor, int Decimales)
{
    throw ErrorRedondeo(QStringLiteral("El importe %1 es demasiado grande para redondearlo a %2 decimales")
                            .arg(QString::number(Valor, 'g', 17))
                            .arg(Decimales)
                            .toStdString());
}

// nullopt when x leaves the 64-bit integer (the x87 would give its "integer
// indefinite", a wrapped amount).
std::optional<std::int64_t> truncar(const Extendido &x)
{
    if (x.m == 0 || x.e <= -64)
        return 0;
    // m has its top bit set: from 2^63 on only -2^63 itself fits.
    if (x.e > 0 || (x.e == 0 && !(x.negativo && x.m == std::uint64_t(1) << 63)))
        return std::nullopt;
    const std::uint64_t u = x.e == 0 ? x.m : x.m >> -x.e;
    return x.negativo ? std::int64_t(std::uint64_t(0) - u) : std::int64_t(u);
}

} // namespace

double RedondearLongDouble(double Valor, int Decimales)
{
    // p as the platform's integer power gives it: 10^|n| and its inverse
    // worked out in extended precision, then kept as a double.
    long double potencia = 1.0L;
    for (int i = 0; i < (Decimales < 0 ? -Decimales : Decimales); ++i)
        potencia *= 10.0L;
    const double p = double(Decimales >= 0 ? 1.0L / potencia : potencia);
    const long double h = Valor < 0 ? -0.5L : 0.5L;
    const long double cociente = static_cast<long double>(Valor) / static_cast<long double>(p) + h;
    // The truncation holds what lies strictly between -2^63 - 1 and 2^63.
    constexpr long double limite = 9223372036854775808.0L;
    if (!(cociente > -limite - 1.0L && cociente < limite))
        noSeRedondea(Valor, Decimales);
    const auto truncado = static_cast<std::int64_t>(cociente);
    return double(static_cast<long double>(truncado) * static_cast<long double>(p));
}

double RedondearEmulado(double Valor, int Decimales)
{
    if (!std::isfinite(Valor))
        noSeRedondea(Valor, Decimales);
    const Extendido diez = desdeEntero(10);
    Extendido potencia = desdeEntero(1);
    for (int i = 0; i < (Decimales < 0 ? -Decimales : Decimales); ++i)
        potencia = multiplicar(potencia, diez);
    const double p = aDouble(Decimales >= 0 ? dividir(desdeEntero(1), potencia) : potencia);
    const Extendido h = desdeDouble(Valor < 0 ? -0.5 : 0.5);
    const Extendido cociente = sumarMismoSigno(dividir(desdeDouble(Valor), desdeDouble(p)), h);
    const std::optional<std::int64_t> truncado = truncar(cociente);
    if (!truncado)
        noSeRedondea(Valor, Decimales);
    return aDouble(multiplicar(desdeEntero(*truncado), desdeDouble(p)));
}
