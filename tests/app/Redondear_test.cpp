#include "app/Varios.h"

#include <gtest/gtest.h>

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
}

} // namespace
