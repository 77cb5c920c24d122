/*
 * Builds the VAT-book statements used by both the 2011 and 2012 layouts: the page-2 accrued
 * statement, one row per rate, the deductible sections, the agriculture compensation and the
 * one-box queries of pages 6 and 7. Each builder fills a fresh ConsultaLibroIva with its page, SQL
 * lines from LineasLibroIvaAnterior, the parameters to bind, the rows of boxes it writes and,
 * where it has any, its totals. The file-local helpers bind the book side and class and build the
 * single-box queries.
 */
#include "modelo390/engine/BloquesModelo390Anterior.h"

#include "modelo390/engine/LineasLibroIvaAnterior.h"

namespace BloquesModelo390Anterior {

namespace {

// WHERE lines appended to the closing lists below: deducible keeps deductible lines, and sinIva
// keeps lines whose VAT amount is zero.
const QString deducible = QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)");
const QString sinIva = QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA = 0)");

// Binds the book-side letter as ParTipoIva and the class as ParClaseIva; the callers here pass "R"
// or "S".
QVariantMap ladoYClase(const char *lado, int clase)
{
    return {{QStringLiteral("ParTipoIva"), QString::fromLatin1(lado)}, {QStringLiteral("ParClaseIva"), clase}};
}

// One row with no parameters of its own. It writes only the base box and leaves the quota box
// empty; redondear is passed through unchanged.
ConsultaLibroIva bases(int pagina, const QStringList &cierre, const char *lado, int clase, const char *casilla,
                       bool redondear)
{
    ConsultaLibroIva c;
    c.pagina = pagina;
    c.sql = LineasLibroIvaAnterior::bases(cierre);
    c.parametros = ladoYClase(lado, clase);
    c.filas = {{{}, QString::fromLatin1(casilla), QString()}};
    c.redondear = redondear;
    return c;
}

} // namespace

ConsultaLibroIva pagina2(const QStringList &sql, QVariantMap parametros, std::vector<ConsultaLibroIva::Fila> filas)
{
    ConsultaLibroIva c;
    c.pagina = 2;
    c.sql = sql;
    c.parametros = std::move(parametros);
    c.filas = std::move(filas);
    return c;
}

// Each tuple becomes a row that binds its rate. For example, {4, "190", "191"} runs the query with
// ParPorcentaje = 4 and writes the base to 190 and the quota to 191.
std::vector<ConsultaLibroIva::Fila> porTasa(std::initializer_list<Tasa> tasas)
{
    std::vector<ConsultaLibroIva::Fila> filas;
    for (const auto &[tasa, base, cuota] : tasas)
        filas.push_back(
            {{{QStringLiteral("ParPorcentaje"), tasa}}, QString::fromLatin1(base), QString::fromLatin1(cuota)});
    return filas;
}

// Always the received side "S". Both totals carry false, whereas agricultura gives its 65 true.
ConsultaLibroIva seccionDeducible(int pagina, int clase, const QString &donde, std::initializer_list<Tasa> tasas,
                                  const char *totalBase, const char *totalCuota)
{
    ConsultaLibroIva c;
    c.pagina = pagina;
    c.sql = LineasLibroIvaAnterior::tipoDeducible(donde);
    c.parametros = ladoYClase("S", clase);
    c.filas = porTasa(tasas);
    c.totales = {{QString::fromLatin1(totalBase), false}, {QString::fromLatin1(totalCuota), false}};
    return c;
}

// Class 3 on the received side, in a single row with no rate bound, so every matching line goes to
// 60 and 61.
ConsultaLibroIva agricultura()
{
    ConsultaLibroIva c;
    c.pagina = 4;
    c.sql = LineasLibroIvaAnterior::claseDeducible();
    c.parametros = ladoYClase("S", 3);
    c.filas = {{{}, QStringLiteral("60"), QStringLiteral("61")}};
    c.totales = {{QStringLiteral("64"), false}, {QStringLiteral("65"), true}};
    return c;
}

// All three are deductible issued-side lines: 102 is class 1 with a non-zero surcharge, 106 is
// class 2 with zero VAT, and 107 is class 2 with non-zero VAT.
std::vector<ConsultaLibroIva> pagina6()
{
    return {bases(6, {QStringLiteral("AND (BIVA.IMPORTERECARGO_BIVA <> 0)"), deducible}, "R", 1, "102", true),
            bases(6, {sinIva, deducible}, "R", 2, "106", true),
            bases(6, {QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA <> 0)"), deducible}, "R", 2, "107", true)};
}

// All five are on the received side. 230 (class 1), 109 (class 5) and 231 (class 2) take
// deductible lines with zero VAT, 232 takes class-1 non-deductible lines, and 523 takes deductible
// class-6 lines whatever their VAT.
std::vector<ConsultaLibroIva> pagina7()
{
    return {bases(7, {deducible, sinIva}, "S", 1, "230", false), bases(7, {deducible, sinIva}, "S", 5, "109", false),
            bases(7, {deducible, sinIva}, "S", 2, "231", false),
            bases(7, {QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 0)")}, "S", 1, "232", false),
            bases(7, {deducible}, "S", 6, "523", false)};
}

} // namespace BloquesModelo390Anterior
