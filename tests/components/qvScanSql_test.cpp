// The rewriting of lookup statements: where the search condition goes, what
// is bound, the count statement and the sort line.
#include "components/qvScanSql.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Lets each case write a multi-line statement as one literal; none of the test statements contains
// a '|' of its own.
QStringList lineas(const char *texto)
{
    return QString::fromUtf8(texto).split(QLatin1Char('|'));
}

// One MontarBusqueda case; the expected statement and count statement are written as their lines
// joined by '|'.
struct CasoBusqueda {
    const char *nombre;
    const char *sql;    // lines separated by "|"
    TqvOpcionesBusqueda opciones;
    const char *result; // the statement built
    const char *count;  // the count statement
};

// Sets only the mode and DISTINCT; every other option keeps its default.
TqvOpcionesBusqueda modo(TqvModoBusqueda m, bool distinct = false)
{
    TqvOpcionesBusqueda o;
    o.Modo = m;
    o.Distinct = distinct;
    return o;
}

// The group value 7 never shows in an expected statement, because it is bound through
// :ParValorGrupoEmpresas.
TqvOpcionesBusqueda empresa(bool porEmpresa, bool porGrupo)
{
    TqvOpcionesBusqueda o;
    o.FiltrarEmpresa = porEmpresa;
    o.FiltrarGrupo = porGrupo;
    o.ValorGrupoEmpresas = 7;
    return o;
}

// Expands, by literal concatenation, to the three-way comparison of column c: the column against
// the text as typed, UPPER(column) against the upper-case text, and the column against the
// lower-case text, each parameter cast to VARCHAR(1002).
#define COND(c) c " LIKE CAST(:ParTextoBusqueda AS VARCHAR(1002)) OR UPPER(" c ") LIKE " \
                  "CAST(:ParTextoBusquedaMayusculas AS VARCHAR(1002)) OR " c \
                  " LIKE CAST(:ParTextoBusquedaMinusculas AS VARCHAR(1002))"

class Busqueda : public ::testing::TestWithParam<CasoBusqueda> {};

TEST_P(Busqueda, BuildsTheStatementAndItsCount)
{
    const CasoBusqueda caso = GetParam();
    // True keeps the last of several ORDER BY lines; the search text "ab" is bound, so it never
    // appears in the expected strings.
    const TqvPartesConsulta partes = DescomponerConsulta(lineas(caso.sql), true);
    const TqvSentenciaBusqueda s = MontarBusqueda(partes, caso.opciones, QStringLiteral("ab"));
    EXPECT_EQ(s.Lineas.join(QLatin1Char('|')).toStdString(), caso.result) << caso.nombre;
    EXPECT_EQ(s.LineasContador.join(QLatin1Char('|')).toStdString(), caso.count) << caso.nombre;
}

