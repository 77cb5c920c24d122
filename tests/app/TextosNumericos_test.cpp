/*
 * Checks the program's number text routines. FormatearNumero writes a value through a mask using
 * given decimal and thousands marks. LeerNumero and LeerImporte read text back, without and with
 * thousands grouping. LeerImporteTecleado adds the company's decimal limit and a refusal that
 * names the box. Smaller helpers build amount masks, dates without leading zeros, zero-padded
 * integers and one-character replacements. The mask cases form one parameterised suite, and the
 * locale test sets back the process locale and separator it changes.
 */
#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "platform/system/DecimalSeparator.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace {

// One mask case: the mask, the value, and the text expected with ',' for decimals and '.' for
// thousands.
struct CasoMascara {
    const char *mascara;
    double valor;
    const char *esperado;
};

class Mascaras : public ::testing::TestWithParam<CasoMascara> {};

TEST_P(Mascaras, WriteTheValueWithCommaDecimalsAndPointThousands)
{
    const CasoMascara caso = GetParam();
    EXPECT_EQ(FormatearNumero(caso.mascara, caso.valor, ',', '.'), QString::fromUtf8(caso.esperado))
        << caso.mascara << " " << caso.valor;
}

INSTANTIATE_TEST_SUITE_P(
    FormatearNumero, Mascaras,
    ::testing::Values(CasoMascara{"#,##0.00", 1234567.891, "1.234.567,89"}, CasoMascara{"#,##0.00", -1234.5, "-1.234,50"},
                      CasoMascara{"#,##0.00", 0, "0,00"}, CasoMascara{"#,##0.00", 0.125, "0,13"},
                      CasoMascara{"#,##0.00", 1.005, "1,00"}, CasoMascara{"#,##0.00", 2.675, "2,67"}, CasoMascara{"#,##0.00", -0.004, "0,00"},
                      CasoMascara{"#,##0.00", 999.995, "1.000,00"}, CasoMascara{"#,###", 0, ""},
                      CasoMascara{"#,###", 0.4, ""}, CasoMascara{"#,###", 1234.5, "1.235"},
                      CasoMascara{"#0", 1234.5, "1235"}, CasoMascara{"#,##0", 12, "12"},
                      CasoMascara{"0000", 12, "0012"}, CasoMascara{"#,##0.0#", 3.1, "3,1"},
                      CasoMascara{"#,##0.0#", 3.149, "3,15"}, CasoMascara{"#,##0.00 \xE2\x82\xAC", 5, "5,00 \xE2\x82\xAC"},
                      CasoMascara{"'Total: '#,##0", 1000, "Total: 1.000"},
                      CasoMascara{"#,##0.00;(#,##0.00);'cero'", -2, "(2,00)"},
                      CasoMascara{"#,##0.00;(#,##0.00);'cero'", 0, "cero"}, CasoMascara{"", 2.5, "2,5"}));

// The mask's separators come from the program, not from QLocale: with the default locale switched
// to US English, the two-argument call still writes 1.234,50, and after
// decimals::setSeparator('.') the point is the decimal mark. Both globals are set back at the end
// so later tests see ','.
TEST(FormatearNumero, IgnoresTheProcessLocaleAndFollowsTheProgramSeparator)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatearNumero("#,##0.00", 1234.5), "1.234,50");
    decimals::setSeparator('.');
    EXPECT_EQ(FormatearNumero("0.00", 1234.5), "1234.50");
    decimals::setSeparator(',');
    QLocale::setDefault(anterior);
}

// Blanks are trimmed, and a sign, a leading separator and an upper-case exponent are accepted; a
// thousands point, a second separator, hex and trailing text are refused. The separator is an
// argument, so "1.5" is refused with ',' and read with '.'.
TEST(LeerNumero, ReadsOnlyNumbersWithTheGivenSeparator)
{
    EXPECT_EQ(LeerNumero(" -1,5 ", ','), -1.5);
    EXPECT_EQ(LeerNumero("+2E3", ','), 2000.0);
    EXPECT_EQ(LeerNumero(",5", ','), 0.5);
    for (const char *malo : {"", "-", "1.5", "1,2,3", "1.234,5", "E5", "1E", "1 5", "0x10", "1,5x"})
        EXPECT_FALSE(LeerNumero(malo, ',').has_value()) << malo;
    EXPECT_EQ(LeerNumero("1.5", '.'), 1.5);
}

// A point is only ever a thousands mark here: "-12.000" reads as -12000, and "0.125" or "-0.500"
// are refused rather than read as decimals.
TEST(LeerImporte, ReadsBackWhatTheBoxesShow)
{
    const struct {
        const char *texto;
        double valor;
    } buenos[] = {{"1.234,56", 1234.56}, {"-12.000", -12000}, {" 1.000.000,5 ", 1000000.5}, {"1234,5", 1234.5},
                  {"999,99", 999.99}, {"0,01", 0.01}};
    for (const auto &b : buenos)
        EXPECT_EQ(LeerImporte(b.texto, ',', '.'), b.valor) << b.texto;
    // Grouping that is not by three is no amount: "1234.56" is never read
    // as 123456.
    for (const char *malo : {"1234.56", "1.23,4", ".123", "1..234", "1.2345", "-", "1.234,5,6", "a.123", "0.125",
                             "-0.500", "00.125"})
        EXPECT_FALSE(LeerImporte(malo, ',', '.').has_value()) << malo;
    // With '.' given as both marks, "1234.5" is read as a decimal number.
    EXPECT_EQ(LeerImporte("1234.5", '.', '.'), 1234.5);
}

