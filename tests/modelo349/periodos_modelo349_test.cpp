// The period, label, range and way-of-filing rules of the Modelo 349 as
// tables of cases.
#include "modelo349/PeriodosModelo349.h"
#include "modelo349/TablasModelo349.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs the highest stored period code and the company's VAT periodicity setting with
// the period the next return gets. With nothing stored or an unreadable code, the next period is
// the first, monthly only when the setting says "M". An empty setting starts at 1T, but after a
// stored period it continues monthly. A quarter after a monthly code continues the count: after
// "05" comes 6T.
TEST(PeriodosModelo349, NextPeriod)
{
    const struct {
        std::optional<QString> maximo;
        const char *modelo300;
        const char *codigo;
        const char *numero;
    } casos[] = {
        {std::nullopt, "T", "1T", "1"},    {std::nullopt, "", "1T", "1"},     {std::nullopt, "M", "01M", "01"},
        {QStringLiteral("1T"), "T", "2T", "2"},  {QStringLiteral("4T"), "T", "5T", "5"},
        {QStringLiteral("01M"), "M", "02M", "02"}, {QStringLiteral("09"), "M", "10M", "10"},
        {QStringLiteral("05"), "T", "6T", "6"},  // after a change of periodicity
        {QStringLiteral("1T"), "", "02M", "02"}, // no setting: monthly after the first
        {QStringLiteral("XX"), "T", "1T", "1"},
    };
    for (const auto &c : casos) {
        const PeriodoNuevo349 p = SiguientePeriodo349(c.maximo, QString::fromLatin1(c.modelo300));
        // A missing maximum prints as "-", so each failing case is still named.
        EXPECT_EQ(p.Codigo(), QString::fromLatin1(c.codigo)) << c.maximo.value_or(QStringLiteral("-")).toStdString();
        EXPECT_EQ(p.Numero, QString::fromLatin1(c.numero));
    }
}

// The year's returns reach its end with its last quarter or month stored,
// whatever the company files by now; a period code after a change of
// periodicity is a month.
TEST(PeriodosModelo349, TheLastQuarterOrMonthLeavesNoLaterPeriod)
{
    // ultimo is the wording that ends the notice, checked only for the cases that close the year.
    const struct {
        std::optional<QString> maximo;
        bool fin;
        const char *ultimo;
    } casos[] = {
        {std::nullopt, false, ""},
        {QStringLiteral("3T"), false, ""},
        {QStringLiteral("4T"), true, "cuarto trimestre (4T)"},
        {QStringLiteral("4t"), true, "cuarto trimestre (4T)"},
        {QStringLiteral("11"), false, ""},
        {QStringLiteral("05"), false, ""},
        {QStringLiteral("12"), true, "mes de diciembre (12)"},
        {QStringLiteral("12M"), true, "mes de diciembre (12)"},
        {QStringLiteral("XX"), false, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.maximo.value_or(QStringLiteral("-")).toStdString());
        EXPECT_EQ(FinDelEjercicio349(c.maximo), c.fin);
        if (c.fin) {
            // The case is dereferenced only when fin is true, and every such case holds a value.
            // The year passed, 2016, shows up in the text as given.
            EXPECT_EQ(TextoSinPeriodoPosterior349(*c.maximo, 2016),
                      QStringLiteral("\n\nLas declaraciones del ejercicio 2016 ya llegan al %1:\nno hay ningún "
                                     "período posterior en el que crear una nueva liquidación.")
                          .arg(QString::fromUtf8(c.ultimo)));
        }
    }
}

