// The filter builder, the list statement's lines and the check of written
// conditions, without a window or a database.
#include "app/ConstructorFiltro.h"
#include "app/CondicionFiltro.h"
#include "app/LineasLista.h"

#include <gtest/gtest.h>

namespace {

// A statement's lines are written here as one string joined by '|'. A text with no '|' gives a
// single line.
QStringList lineas(const char *texto)
{
    return QString::fromUtf8(texto).split(QLatin1Char('|'));
}

// ALT builds, by literal concatenation, the three like-alternatives of one value: as typed, in
// upper case and in lower case. The opening " ( (" of the first alternative and the closing " ) "
// are left to the caller.
#define ALT(o, l, u, w) o " like \"" l "\" )  OR (" o " like \"" u "\" )  OR (" o " like \"" w "\" ) "

TEST(ConstructorFiltro, TextConditionsWildcardsAndMerging)
{
    TConstructorFiltro f;
    f.AnadirTexto(QStringLiteral("C.NOMBRE"), QStringLiteral("Nombre"), QStringLiteral("Madri*"), false);
    // The '*' wildcard becomes '%'. The Entradas text keeps the value as the user typed it.
    EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(), " AND ( (" ALT("C.NOMBRE", "Madri%", "MADRI%", "madri%") " ) ");
    EXPECT_EQ(f.Entradas.at(0).toStdString(), "Nombre (Madri*) ");

    f.AnadirTexto(QStringLiteral("C.NOMBRE"), QStringLiteral("Nombre"), QStringLiteral("01?00??"), false);
    ASSERT_EQ(f.ClausulaWhere.size(), 1) << "two values of one field share its line";
    EXPECT_EQ(f.Entradas.size(), 2);
    EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(),
              " AND ( (" ALT("C.NOMBRE", "Madri%", "MADRI%", "madri%") "   OR (" ALT("C.NOMBRE", "01_00__", "01_00__",
                                                                                  "01_00__") " ) ");
    // Two values of the same field give six likes, three alternatives for each value.
    EXPECT_EQ(f.ClausulaWhere.at(0).count(QStringLiteral(" like ")), 6);

    // A double quote in the value becomes '_' in the condition ("Añ\"o" gives "Añ_o"), while
    // Entradas keeps the quote. Negation adds "OR NOT(" to the condition and "(no)" to the entry.
    f.AnadirTexto(QStringLiteral("C.NOMBRE"), QStringLiteral("Nombre"), QStringLiteral("Añ\"o"), true);
    EXPECT_TRUE(f.ClausulaWhere.at(0).endsWith(QStringLiteral(
        "OR NOT( (C.NOMBRE like \"Añ_o\" )  OR (C.NOMBRE like \"Añ_O\" )  OR (C.NOMBRE like \"añ_o\" )  )  ) ")))
        << f.ClausulaWhere.at(0).toStdString();
    EXPECT_EQ(f.Entradas.at(2).toStdString(), "Nombre ((no)Añ\"o) ");
    // After three merged values, the count of '(' must still equal the count of ')'.
    EXPECT_EQ(f.ClausulaWhere.at(0).count(QLatin1Char('(')), f.ClausulaWhere.at(0).count(QLatin1Char(')')));

    f.AnadirTexto(QStringLiteral("C.CIUDAD"), QStringLiteral("Ciudad"), QStringLiteral("x"), true);
    EXPECT_TRUE(f.ClausulaWhere.at(1).startsWith(QStringLiteral(" AND NOT( (C.CIUDAD like \"x\" )")));
}

TEST(ConstructorFiltro, NullConditionsStayBalanced)
{
    TConstructorFiltro f;
    f.AnadirTexto(QStringLiteral("T.A"), QStringLiteral("A"), QString(), false);
    // An empty value is written as an IS NULL test or an empty-string test.
    EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(), " AND ( (T.A IS NULL)  OR (T.A= \"\") )");
    f.AnadirTexto(QStringLiteral("T.A"), QStringLiteral("A"), QString(), true);
    // The expected line for a negated empty value repeats the same pair of tests, with no NOT
    // around them.
    EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(), " AND ( (T.A IS NULL)  OR (T.A= \"\")  OR (T.A IS NULL)  OR (T.A= \"\") )");
    EXPECT_EQ(f.Entradas.at(1).toStdString(), "A (Valor Nulo) ");
    f.AnadirNumerico(QStringLiteral("T.N"), QStringLiteral("N"), QString(), QString());
    // A number field with both bounds empty gets the same null pair, with its own spacing: "IS
    // NULL )".
    EXPECT_EQ(f.ClausulaWhere.at(1).toStdString(), " AND ( (T.N IS NULL ) OR (T.N= \"\") )");
}