// Traced cases: with no WHERE, one is opened. An existing condition is wrapped as "( ... |)" and
// the search is ANDed after it, keeping the statement's own keyword case. ORDER moves after GROUP,
// and a ';' is cut off the condition. A MAX column gets no condition and orders by MAX(CODIGO).
// DISTINCT is inserted once, and FIRST n is skipped. The company and group filters qualify by the
// alias, or by the table name when there is none; setting both filters applies neither. Every
// count statement starts at the FROM line and has no ORDER BY. The names passed to gtest must be
// alphanumeric, so each case is named by its index.
INSTANTIATE_TEST_SUITE_P(
    MontarBusqueda, Busqueda,
    ::testing::Values(
        CasoBusqueda{"no WHERE opens one, no ORDER orders by the code",
                     "SELECT CODIGO,|NOMBRE|FROM TABLA", modo(TqvModoBusqueda::Codigo),
                     "SELECT CODIGO,|NOMBRE|FROM TABLA|WHERE (" COND("CODIGO") ")|ORDER BY CODIGO",
                     "Select count(*) as contador FROM TABLA|WHERE (" COND("CODIGO") ")"},
        CasoBusqueda{"the own condition in parentheses, lower-case where, ORDER kept last",
                     "SELECT NOMBREFILTRO,|NOMBREQUERY|FROM FILTROSBUSQUEDAS|where (PRIVADO = 0) OR (USUARIOALTA = "
                     ":ParUsuarioAlta)|ORDER BY NOMBREFILTRO;",
                     modo(TqvModoBusqueda::Codigo),
                     "SELECT NOMBREFILTRO,|NOMBREQUERY|FROM FILTROSBUSQUEDAS|where ( (PRIVADO = 0) OR (USUARIOALTA = "
                     ":ParUsuarioAlta)|)|AND (" COND("NOMBREFILTRO") ")|ORDER BY NOMBREFILTRO;",
                     "Select count(*) as contador FROM FILTROSBUSQUEDAS|where ( (PRIVADO = 0) OR (USUARIOALTA = "
                     ":ParUsuarioAlta)|)|AND (" COND("NOMBREFILTRO") ")"},
        CasoBusqueda{"GROUP before ORDER, name prefix searches the name and a ';' leaves the condition",
                     "SELECT C.CODIGO AS COD,|  C.NOMBRE AS NOM, COUNT(*)|FROM CLIENTES C|ORDER BY 2|WHERE C.X = "
                     "1;|GROUP BY C.CODIGO, C.NOMBRE",
                     modo(TqvModoBusqueda::NombreInicio),
                     "SELECT C.CODIGO AS COD,|  C.NOMBRE AS NOM, COUNT(*)|FROM CLIENTES C|WHERE ( C.X = 1|)|AND ("
                     COND("C.NOMBRE") ")|GROUP BY C.CODIGO, C.NOMBRE|ORDER BY 2",
                     "Select count(*) as contador FROM CLIENTES C|WHERE ( C.X = 1|)|AND (" COND("C.NOMBRE") ")"},
        CasoBusqueda{"no ORDER line in a name mode orders by the name",
                     "SELECT CODIGO,|NOMBRE|FROM TABLA", modo(TqvModoBusqueda::NombreContiene),
                     "SELECT CODIGO,|NOMBRE|FROM TABLA|WHERE (" COND("NOMBRE") ")|ORDER BY NOMBRE",
                     "Select count(*) as contador FROM TABLA|WHERE (" COND("NOMBRE") ")"},
        CasoBusqueda{"MIN and MAX columns get no search condition",
                     "SELECT MAX(CODIGO) AS M,|NOMBRE|FROM TABLA|GROUP BY NOMBRE", modo(TqvModoBusqueda::Codigo),
                     "SELECT MAX(CODIGO) AS M,|NOMBRE|FROM TABLA|GROUP BY NOMBRE|ORDER BY MAX(CODIGO)",
                     "Select count(*) as contador FROM TABLA"},
        CasoBusqueda{"DISTINCT before a lower-case code column; the count has none",
                     "select codigo,|nombre|from tabla t", modo(TqvModoBusqueda::Codigo, true),
                     "select  DISTINCT codigo,|nombre|from tabla t|WHERE (" COND("codigo") ")|ORDER BY codigo",
                     "Select count(*) as contador from tabla t|WHERE (" COND("codigo") ")"},
        CasoBusqueda{"a DISTINCT already there is not doubled; FIRST n is skipped",
                     "SELECT FIRST 10 DISTINCT CODIGO,|NOMBRE|FROM TABLA", modo(TqvModoBusqueda::Codigo, true),
                     "SELECT FIRST 10 DISTINCT CODIGO,|NOMBRE|FROM TABLA|WHERE (" COND("CODIGO")
                     ")|ORDER BY CODIGO",
                     "Select count(*) as contador FROM TABLA|WHERE (" COND("CODIGO") ")"},
        CasoBusqueda{"company filter over the alias", "SELECT A.CODIGO,|A.NOMBRE|FROM ARTICULOS A",
                     empresa(true, false),
                     "SELECT A.CODIGO,|A.NOMBRE|FROM ARTICULOS A|WHERE (" COND("A.CODIGO")
                     ")|AND (A.Empresa = :ParValorGrupoEmpresas)|ORDER BY A.CODIGO",
                     "Select count(*) as contador FROM ARTICULOS A|WHERE (" COND("A.CODIGO")
                     ")|AND (A.Empresa = :ParValorGrupoEmpresas)"},
        CasoBusqueda{"group filter over a table without alias before a join",
                     "SELECT CODIGO,|NOMBRE|FROM CLIENTES JOIN X ON (X.I = CLIENTES.I)", empresa(false, true),
                     "SELECT CODIGO,|NOMBRE|FROM CLIENTES JOIN X ON (X.I = CLIENTES.I)|WHERE (" COND("CODIGO")
                     ")|AND (CLIENTES.GrupoEmpresas = :ParValorGrupoEmpresas)|ORDER BY CODIGO",
                     "Select count(*) as contador FROM CLIENTES JOIN X ON (X.I = CLIENTES.I)|WHERE (" COND("CODIGO")
                     ")|AND (CLIENTES.GrupoEmpresas = :ParValorGrupoEmpresas)"},
        CasoBusqueda{"both company options filter by neither", "SELECT CODIGO,|NOMBRE|FROM T", empresa(true, true),
                     "SELECT CODIGO,|NOMBRE|FROM T|WHERE (" COND("CODIGO") ")|ORDER BY CODIGO",
                     "Select count(*) as contador FROM T|WHERE (" COND("CODIGO") ")"}),
    [](const auto &info) { return "caso" + std::to_string(info.index); });