// Every amount box and cell reads what is typed or pasted by one rule: the
// form the box shows, with no more decimals than the company's, and a
// refusal that names the box and says what is wrong.
TEST(LeerImporteTecleado, TakesTheBoxesFormWithTheCompanysDecimalsOrRefusesNamingTheBox)
{
    // Three refusal texts: a point that does not group by three gets the one explaining the
    // written form; other unreadable text, any exponent included, gets the generic one; extra
    // decimals get one stating the company's count, worded differently when that count is 0.
    const QString caja = QStringLiteral("La casilla 07 de la página 2");
    const QString punto = QStringLiteral("%1 no admite \"%2\": el punto separa los miles de tres en tres, y los "
                                         "decimales se escriben tras una coma, como en 1.234,56.");
    const QString invalido = QStringLiteral("%1 no admite \"%2\": no es un importe válido.");
    const QString decimales =
        QStringLiteral("%1 no admite \"%2\": los importes de la empresa llevan como mucho %3 decimales.");
    const struct {
        const char *texto;
        int decimales;
        std::optional<double> valor;
        QString aviso;
    } casos[] = {
        {"50.000,00", 2, 50000.0, {}},
        {"12.500", 2, 12500.0, {}},
        {"1.000,50", 2, 1000.5, {}},
        {" -1.234.567,89 ", 2, -1234567.89, {}},
        {"0,01", 2, 0.01, {}},
        {"2,6750", 3, 2.675, {}},
        {"1,500", 2, 1.5, {}}, // zeros after the company's decimals change nothing
        {"0,005", 2, std::nullopt, decimales.arg(caja, "0,005").arg(2)},
        {"100,555", 2, std::nullopt, decimales.arg(caja, "100,555").arg(2)},
        {"1.234,567", 2, std::nullopt, decimales.arg(caja, "1.234,567").arg(2)},
        {"12,5", 0, std::nullopt,
         QStringLiteral("%1 no admite \"12,5\": los importes de la empresa no llevan decimales.").arg(caja)},
        {"0.125", 2, std::nullopt, punto.arg(caja, "0.125")},
        {"12.5", 2, std::nullopt, punto.arg(caja, "12.5")},
        {"3.400.5", 2, std::nullopt, punto.arg(caja, "3.400.5")},
        {"25.5", 2, std::nullopt, punto.arg(caja, "25.5")},
        {"1e5", 2, std::nullopt, invalido.arg(caja, "1e5")},
        {"1E-5", 2, std::nullopt, invalido.arg(caja, "1E-5")},
        {"1.000e3", 2, std::nullopt, invalido.arg(caja, "1.000e3")},
        {"abc", 2, std::nullopt, invalido.arg(caja, "abc")},
        {"1,2,3", 2, std::nullopt, invalido.arg(caja, "1,2,3")},
    };
    // rechazo starts as "antes", so each accepted case also checks that the message is cleared to
    // empty rather than left as it was; "1,500" passes with 2 decimals because its third decimal
    // is zero, while "0,005" does not.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        QString rechazo = QStringLiteral("antes");
        EXPECT_EQ(LeerImporteTecleado(caja, QString::fromUtf8(c.texto), c.decimales, rechazo), c.valor);
        EXPECT_EQ(rechazo, c.aviso);
    }
}

// Comma decimals and an upper-case E only: "+1E5" passes, while "1e5", any point, blank text and a
// lone comma are refused.
TEST(EsNumero, AcceptsTheProgramsNumbersOnly)
{
    for (const char *bueno : {"12", " 1,25 ", "-3", "+1E5", "0,5E-2"})
        EXPECT_TRUE(EsNumero(bueno)) << bueno;
    for (const char *malo : {"", "  ", "1.5", "1e5", "12a", "1.234,5", "--1", ","})
        EXPECT_FALSE(EsNumero(malo)) << malo;
}

TEST(Formato, GivesTheAmountMaskOfTheDecimals)
{
    // Zero decimals gives a mask with no 0 digit, so a zero amount is shown empty, as the last
    // check traces.
    EXPECT_EQ(Formato(2), "#,##0.00");
    EXPECT_EQ(Formato(3), "#,##0.000");
    EXPECT_EQ(Formato(0), "#,###");
    EXPECT_EQ(FormatearNumero(Formato(0), 0), "");
}

TEST(Fechas, HaveNoLeadingZeros)
{
    // Fecha00h writes month first and Fecha00hSP day first; neither pads day or month with a zero.
    EXPECT_EQ(Fecha00h(QDate(2021, 3, 3)), "3/3/2021");
    EXPECT_EQ(Fecha00h(QDate(2020, 12, 25)), "12/25/2020");
    EXPECT_EQ(Fecha00hSP(QDate(2020, 12, 25)), "25/12/2020");
    EXPECT_EQ(Fecha00hSP(QDate(2021, 1, 9)), "9/1/2021");
}

TEST(FormatearEntero_A_N_Posiciones, PadsWithZerosInFrontOfEverything)
{
    // Zeros go before the minus sign, which counts toward the width, and a number longer than the
    // width is not cut.
    EXPECT_EQ(FormatearEntero_A_N_Posiciones(7, 3), "007");
    EXPECT_EQ(FormatearEntero_A_N_Posiciones(-5, 4), "00-5");
    EXPECT_EQ(FormatearEntero_A_N_Posiciones(12345, 3), "12345");
    EXPECT_EQ(FormatearEntero_A_N_Posiciones(0, 0), "0");
}

TEST(CadCambioCar, ReplacesOrRemovesOneCharacter)
{
    // Only a one-character search is replaced, by any text including none; a longer search leaves
    // the text unchanged.
    EXPECT_EQ(CadCambioCar("1.234.567", ".", ""), "1234567");
    EXPECT_EQ(CadCambioCar("a,b,c", ",", ";;"), "a;;b;;c");
    EXPECT_EQ(CadCambioCar("abc", "ab", "x"), "abc");
}

} // namespace