// "1.234,56" is read with '.' as the thousands mark and ',' as the decimal mark, and is written as
// 1234.56. A bound left empty leaves out its clause. A trailing '%' is dropped from the number but
// kept in the entry.
TEST(ConstructorFiltro, NumbersAreWrittenAsTheyParse)
{
    struct {
        const char *desde, *hasta, *linea, *entrada;
    } casos[] = {
        {"1.234,56", "2000", " AND ( (T.N >= 1234.56 )  AND (T.N <= 2000 )  ) ", "N (>= 1.234,56 y <=2000) "},
        {"", "10", " AND ( (T.N <= 10 )  ) ", "N (<= 10) "},
        {"-5", "", " AND ( (T.N >= -5 )  ) ", "N (>= -5) "},
        {"50%", "", " AND ( (T.N >= 50 )  ) ", "N (>= 50%) "},
    };
    for (const auto &c : casos) {
        TConstructorFiltro f;
        ASSERT_TRUE(f.AnadirNumerico(QStringLiteral("T.N"), QStringLiteral("N"), QString::fromUtf8(c.desde),
                                     QString::fromUtf8(c.hasta)));
        EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(), c.linea);
        EXPECT_EQ(f.Entradas.at(0).toStdString(), c.entrada);
    }
    TConstructorFiltro f;
    EXPECT_FALSE(f.AnadirNumerico(QStringLiteral("T.N"), QStringLiteral("N"), QStringLiteral("1) OR (1=1"), {}));
    EXPECT_FALSE(f.AnadirNumerico(QStringLiteral("T.N"), QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("x")));
    EXPECT_TRUE(f.ClausulaWhere.isEmpty());
    EXPECT_TRUE(f.Entradas.isEmpty());
    ASSERT_TRUE(f.AnadirNumerico(QStringLiteral("T.N"), QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_TRUE(f.AnadirNumerico(QStringLiteral("T.N"), QStringLiteral("N"), QStringLiteral("7"), QString()));
    // A second range for the same field joins the first range's line after "    OR", the same way
    // text values merge.
    EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(),
              " AND ( (T.N >= 1 )  AND (T.N <= 2 )    OR (T.N >= 7 )  ) ");
}

TEST(ConstructorFiltro, DatesLogicalAndRemoval)
{
    TConstructorFiltro f;
    f.AnadirFechas(QStringLiteral("F.FECHA"), QStringLiteral("Fecha"), QDate(2021, 1, 5), QDate(2021, 1, 7));
    // Dates are written as M/D/YYYY, with 00:00:00 on the first day and 23:59:59 on the last, so 5
    // January to 7 January covers the whole of 7 January.
    EXPECT_EQ(f.ClausulaWhere.at(0).toStdString(),
              " AND ( (F.FECHA >= \"1/5/2021 00:00:00\" )  AND (F.FECHA <= \"1/7/2021 23:59:59\" )  ) ");
    EXPECT_EQ(f.Entradas.at(0).toStdString(), "Fecha (>= 1/5/2021 y <=1/7/2021) ");
    f.AnadirLogico(QStringLiteral("F.ACTIVO"), QStringLiteral("Activo"), false);
    f.AnadirLogico(QStringLiteral("F.ACTIVO"), QStringLiteral("Activo"), true);
    EXPECT_EQ(f.ClausulaWhere.size(), 3) << "a check-box field always gets a line of its own";
    EXPECT_EQ(f.ClausulaWhere.at(2).toStdString(), " AND ( F.ACTIVO = 1 ) ");
    EXPECT_EQ(f.Entradas.at(1).toStdString(), "Activo (Falso) ");
    f.Borrar(1);
    EXPECT_EQ(f.Entradas, (QStringList{QStringLiteral("Fecha (>= 1/5/2021 y <=1/7/2021) "), QStringLiteral("Activo (Verdadero) ")}));
    EXPECT_EQ(f.ClausulaWhere.at(1).toStdString(), " AND ( F.ACTIVO = 1 ) ");
    f.BorrarTodo();
    EXPECT_TRUE(f.Entradas.isEmpty());
    EXPECT_TRUE(f.ClausulaWhere.isEmpty());

    // A field whose origin another's holds merges into that one's later line.
    f.AnadirTexto(QStringLiteral("T.NOMBRECOMERCIAL"), QStringLiteral("Comercial"), QStringLiteral("a"), false);
    f.AnadirTexto(QStringLiteral("T.NOMBRE"), QStringLiteral("Nombre"), QStringLiteral("b"), false);
    EXPECT_EQ(f.ClausulaWhere.size(), 1);
}

