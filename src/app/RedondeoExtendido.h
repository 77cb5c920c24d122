#pragma once

#include <stdexcept>
#include <string>

// An amount Redondear cannot round: not finite, or so large that its
// quotient leaves the 64-bit integer the steps truncate to. Redondear never
// wraps such an amount round to another one; the caller reports this error.
class ErrorRedondeo : public std::runtime_error {
public:
    explicit ErrorRedondeo(const std::string &what) : std::runtime_error(what) {}
};

// The steps of Redondear (divide by 10^-Decimales, add a half, truncate,
// multiply back) are worked in an extended type with a 64-bit mantissa,
// which decides where some halves fall (0.125 -> 0.12, 1.005 -> 1.0).

// The steps in the compiler's long double: Redondear's result only where
// that type has a 64-bit mantissa (x87, as on x86-64 with GCC or Clang).
double RedondearLongDouble(double Valor, int Decimales);

// The same steps with a 64-bit-mantissa type emulated on integers, rounded
// to nearest, ties to even, at every step as the hardware rounds: for
// compilers whose long double is the double (MSVC) or a 113-bit type
// (AArch64). A value that is not finite comes back as it is.
double RedondearEmulado(double Valor, int Decimales);
