/*
 * Checks that FiltrarCampos appends exactly one fixed-width field to a record string. Each
 * parameterised case starts from "ANTES" and expects that text unchanged with only the formatted
 * field after it. The kinds covered are left zero padding, right or left blank padding and signed
 * amounts. ASCII letters are upper-cased while ñ, ú and ß are kept, overlong text keeps its
 * leftmost characters, and a zero width or an unknown kind appends nothing. A last test chains
 * four calls into one record.
 */
#include "app/FiltrarCampos.h"

#include <gtest/gtest.h>

namespace {

// One case: input text, field width, filter kind and the exact text expected after the prefix. The
// kind is a plain int so that the out-of-range kinds 0 and 5 can be passed.
struct CasoCampo {
    const char *valor;
    int posiciones;
    int tipo;
    const char *esperado;
};

class Filtrado : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(Filtrado, AppendsOneFieldOfTheWidth)
{
    const CasoCampo caso = GetParam();
    // The non-empty prefix shows that the call appends to the record instead of replacing it.
    QString registro = QStringLiteral("ANTES");
    FiltrarCampos(registro, QString::fromUtf8(caso.valor), caso.posiciones, caso.tipo);
    EXPECT_EQ(registro, QStringLiteral("ANTES") + QString::fromUtf8(caso.esperado))
        << '"' << caso.valor << "\" " << caso.posiciones << " tipo " << caso.tipo;
}

// For amounts, dots and the decimal comma are dropped and the digits are zero-padded on the left,
// with a leading N in place of the minus: "-123,45" in 10 gives N plus 000012345. Digits beyond
// the width are cut from the right, so "123.456.789,01" in 6 gives 123456, the signed one gives
// N12345, and "-5" in width 1 leaves only N.
INSTANTIATE_TEST_SUITE_P(
    FiltrarCampos, Filtrado,
    ::testing::Values(
        // Zeros on the left.
        CasoCampo{"7", 3, FiltroCerosIzquierda, "007"}, CasoCampo{"", 4, FiltroCerosIzquierda, "0000"},
        CasoCampo{"12345", 3, FiltroCerosIzquierda, "123"}, CasoCampo{"ab", 3, FiltroCerosIzquierda, "0AB"},
        // Blanks on the right.
        CasoCampo{"abc", 5, FiltroBlancosDerecha, "ABC  "}, CasoCampo{"", 3, FiltroBlancosDerecha, "   "},
        CasoCampo{"abcdef", 4, FiltroBlancosDerecha, "ABCD"},
        CasoCampo{"año ñandú ß", 12, FiltroBlancosDerecha, "AñO ñANDú ß "},
        // Blanks on the left.
        CasoCampo{"7", 3, FiltroBlancosIzquierda, "  7"}, CasoCampo{"", 2, FiltroBlancosIzquierda, "  "},
        CasoCampo{"xyz12", 3, FiltroBlancosIzquierda, "XYZ"},
        // Amounts.
        CasoCampo{"123,45", 10, FiltroImporte, "0000012345"}, CasoCampo{"-123,45", 10, FiltroImporte, "N000012345"},
        CasoCampo{"1.234,56", 8, FiltroImporte, "00123456"}, CasoCampo{"-1.234,56", 8, FiltroImporte, "N0123456"},
        CasoCampo{"-12.345,67", 8, FiltroImporte, "N1234567"}, CasoCampo{"", 5, FiltroImporte, "00000"},
        CasoCampo{"123.456.789,01", 6, FiltroImporte, "123456"},
        CasoCampo{"-123.456.789,01", 6, FiltroImporte, "N12345"}, CasoCampo{"0,00", 4, FiltroImporte, "0000"},
        CasoCampo{"-5", 1, FiltroImporte, "N"},
        // Nothing for a width of 0 or an unknown kind.
        CasoCampo{"abc", 0, FiltroCerosIzquierda, ""}, CasoCampo{"abc", 0, FiltroBlancosDerecha, ""},
        CasoCampo{"-1,00", 0, FiltroImporte, ""}, CasoCampo{"abc", 0, FiltroBlancosIzquierda, ""},
        CasoCampo{"abc", 5, 0, ""}, CasoCampo{"abc", 5, 5, ""}));

// Fields are laid back to back with no separator, giving 3 + 9 + 10 + 2 = 24 characters, and the
// amount -1.500,00 in 10 becomes N000150000.
TEST(FiltrarCampos, BuildsARecordFieldAfterField)
{
    QString registro;
    FiltrarCampos(registro, "390", 3, FiltroCerosIzquierda);
    FiltrarCampos(registro, "b12345674", 9, FiltroBlancosDerecha);
    FiltrarCampos(registro, "-1.500,00", 10, FiltroImporte);
    FiltrarCampos(registro, "5", 2, FiltroBlancosIzquierda);
    EXPECT_EQ(registro, "390B12345674N000150000 5");
}

} // namespace