TEST(MontarBusquedaTexto, TheTypedTextIsOnlyEverABoundValueInItsThreeCasesAndModes)
{
    const TqvPartesConsulta partes =
        DescomponerConsulta(lineas("SELECT CODIGO,|NOMBRE|FROM TABLA|WHERE X = 1|ORDER BY CODIGO;"), false);
    // Holds a quote, both LIKE wildcards, a comment marker and a tautology, so any pasting of the
    // text into the SQL would show up in the checks below.
    const QString texto = QStringLiteral("o'Ñu%_ -- ) OR 1=1");
    struct {
        TqvModoBusqueda modo;
        const char *delante;
    } modos[] = {{TqvModoBusqueda::Codigo, ""}, {TqvModoBusqueda::NombreInicio, ""},
                 {TqvModoBusqueda::NombreContiene, "%"}};
    for (const auto &m : modos) {
        TqvOpcionesBusqueda opciones;
        opciones.Modo = m.modo;
        const TqvSentenciaBusqueda s = MontarBusqueda(partes, opciones, texto);
        for (const QString &linea : s.Lineas + s.LineasContador) {
            EXPECT_FALSE(linea.contains(QStringLiteral("'"))) << linea.toStdString();
            EXPECT_FALSE(linea.contains(QStringLiteral("1=1"))) << linea.toStdString();
        }
        const QString d = QString::fromLatin1(m.delante);
        // Exactly three bound values in this order: as typed, upper case, lower case, each ending
        // in "%". The "%" and "_" the user typed pass through unchanged.
        ASSERT_EQ(s.Parametros.size(), 3);
        EXPECT_EQ(s.Parametros.at(0).second.toString(), d + texto + QStringLiteral("%"));
        // The upper-casing is Unicode-aware: "ñ" becomes "Ñ".
        EXPECT_EQ(s.Parametros.at(1).second.toString(), d + QStringLiteral("O'ÑU%_ -- ) OR 1=1%"));
        EXPECT_EQ(s.Parametros.at(2).second.toString(), d + QStringLiteral("o'ñu%_ -- ) or 1=1%"));
    }
}

TEST(MontarBusquedaTexto, PurchasesAlsoSearchTheSupplierReferenceAndDiscontinuedArticlesCanBeLeftOut)
{
    const TqvPartesConsulta partes = DescomponerConsulta(
        lineas("SELECT A.CODIGO,|A.NOMBRE, AP.REFERENCIA_PROVEEDOR|FROM ARTICULOS A|JOIN AP ON (AP.A = A.I)"), true);
    TqvOpcionesBusqueda opciones;
    opciones.Compras = true;
    opciones.SinDescatalogados = true;
    const TqvSentenciaBusqueda s = MontarBusqueda(partes, opciones, QStringLiteral("x"));
    // Compras adds the supplier reference's comparison inside the same parentheses, joined by OR,
    // so either column may match.
    EXPECT_EQ(s.Lineas.at(4).toStdString(),
              "WHERE (" COND("A.CODIGO") " OR " COND("AP.REFERENCIA_PROVEEDOR") ")");
    EXPECT_EQ(s.Lineas.at(5).toStdString(), "AND (A.DESCATALOGADO = 0)");
}