TEST(ConstructorFiltro, Caption)
{
    // The leading "q" of the name is dropped, and the caption ends with a period.
    EXPECT_EQ(CaptionDialogoFiltrar(QStringLiteral("qFacturas")).toStdString(), "Filtrar Información de: Facturas.");
    EXPECT_EQ(CaptionDialogoFiltrar(QStringLiteral("qa")).toStdString(), "Filtrar Información de: s.");
}

// LineaCondicionBase returns the index of the WHERE line, or -1 if there is none. The cases pin
// its rules. A WHERE line before SELECT is not counted, leading spaces are allowed, and WHERE
// inside the FROM line gives 1. Lines starting "WHEREAS" and "WHERE(" count, while NOWHERE and a
// lower-case "where" do not.
TEST(LineasLista, BaseLineClearingInsertingAndSorting)
{
    struct {
        const char *sql;
        int base;
    } bases[] = {
        {"WHERE A = 1|SELECT|WHERE B = 2|ORDER BY X ASC;", 2},
        {"SELECT *|FROM T|  WHERE A = 1|ORDER BY X ASC;", 2},
        {"SELECT *|FROM T WHERE A = 1|ORDER BY X ASC;", 1},
        {"SELECT *|FROM NOWHERE|WHEREAS|ORDER BY X;", 2},
        {"SELECT *|FROM T|WHERE(A = 1)|ORDER BY X;", 2},
        {"SELECT *|FROM NOWHERE X|where a = 1|ORDER BY X;", -1},
    };
    for (const auto &b : bases)
        EXPECT_EQ(LineaCondicionBase(lineas(b.sql)), b.base) << b.sql;

    const QStringList sql = lineas("SELECT *|FROM T|WHERE (T.E = :Par)| AND (x)| AND (y)|ORDER BY T.A ASC;");
    // LineasSinFiltro drops the lines between the WHERE line and the ORDER BY line and keeps the
    // WHERE line itself.
    const QStringList limpio = *LineasSinFiltro(sql);
    EXPECT_EQ(limpio, lineas("SELECT *|FROM T|WHERE (T.E = :Par)|ORDER BY T.A ASC;"));
    EXPECT_EQ(*LineasSinFiltro(limpio), limpio) << "clearing twice is clearing once";
    // A statement with no WHERE line gives no value at all, rather than the lines unchanged.
    EXPECT_FALSE(LineasSinFiltro(lineas("SELECT *|FROM T|ORDER BY A;")).has_value());

    // LineasConFiltro inserts one line after the WHERE line, so four lines become five. The pieces
    // are joined with "\n" inside " AND (" and ")". The first piece loses its leading " AND ", and
    // trailing spaces are trimmed.
    const QStringList filtrado =
        LineasConFiltro(limpio, {QStringLiteral(" AND ( (T.A like \"x\" ) ) "), QStringLiteral(" AND NOT( (T.B = 1) ) ")});
    ASSERT_EQ(filtrado.size(), 5);
    EXPECT_EQ(filtrado.at(3).toStdString(), " AND (( (T.A like \"x\" ) ) \n AND NOT( (T.B = 1) ))");
    EXPECT_EQ(filtrado.last(), limpio.last());
    // A piece that does not start with AND is wrapped whole in " AND (" and ")".
    EXPECT_EQ(LineasConFiltro(limpio, {QStringLiteral("T.A = 1 OR T.B = 2")}).at(3).toStdString(),
              " AND (T.A = 1 OR T.B = 2)")
        << "an expert condition is one group";
    EXPECT_EQ(LineasConFiltro(limpio, {}), limpio);

    // With ascending false, the last line becomes "ORDER BY <fields> DESC;".
    EXPECT_EQ(LineasOrdenLista(limpio, QStringLiteral("T.A, T.B"), false).last().toStdString(),
              "ORDER BY T.A, T.B DESC;");
    // A statement with no "ORDER BY" line comes back unchanged. "SELECT ORDERS" does not count as
    // one.
    EXPECT_EQ(LineasOrdenLista(lineas("SELECT ORDERS|FROM T"), QStringLiteral("A"), true),
              lineas("SELECT ORDERS|FROM T"));
}

