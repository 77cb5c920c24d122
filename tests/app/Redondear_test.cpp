#include "app/RedondeoExtendido.h"
#include "app/Varios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

struct CasoRedondeo {
    double valor;
    int decimales;
    double esperado;
};

class Redondeo : public ::testing::TestWithParam<CasoRedondeo> {};

TEST_P(Redondeo, GivesTheExtendedPrecisionResult)
{
    const CasoRedondeo caso = GetParam();
    EXPECT_EQ(Redondear(caso.valor, caso.decimales), caso.esperado)
        << "Redondear(" << caso.valor << ", " << caso.decimales << ")";
}

// The emulated extended type gives the same results on every compiler.
TEST_P(Redondeo, TheEmulationGivesTheSameResult)
{
    const CasoRedondeo caso = GetParam();
    EXPECT_EQ(RedondearEmulado(caso.valor, caso.decimales), caso.esperado)
        << "RedondearEmulado(" << caso.valor << ", " << caso.decimales << ")";
}

// Halves that a double-precision division would round up (0.125 / 0.01 is
// 12.5 in doubles) stay below the half in extended precision.
INSTANTIATE_TEST_SUITE_P(Redondear, Redondeo,
                         ::testing::Values(CasoRedondeo{2.5, 0, 3}, CasoRedondeo{-2.5, 0, -3},
                                           CasoRedondeo{1.005, 2, 1.0}, CasoRedondeo{0.125, 2, 0.12},
                                           CasoRedondeo{-0.125, 2, -0.12}, CasoRedondeo{123.455, 2, 123.45},
                                           CasoRedondeo{1234.5678, 3, 1234.568}, CasoRedondeo{0.375, 2, 0.37},
                                           CasoRedondeo{2.675, 2, 2.67}, CasoRedondeo{-2.675, 2, -2.67},
                                           CasoRedondeo{0.5, 2, 0.5}, CasoRedondeo{1.115, 2, 1.11}, CasoRedondeo{1.125, 2, 1.12},
                                           CasoRedondeo{-0.004, 2, 0}, CasoRedondeo{1234.5, 0, 1235},
                                           CasoRedondeo{1250, -2, 1300}, CasoRedondeo{0, 2, 0}));

TEST(Redondear, ZeroDecimalsGivesWholeNumbers)
{
    EXPECT_EQ(Redondear(0.49999999999999994, 0), 0);
    EXPECT_EQ(Redondear(-1.5, 0), -2);
    EXPECT_EQ(Redondear(1e15 + 0.5, 0), 1e15 + 1);
    EXPECT_EQ(RedondearEmulado(0.49999999999999994, 0), 0);
    EXPECT_EQ(RedondearEmulado(-1.5, 0), -2);
    EXPECT_EQ(RedondearEmulado(1e15 + 0.5, 0), 1e15 + 1);
}

// An amount whose quotient leaves the 64-bit truncation is never wrapped
// round into another amount: the error goes to the caller. The last amounts
// that fit are still rounded.
TEST(Redondear, AnAmountTooLargeToRoundIsAnErrorNeverAWrappedAmount)
{
    const struct {
        double valor;
        int decimales;
    } fuera[] = {
        {99999999999999999999.0, 2}, {-99999999999999999999.0, 2}, {1e17, 2}, {-1e17, 2},
        {1e19, 0}, {std::numeric_limits<double>::infinity(), 2}, {std::numeric_limits<double>::quiet_NaN(), 2},
    };
    for (const auto &c : fuera) {
        EXPECT_THROW(Redondear(c.valor, c.decimales), ErrorRedondeo) << c.valor;
        EXPECT_THROW(RedondearEmulado(c.valor, c.decimales), ErrorRedondeo) << c.valor;
    }
    const double dentro[] = {9e16, -9e16, 9999999999999.99, -9999999999999.99};
    for (double v : dentro) {
        EXPECT_EQ(Redondear(v, 2), v) << v;
        EXPECT_EQ(RedondearEmulado(v, 2), v) << v;
    }
    EXPECT_EQ(Redondear(9.2e18, 0), 9.2e18);
    EXPECT_EQ(RedondearEmulado(-9.2e18, 0), -9.2e18);
}

// Where the compiler's long double is the x87 type, the emulation follows it
// bit for bit: amounts with halves at every decimal, values near the steps'
// rounding points, tiny and huge magnitudes, both signs.
TEST(Redondear, TheEmulationMatchesTheHardwareStepByStep)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "no 64-bit-mantissa long double to compare with";
    std::mt19937_64 azar(390);
    std::uniform_int_distribution<int> decimales(-3, 6);
    std::uniform_int_distribution<long long> centimos(-10000000000LL, 10000000000LL);
    std::uniform_int_distribution<std::uint64_t> bitsDouble;
    int distintos = 0;
    const auto comparar = [&](double valor, int d) {
        const double esperado = RedondearLongDouble(valor, d);
        const double obtenido = RedondearEmulado(valor, d);
        if (std::memcmp(&esperado, &obtenido, sizeof esperado) != 0 && ++distintos <= 10)
            ADD_FAILURE() << std::hexfloat << "Redondear(" << valor << ", " << d << "): x87 " << esperado
                          << ", emulated " << obtenido;
    };
    for (int i = 0; i < 200000; ++i) {
        const int d = decimales(azar);
        // An amount of whole cents and a half of the last decimal asked for.
        const double mitad = (double(centimos(azar)) + 0.5) / std::pow(10.0, d + 1) * 10;
        comparar(mitad, d);
        comparar(std::nextafter(mitad, 0.0), d);
        comparar(double(centimos(azar)) / 1000.0, d);
        // Any finite double that Redondear's truncation can hold.
        double cualquiera = 0;
        const std::uint64_t b = bitsDouble(azar);
        std::memcpy(&cualquiera, &b, sizeof b);
        if (std::isfinite(cualquiera) && std::fabs(cualquiera) < 1e12)
            comparar(cualquiera, d);
    }
    EXPECT_EQ(distintos, 0);
}

} // namespace