// Every search the lookup edit and its search window build (one builder):
// in every mode, with or without the supplier's reference, each typed text
// is compared as a text of one width whatever the column, so the engine
// never sizes it after a column and refuses a longer one; a text beyond
// that width is cut to it.
TEST(MontarBusquedaTexto, EveryTypedTextIsComparedAtOneWidthWhateverTheColumn)
{
    // parametro counts every use of a search parameter and comparado counts the uses wrapped in a
    // cast at the fixed width; equal counts mean no use escapes the cast. The extra 2 leaves room
    // for the leading "%" of NombreContiene and the trailing "%".
    const QRegularExpression parametro(QStringLiteral(":ParTextoBusqueda\\w*"));
    const QRegularExpression comparado(
        QStringLiteral("LIKE CAST\\(:ParTextoBusqueda\\w* AS VARCHAR\\(%1\\)\\)").arg(TqvAnchoTextoBusqueda + 2));
    // 50 characters beyond the width, so the cut is always exercised.
    const QString largo(TqvAnchoTextoBusqueda + 50, QLatin1Char('a'));
    // A statement with its own WHERE and ORDER, one with its own parameter in the WHERE, and one
    // with a supplier column; each is built in 2 × 3 × 2 = 12 ways.
    for (const char *sql : {"SELECT CODIGO,|NOMBRE|FROM TABLA|WHERE X = 1|ORDER BY CODIGO;",
                            "SELECT Nombre,|IdFormularios|FROM Formularios|WHERE (TipoFormulario = :Tipo)",
                            "SELECT A.CODIGO,|A.NOMBRE, AP.REFERENCIA_PROVEEDOR|FROM ARTICULOS A"}) {
        for (const bool ultimas : {false, true}) {
            for (const TqvModoBusqueda modo :
                 {TqvModoBusqueda::Codigo, TqvModoBusqueda::NombreInicio, TqvModoBusqueda::NombreContiene}) {
                for (const bool compras : {false, true}) {
                    TqvOpcionesBusqueda opciones;
                    opciones.Modo = modo;
                    opciones.Compras = compras;
                    const TqvSentenciaBusqueda s =
                        MontarBusqueda(DescomponerConsulta(lineas(sql), ultimas), opciones, largo);
                    const QString texto = (s.Lineas + s.LineasContador).join(QLatin1Char(' '));
                    SCOPED_TRACE(texto.toStdString());
                    const qsizetype usos = texto.count(parametro);
                    // Guards against a vacuous pass where neither regular expression matches
                    // anything.
                    EXPECT_GT(usos, 0);
                    EXPECT_EQ(texto.count(comparado), usos);
                    for (const auto &[nombre, valor] : s.Parametros)
                        if (nombre.startsWith(QStringLiteral("ParTextoBusqueda")))
                            EXPECT_LE(valor.toString().size(), TqvAnchoTextoBusqueda + 2) << nombre.toStdString();
                }
            }
        }
    }
}

TEST(DescomponerConsulta, FindsColumnsTableAndQualifierAndSetsOrderAndGroupAside)
{
    struct {
        const char *sql;
        bool ultimas;
        const char *codigo, *nombre, *tabla, *cualificador, *order, *group;
    } casos[] = {
        {"SELECT NOMBREFILTRO,|NOMBREQUERY|FROM FILTROSBUSQUEDAS|ORDER BY NOMBREFILTRO;", false, "NOMBREFILTRO",
         "NOMBREQUERY", "FILTROSBUSQUEDAS", "FILTROSBUSQUEDAS", "ORDER BY NOMBREFILTRO;", ""},
        {"SELECT F.CODIGO AS COD, F.X,|  F.NOMBRE2 AS N|FROM FAMILIAS F|ORDER BY 1|ORDER BY 2", true, "F.CODIGO",
         "F.NOMBRE", "FAMILIAS", "F", "ORDER BY 2", ""},
        {"SELECT F.CODIGO AS COD,|F.NOMBRE|FROM FAMILIAS F|ORDER BY 1|ORDER BY 2|GROUP BY 1", false, "F.CODIGO",
         "F.NOMBRE", "FAMILIAS", "F", "ORDER BY 1", "GROUP BY 1"},
        {"SELECT CODIGO|FROM T;", false, "CODIGO", "CODIGO", "T", "T", "", ""},
    };
    for (const auto &c : casos) {
        const TqvPartesConsulta p = DescomponerConsulta(lineas(c.sql), c.ultimas);
        EXPECT_EQ(p.ColumnaCodigo.toStdString(), c.codigo) << c.sql;
        EXPECT_EQ(p.ColumnaNombre.toStdString(), c.nombre) << c.sql;
        EXPECT_EQ(p.Tabla.toStdString(), c.tabla) << c.sql;
        EXPECT_EQ(p.Cualificador.toStdString(), c.cualificador) << c.sql;
        EXPECT_EQ(p.LineaOrder.toStdString(), c.order) << c.sql;
        EXPECT_EQ(p.LineaGroup.toStdString(), c.group) << c.sql;
        // Lines set aside are blanked rather than removed, so the count of lines is unchanged.
        EXPECT_EQ(p.Lineas.size(), lineas(c.sql).size()) << "set aside lines stay as blanks";
    }
}