// ErrorCondicionFiltro returns no value when the condition is acceptable, and a message when it is
// not. Field names must be among origenes, in any case ("t.fecha" is accepted). Both quote styles
// are allowed, with a doubled quote inside. Comparisons, LIKE, STARTING WITH, CONTAINING, BETWEEN
// and IN with a list of literals are accepted. Statements, subqueries, foreign columns, comments,
// parameters, unclosed literals, a bare field, a trailing OR, arithmetic and fields inside IN are
// refused.
TEST(CondicionFiltro, AcceptsTheListsOwnConditionsAndRefusesTheRest)
{
    const QStringList origenes{QStringLiteral("T.NOMBRE"), QStringLiteral("T.IMPORTE"), QStringLiteral("T.FECHA")};
    const char *validas[] = {
        " AND ( (T.NOMBRE like \"Madri%\" )  OR (T.NOMBRE like \"MADRI%\" ) ) ",
        " AND NOT( (T.NOMBRE like 'O''Brien' ) ) ",
        "T.IMPORTE >= -1.5e3 AND (T.IMPORTE <= 10 OR T.IMPORTE IS NOT NULL)",
        "UPPER(T.NOMBRE) STARTING WITH 'A' OR T.NOMBRE CONTAINING 'x' OR T.NOMBRE NOT LIKE '%--%'",
        "T.IMPORTE BETWEEN 1 AND 2 AND T.IMPORTE NOT IN (1, 2, -3) AND t.fecha >= \"1/5/2021 00:00:00\"",
        " AND ( (T.NOMBRE IS NULL)  OR (T.NOMBRE= \"\") )",
        "(T.IMPORTE) = 1",
    };
    for (const char *v : validas)
        EXPECT_FALSE(ErrorCondicionFiltro(QString::fromUtf8(v), origenes).has_value())
            << v << ": " << ErrorCondicionFiltro(QString::fromUtf8(v), origenes).value_or(QString()).toStdString();
    const char *invalidas[] = {
        "T.NOMBRE = 'a'; DELETE FROM T",
        "T.IMPORTE IN (SELECT X FROM OTRA)",
        "EXISTS (SELECT 1 FROM RDB$DATABASE)",
        "OTRA.COLUMNA = 1",
        "T.NOMBRE = 'a' -- comentario",
        "T.NOMBRE = 'a' /* x */",
        "T.NOMBRE = :Par",
        "T.NOMBRE = 'sin cerrar",
        "T.NOMBRE",
        "T.IMPORTE = 1 OR",
        "T.IMPORTE = (1 + 2)",
        "T.IMPORTE IN (T.NOMBRE)",
    };
    for (const char *v : invalidas)
        EXPECT_TRUE(ErrorCondicionFiltro(QString::fromUtf8(v), origenes).has_value()) << v;
    // The message names the column that is not among origenes.
    EXPECT_TRUE(ErrorCondicionFiltro(QStringLiteral("OTRA.COLUMNA = 1"), origenes)
                    ->contains(QStringLiteral("\"OTRA.COLUMNA\" no es un campo de la lista")));
}

