/*
 * Fills the cash-criterion tables: three accrued rate passes, five accrued sections read from the
 * VAT book, the seven deductible rates, the two interior blocks and five deductible sections. The
 * SQL fragments at the top begin with AND, so they can follow each section's opening WHERE.
 * Accrued sections bind their named parameters from their parametros map. Each call builds new
 * vectors, so callers share no state.
 */
#include "modelo390/engine/BloquesCriterioCajaModelo390.h"

#include "modelo390/engine/BloquesCriterioCaja.h"
#include "modelo390/engine/LibroIvaSql_p.h"

namespace {

const QString porcentajeIva = QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)");
const QString deducible = QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)");
const QString ladoYClase =
    QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)");
const QString deducibleBasePositiva =
    QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1) AND (BIVA.BASEIMPONIBLE_BIVA > 0.0)");
const QString bienesOSinMarca =
    QStringLiteral("AND ((BIVA.BIEN_O_SERVICIO_BIVA = \"B\") OR (BIVA.BIEN_O_SERVICIO_BIVA IS NULL))");

std::vector<PasadaCriterioCaja> pasadasDevengado()
{
    // Each row holds the rate, the ordinary pair, the cash pair, the surcharge pair and the
    // surcharge window. For the 10 % row, a surcharge rate of 1.4 fills 599/600; 1.2 and 1.6
    // themselves fall outside the strict window.
    return {
        {4, "01", "02", "643", "644", "35", "36", 0.3, 0.7},
        {10, "03", "04", "645", "646", "599", "600", 1.2, 1.6},
        {21, "05", "06", "647", "648", "601", "602", 5.0, 5.4},
    };
}

std::vector<SeccionCriterioCaja> seccionesDevengado()
{
    // A section has one box pair per rate it queries, for example 4 and 10 for used goods and 21
    // alone for travel agencies. The last section writes its side and class inline, so its
    // parameter map is empty, and it puts the join to TABLAIVA ahead of the first condition.
    return {
        // Used goods, works of art, antiques and collectors' items.
        {{LibroIvaSql::primeraCondicion(), LibroIvaSql::baseMayorQueCero(),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"),
          QStringLiteral("AND ((BIVA.CLASEIVA_BIVA = :ParClaseIva1) OR (BIVA.CLASEIVA_BIVA = :ParClaseIva2))"),
          porcentajeIva, deducible},
         {{QStringLiteral("ParClaseIva1"), 2},
          {QStringLiteral("ParClaseIva2"), 3},
          {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
         {{4, "07", "08"}, {10, "09", "10"}}},
        // Travel agencies, 21 % only, bases of any sign.
        {{LibroIvaSql::primeraCondicion(),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          porcentajeIva, deducible},
         {{QStringLiteral("ParClaseIva"), 4}, {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
         {{21, "13", "14"}}},
        // Intra-community acquisitions of goods, either side of the book.
        {{QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")"),
          QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"), porcentajeIva, deducibleBasePositiva,
          bienesOSinMarca},
         {{QStringLiteral("ParClaseIva"), 5}},
         {{4, "21", "22"}, {10, "23", "24"}, {21, "25", "26"}}},
        // Intra-community acquisitions of services, either side.
        {{QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")"),
          QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"), porcentajeIva, deducibleBasePositiva,
          QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")")},
         {{QStringLiteral("ParClaseIva"), 5}},
         {{4, "545", "546"}, {10, "547", "548"}, {21, "551", "552"}}},
        // Other reverse charge: the VAT types that send it to 27/28, any
        // rate and sign.
        {{QStringLiteral("INNER JOIN TABLAIVA TIVA ON (BIVA.ID_TABLAIVA_BIVA = TIVA.IDTABLAIVA_IVA)"),
          LibroIvaSql::primeraCondicion(),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.CLASEIVA_BIVA = 6)"),
          QStringLiteral("AND (TIVA.MOD303_CASILLA_44_SN_IVA = 1)")},
         {},
         {{0, "27", "28"}},
         true},
    };
}

std::vector<BloqueIvaSoportado> seccionesDeducible()
{
    // Each block gives page, VAT class (2 for imports, 5 for intra-community), conditions,
    // fourteen boxes, totals, and whether the totals are rounded. The fourteen boxes are seven
    // base/quota pairs, one per deductible rate; the first block's 21 % pair is 621/622. The
    // intra-community goods sections test INVERSIONSN_BIVA with = 0 and = 1, so a line with no
    // investment mark matches neither.
    return {
        // Imports of current goods. An imported investment good belongs to
        // the next section alone; a line without the mark stays here.
        {3,
         2,
         {QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA IS DISTINCT FROM 1)"), ladoYClase,
          porcentajeIva, deducible},
         {"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622"},
         "52",
         "53",
         true},
        // Imports of investment goods.
        {4,
         2,
         {QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 1)"), ladoYClase, porcentajeIva,
          deducible},
         {"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626"},
         "54",
         "55",
         false},
        // Intra-community acquisitions of current goods.
        {4,
         5,
         {QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 0) AND "
                         "(BIVA.BIEN_O_SERVICIO_BIVA = \"B\")"),
          ladoYClase, porcentajeIva, deducibleBasePositiva, bienesOSinMarca},
         {"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630"},
         "56",
         "57",
         true},
        // Intra-community acquisitions of investment goods.
        {4,
         5,
         {QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 1) AND "
                         "(BIVA.BIEN_O_SERVICIO_BIVA = \"B\")"),
          ladoYClase, porcentajeIva, deducibleBasePositiva, bienesOSinMarca},
         {"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634"},
         "58",
         "59",
         false},
        // Intra-community acquisitions of services.
        {4,
         5,
         {QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")"), ladoYClase,
          porcentajeIva, deducibleBasePositiva, QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")")},
         {"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638"},
         "597",
         "598",
         true},
    };
}

} // namespace

BloquesCriterioCaja BloquesCriterioCajaModelo390()
{
    BloquesCriterioCaja b;
    b.pasadasDevengado = pasadasDevengado();
    b.seccionesDevengado = seccionesDevengado();
    // Seven rates, so each deductible block has fourteen boxes.
    b.porcentajesDeducible = {4, 7, 8, 10, 16, 18, 21};
    // The interior blocks have empty conditions because they read the cash book. The current-goods
    // block totals into 48/49 unrounded; the investment-goods block totals into 50/51 rounded.
    b.interiorCorrientes = {
        3, 1, {}, {"190", "191", "192", "193", "555", "556", "603", "604", "194", "195", "557", "558", "605", "606"},
        "48", "49", false};
    b.interiorInversion = {
        3, 1, {}, {"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614"},
        "50", "51", true};
    b.seccionesDeducible = seccionesDeducible();
    return b;
}