TEST(OrdenarLineas, EachColumnOfTheFieldTakesTheDirectionOnce)
{
    const QStringList sql = lineas("SELECT ORDERS,|X|FROM T|ORDER BY X;|WHERE 1 = 1");
    // Only the ORDER BY line (index 3) is rewritten: each listed column gets the direction once
    // and the trailing ';' is kept.
    EXPECT_EQ(LineasOrdenadas(sql, QStringLiteral("A, B"), true).at(3).toStdString(), "ORDER BY A ASC, B ASC;");
    EXPECT_EQ(LineasOrdenadas(sql, QStringLiteral("T.A"), false).at(3).toStdString(), "ORDER BY T.A DESC;");
    EXPECT_EQ(LineasOrdenadas(sql, QStringLiteral("T.A"), false).at(0), sql.at(0)) << "line 0 never counts";
    const QStringList sinOrder = lineas("SELECT ORDEN,|FROM T");
    // With no ORDER BY line the statement comes back unchanged.
    EXPECT_EQ(LineasOrdenadas(sinOrder, QStringLiteral("A"), true), sinOrder);
}

TEST(OrdenarLineas, OnlyTheDatasetsOwnFieldsAndOriginsMaySort)
{
    const QStringList permitidos{QStringLiteral("NOMBRE"), QStringLiteral("F.NOMBRE"), QStringLiteral("CODIGO")};
    // Names are compared regardless of case, qualifier included.
    EXPECT_TRUE(CampoOrdenable(QStringLiteral("f.nombre"), permitidos));
    // A list passes only if every item in it is allowed; an empty list, an empty last item, a ';'
    // and a subquery all fail.
    EXPECT_TRUE(CampoOrdenable(QStringLiteral("NOMBRE, CODIGO"), permitidos));
    EXPECT_FALSE(CampoOrdenable(QStringLiteral(""), permitidos));
    EXPECT_FALSE(CampoOrdenable(QStringLiteral("NOMBRE; DROP TABLE X"), permitidos));
    EXPECT_FALSE(CampoOrdenable(QStringLiteral("NOMBRE, (SELECT 1 FROM RDB$DATABASE)"), permitidos));
    EXPECT_FALSE(CampoOrdenable(QStringLiteral("NOMBRE,"), permitidos));
}

TEST(AnchoVentanaScan, FollowsTheColumnsWithinItsBounds)
{
    // Width follows six times the columns' total (120 gives 720), with a floor of 600 (60 and 100
    // give 600) and a cap of 1000 (200 would give 1200).
    EXPECT_EQ(AnchoVentanaScan(60, false), 600);
    EXPECT_EQ(AnchoVentanaScan(100, false), 600);
    EXPECT_EQ(AnchoVentanaScan(120, false), 720);
    EXPECT_EQ(AnchoVentanaScan(200, false), 1000);
    // The true flag widens the window: 100 gives 753 instead of 600.
    EXPECT_EQ(AnchoVentanaScan(100, true), 753);
    // The width is the middle item of "name@width@title".
    EXPECT_EQ(AnchoColumnaScan(QStringLiteral("NOMBREFILTRO@35@Filtro")), 35);
    // The stated 5 is raised to 12 because the title is wider; a width that is not a number gives
    // 0.
    EXPECT_EQ(AnchoColumnaScan(QStringLiteral("CODIGO@5@Código")), 12) << "narrower than its title";
    EXPECT_EQ(AnchoColumnaScan(QStringLiteral("CODIGO@x@Código")), 0);
}

} // namespace
