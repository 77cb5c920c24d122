/*
 * Fills page 7 of a new return from the VAT book and tells the caller which page-1 cash-criterion
 * answers to change. First, each block of the layout's basesPagina7 gets the summed base of
 * received ("S") lines of its VAT class and deductibility, narrowed by the block's own condition
 * if it has one. Then, when the company is under the cash-criterion regime, deductible issued
 * ("R") lines outside class 5 are summed into 654 and 655. Otherwise, deductible received lines
 * marked as cash criterion are summed into 656 and 657. A single ConsultaCasillas serves every
 * query, taking new SQL before each open, and every figure is stored unrounded.
 */
#include "modelo390/engine/CargaPagina7.h"

#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/ValoresCasillas.h"

namespace
{

// Every box this loader writes is keyed on page 7, including the cash-criterion boxes 654 to 657.
constexpr int Pagina = 7;

// This is the shared first column. The cash-criterion queries add a comma and the quota sum after
// it, so both sums come from one pass.
const QString SelectBase = QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA");

// The statement is built as the select lines, then the book's source and first condition from
// LibroIvaSql, then the caller's conditions. Each caller condition starts with AND, so it narrows
// that first condition.
QStringList libroIva(const QStringList &select, const QStringList &condiciones)
{
    return QStringList(select) << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion() << condiciones;
}

} // namespace

ResultadoPagina7 CargarDatosPAGINA7(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                    fb::Transaction &Transaccion, int RegimenCriterioCajaSN, ValoresCasillas &Valores)
{
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    // Every amount goes in as summed: no rounding on this page.
    const auto poner = [&](const char *casilla, long double valor) {
        Valores.asignar(Pagina, QString::fromLatin1(casilla), double(valor));
    };
    ConsultaCasillas consulta(BaseDatos, Transaccion);
    // Each block brings its box, its VAT class, its deductible flag and an optional extra
    // condition. Every block runs the same query shape.
    for (const BaseSoportadaPagina7 &b : Diseno.bloques.basesPagina7) {
        // The deductible flag is written into the SQL text by arg. The type and the class go in as
        // the bound parameters ParTipoIva and ParClaseIva.
        QStringList condiciones = {QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"),
                                   QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
                                   QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = %1)").arg(b.deducible)};
        // When the condition is empty, the block is filtered only by type, class and
        // deductibility.
        if (!b.condicion.isEmpty())
            condiciones << b.condicion;
        consulta.setSql(libroIva({SelectBase}, condiciones));
        consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")}, {QStringLiteral("ParClaseIva"), b.clase}});
        // Unlike 654 to 657, the block's box is written even when its sum is zero, so a block with
        // no lines overwrites the box with 0.
        Valores.asignar(Pagina, b.casilla, double(consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"))));
    }

    const QStringList selectBaseCuota = {SelectBase + QLatin1Char(','),
                                         QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA")};
    // Both answers start as nullopt, which means the stored page-1 answer is left as it is.
    ResultadoPagina7 resultado;
    // Only the value 1 counts as the regime. Any other value takes the recipient path below.
    if (RegimenCriterioCajaSN == 1) {
        // Sales under the regime; intra-community operations (class 5) never
        // fall under it.
        resultado.RegimenEspecialCriterioCaja = true;
        resultado.DestinatarioCriterioCaja = false;
        consulta.setSql(libroIva(selectBaseCuota, {QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)"),
                                                   QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"R\")"),
                                                   QStringLiteral("AND (BIVA.CLASEIVA_BIVA <> 5)")}));
        consulta.abrir();
        const long double base = consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"));
        const long double cuota = consulta.suma(QStringLiteral("IMPORTEIVA_BIVA"));
        // Boxes 654 and 655 are written only if either sum is non-zero, yet the regime answers are
        // set either way. For example, a base of 0 and a quota of 0 leave both boxes untouched,
        // but the result still says regime true and recipient false.
        if (base != 0 || cuota != 0) {
            poner("654", base);
            poner("655", cuota);
        }
        // Returning here means the recipient query never runs under the regime, so 656 and 657 are
        // not loaded.
        return resultado;
    }
    // Purchases from suppliers under the regime make the company a recipient.
    consulta.setSql(libroIva(selectBaseCuota, {QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)"),
                                               QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"S\")"),
                                               QStringLiteral("AND (BIVA.CLASEIVA_BIVA <> 5)"),
                                               QStringLiteral("AND (LIVA.ESCRITERIOCAJASN_LIVA = 1)")}));
    consulta.abrir();
    const long double base = consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"));
    const long double cuota = consulta.suma(QStringLiteral("IMPORTEIVA_BIVA"));
    // Only a non-zero sum marks the company as a recipient and clears the regime answer. For
    // example, a base of 100 and a quota of 21 give 656 = 100, 657 = 21 and recipient true. With
    // nothing found, both answers stay nullopt.
    if (base != 0 || cuota != 0) {
        resultado.DestinatarioCriterioCaja = true;
        resultado.RegimenEspecialCriterioCaja = false;
        poner("656", base);
        poner("657", cuota);
    }
    return resultado;
}