TEST(PeriodosModelo349, Labels)
{
    // Quarter codes keep their form and two-digit months get an M. The last two cases record what
    // the function does to a code that already has a suffix: "2TM" comes back as "2T" and "01M" as
    // "01MM".
    const char *const casos[][2] = {{"", ""}, {"1T", "1T"}, {"4T", "4T"}, {"01", "01M"},
                                    {"05", "05M"}, {"12", "12M"}, {"2TM", "2T"}, {"01M", "01MM"}};
    for (const auto &c : casos)
        EXPECT_EQ(EtiquetaPeriodo349(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(PeriodosModelo349, StoredCodes)
{
    // A quarter gets its T. A month is padded to two digits and stored with no suffix, so "3"
    // gives "03" and "05" stays "05".
    EXPECT_EQ(CodigoPeriodo349(QStringLiteral("T"), QStringLiteral("3")), QStringLiteral("3T"));
    EXPECT_EQ(CodigoPeriodo349(QStringLiteral("M"), QStringLiteral("3")), QStringLiteral("03"));
    EXPECT_EQ(CodigoPeriodo349(QStringLiteral("M"), QStringLiteral("05")), QStringLiteral("05"));
    EXPECT_EQ(CodigoPeriodo349(QStringLiteral("M"), QStringLiteral("12")), QStringLiteral("12"));
}

TEST(PeriodosModelo349, DefaultRanges)
{
    // hasta is the first day after the period, so a range runs from January 1 up to but not
    // including hasta.
    const struct {
        const char *tipo;
        int numero;
        QDate hasta;
    } casos[] = {
        {"T", 1, QDate(2016, 4, 1)}, {"T", 2, QDate(2016, 7, 1)},  {"T", 3, QDate(2016, 10, 1)},
        {"T", 4, QDate(2017, 1, 1)}, {"M", 1, QDate(2016, 2, 1)},  {"M", 3, QDate(2016, 4, 1)},
        {"M", 11, QDate(2016, 12, 1)}, {"M", 12, QDate(2017, 1, 1)},
    };
    for (const auto &c : casos) {
        const Rango349 r = RangoPorDefecto349(QString::fromLatin1(c.tipo), c.numero, 2016);
        // Every default range starts on the first day of the year passed, whatever the period.
        EXPECT_EQ(r.Desde, QDate(2016, 1, 1));
        // The last quarter and month 12 roll over to January 1 of the next year.
        EXPECT_EQ(r.Hasta, c.hasta) << c.tipo << c.numero;
    }
}

TEST(PeriodosModelo349, ChangeOfPeriodicity)
{
    // final is the end bound of a quarter's range; corte is the first day of that quarter's last
    // month; numero is the month before corte.
    const struct {
        QDate final;
        QDate corte;
        const char *numero;
    } casos[] = {
        {QDate(2020, 4, 1), QDate(2020, 3, 1), "02"},  {QDate(2020, 7, 1), QDate(2020, 6, 1), "05"},
        {QDate(2020, 10, 1), QDate(2020, 9, 1), "08"}, {QDate(2021, 1, 1), QDate(2020, 12, 1), "11"},
    };
    for (const auto &c : casos) {
        const CambioPeriodicidad349 cambio = CorteCambioPeriodicidad349(c.final);
        EXPECT_EQ(cambio.Corte, c.corte);
        EXPECT_EQ(cambio.Numero, QString::fromLatin1(c.numero));
    }
    // The threshold is 100000 through 2011 and 50000 from 2012 on.
    EXPECT_EQ(UmbralCambioPeriodicidad349(2010), 100000.0);
    EXPECT_EQ(UmbralCambioPeriodicidad349(2011), 100000.0);
    EXPECT_EQ(UmbralCambioPeriodicidad349(2012), 50000.0);
    EXPECT_EQ(UmbralCambioPeriodicidad349(2016), 50000.0);
}

TEST(PeriodosModelo349, WayOfFiling)
{
    using C = CasillaSoporte349;
    // Each box kind yields a filing type and three box marks. The kind's own box takes the text at
    // its index: 0, 1 or 2.
    const struct {
        C casilla;
        const char *texto;
        const char *tipo;
        std::array<const char *, 3> casillas;
    } casos[] = {
        {C::Informatico, "X", "T", {"X", "", ""}}, {C::Informatico, "", "", {"", "", ""}},
        {C::Preimpreso, "X", "", {"", "X", ""}},   {C::Preimpreso, "", "", {"", "", ""}},
        {C::Magnetico, "X", "C", {"", "", "X"}},   {C::Magnetico, "", "", {"", "", ""}},
    };
    for (const auto &c : casos) {
        const Soporte349 s = ReglaSoporte349(c.casilla, QString::fromLatin1(c.texto));
        // An empty text gives no type and three empty boxes, so a cleared box never keeps a type.
        // The preprinted kind gives an empty type even when marked.
        EXPECT_EQ(s.TipoSoporte, QString::fromLatin1(c.tipo));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.Casillas[i], QString::fromLatin1(c.casillas[i]));
    }
    // Reading boxes back from a type marks the box of that type: T is box 0, C is box 2.
    EXPECT_EQ(CasillasSoporte349(QStringLiteral("T"))[0], QStringLiteral("X"));
    EXPECT_EQ(CasillasSoporte349(QStringLiteral("C"))[2], QStringLiteral("X"));
    EXPECT_EQ(CasillasSoporte349(QString()), (std::array<QString, 3>{}));
}

TEST(PeriodosModelo349, ContactPhoneKeepsItsDigits)
{
    // Never another number: the country prefix goes, what is not nine
    // digits then is not copied.
    const char *const casos[][2] = {{"609 12 34 56", "609123456"}, {"+34 609 123 456", "609123456"},
                                    {"0034609123456", "609123456"}, {"976-12.34.56", "976123456"},
                                    {"976", ""}, {"+33 1 23 45 67 89", ""}, {"", ""}};
    // Separators are dropped before the count. A number with another country's prefix does not
    // come down to nine digits, so nothing is copied.
    for (const auto &c : casos)
        EXPECT_EQ(TelefonoContacto349(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(PeriodosModelo349, KeyAndCountryLists)
{
    // The main list has 27 countries and the rectification list 26. The main list ends with HR and
    // the rectification list with SE.
    EXPECT_EQ(ClavesOperacion349().size(), 5);
    EXPECT_EQ(PaisesModelo349().size(), 27);
    EXPECT_EQ(PaisesRectificaciones349().size(), 26);
    EXPECT_EQ(PaisesModelo349().front().Titulo, QStringLiteral("(DE) Alemania"));
    EXPECT_EQ(PaisesModelo349().back().Codigo, QStringLiteral("HR"));
    EXPECT_EQ(PaisesRectificaciones349().back().Codigo, QStringLiteral("SE"));
}

} // namespace