// ';', comment marks, ':' and '?' are accepted inside a quoted literal and refused outside one. In
// "'x'' OR 1=1; --'" the doubled quote keeps the literal open up to the final quote. In "'x'';
// DELETE FROM T" the literal never closes.
TEST(CondicionFiltro, StatementCharactersAreRefusedOnlyOutsideLiterals)
{
    const QStringList origenes{QStringLiteral("T.NOMBRE"), QStringLiteral("T.IMPORTE")};
    struct Caso {
        const char *texto;
        bool valida;
    };
    const Caso casos[] = {
        {"T.NOMBRE like \"Beta;%\"", true},
        {"T.NOMBRE = 'a; DELETE FROM T'", true},
        {"T.NOMBRE = 'a -- b' AND T.NOMBRE <> \"/* c */\"", true},
        {"T.NOMBRE = 'x'' OR 1=1; --'", true},
        {"T.NOMBRE = \"dice \"\"hola\"\"; :Par\"", true},
        {"T.NOMBRE like '50% ?' OR T.NOMBRE = ') UNION SELECT X FROM OTRA ('", true},
        {"T.NOMBRE = 'a'; ", false},
        {"T.NOMBRE = 'a' -- ';'", false},
        {"T.NOMBRE = 'a' /* ';' */", false},
        {"T.NOMBRE = 'a' UNION SELECT 'b' FROM T", false},
        {"T.NOMBRE = '';DELETE FROM T", false},
        {"T.NOMBRE = 'x''; DELETE FROM T", false},
        {"T.NOMBRE = ?", false},
        {"T.NOMBRE = :Par", false},
    };
    for (const Caso &caso : casos) {
        const std::optional<QString> error = ErrorCondicionFiltro(QString::fromUtf8(caso.texto), origenes);
        EXPECT_EQ(!error.has_value(), caso.valida) << caso.texto << ": " << error.value_or(QString()).toStdString();
    }
    EXPECT_EQ(ErrorCondicionFiltro(QStringLiteral("T.NOMBRE = 'a'; DELETE FROM T"), origenes),
              QStringLiteral("La condición del filtro no es válida: no admite \";\"."));
}

TEST(CondicionFiltro, DeepNestingIsRefusedWithItsReason)
{
    const QStringList origenes{QStringLiteral("T.IMPORTE")};
    const QString motivo = QStringLiteral("La condición del filtro no es válida: anida más de 64 paréntesis o NOT.");
    // anidada repeats abre n times, then centro, then cierra n times. For example, anidada(2, "(",
    // "x", ")") gives "((x))".
    auto anidada = [](int niveles, const QString &abre, const QString &centro, const QString &cierra) {
        return abre.repeated(niveles) + centro + cierra.repeated(niveles);
    };
    const QString condicion = QStringLiteral("T.IMPORTE = 1");
    // EXPECT_FALSE on the optional passes when there is no error. 64 levels is the most that is
    // accepted, whether the parentheses wrap the whole condition or only the field.
    EXPECT_FALSE(ErrorCondicionFiltro(anidada(64, QStringLiteral("("), condicion, QStringLiteral(")")), origenes));
    EXPECT_FALSE(ErrorCondicionFiltro(
        anidada(64, QStringLiteral("("), QStringLiteral("T.IMPORTE"), QStringLiteral(")")) + QStringLiteral(" = 1"),
        origenes));
    EXPECT_EQ(ErrorCondicionFiltro(anidada(65, QStringLiteral("("), condicion, QStringLiteral(")")), origenes), motivo);
    // What was pasted into the expert text: some 27 KB of parentheses, a
    // chain of NOT, a value nested as deep, and an unclosed run.
    const QString textos[] = {
        anidada(13500, QStringLiteral("("), condicion, QStringLiteral(")")),
        anidada(13500, QStringLiteral("NOT "), condicion, QString()),
        anidada(13500, QStringLiteral("("), QStringLiteral("T.IMPORTE"), QStringLiteral(")")) + QStringLiteral(" = 1"),
        anidada(13500, QStringLiteral("UPPER("), QStringLiteral("T.IMPORTE"), QStringLiteral(")"))
            + QStringLiteral(" = 1"),
        QStringLiteral("(").repeated(27000),
    };
    // Every text is refused with the nesting reason: 13,500 levels of parentheses, NOT, a nested
    // field or UPPER calls, and 27,000 unclosed parentheses. Only the first 30 characters are
    // printed on failure.
    for (const QString &texto : textos)
        EXPECT_EQ(ErrorCondicionFiltro(texto, origenes), motivo) << texto.left(30).toStdString();
}

} // namespace
