#include "modelo390/engine/BloquesModelo390.h"

#include "modelo390/engine/BloquesCarga.h"
#include "modelo390/engine/BloquesCriterioCajaModelo390.h"
#include "modelo390/engine/LibroIvaSql_p.h"

namespace {

std::vector<BloqueIva> ivaDevengado()
{
    return {
        // Used goods, works of art, antiques and collectors' items: classes 2
        // and 3 of the issued side; 21 % is not queried (boxes 11/12 are set
        // to 0 apart).
        {2,
         {QStringLiteral("AND ((BIVA.CLASEIVA_BIVA = :ParClaseIva1) OR (BIVA.CLASEIVA_BIVA = :ParClaseIva2))"),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"), LibroIvaSql::baseMayorQueCero()},
         {{QStringLiteral("ParClaseIva1"), 2},
          {QStringLiteral("ParClaseIva2"), 3},
          {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
         {{4, "07", "08"}, {10, "09", "10"}}},
        // Travel agencies, bases of any sign.
        {2,
         {QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)")},
         {{QStringLiteral("ParClaseIva"), 4}, {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
         {{21, "13", "14"}}},
        // Intra-community acquisitions of goods, either side of the book.
        {2,
         {QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")"), LibroIvaSql::baseMayorQueCero()},
         {{QStringLiteral("ParClaseIva"), 5}},
         {{4, "21", "22"}, {10, "23", "24"}, {21, "25", "26"}}},
        // Intra-community acquisitions of services, either side, any sign.
        {2,
         {QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")")},
         {{QStringLiteral("ParClaseIva"), 5}},
         {{4, "545", "546"}, {10, "547", "548"}, {21, "551", "552"}}},
    };
}

std::vector<RecargoIva> recargos()
{
    return {
        {0.4, 0.6, "35", "36"},
        {1.2, 1.5, "599", "600"},
        {5.1, 5.3, "601", "602"},
        {1.74, 1.76, "41", "42"},
    };
}

std::vector<BloqueIvaSoportado> ivaDeducible()
{
    const QString inversion0 = QStringLiteral("AND (BIVA.INVERSIONSN_BIVA = 0)");
    const QString inversion1 = QStringLiteral("AND (BIVA.INVERSIONSN_BIVA = 1)");
    const QString bienes = QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")");
    const QString servicios = QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")");
    return {
        // A: interior operations, current goods and services (and the class-6
        // reverse charge of the ordinary boxes, added by a second query).
        {3,
         1,
         {inversion0, LibroIvaSql::baseMayorQueCero()},
         {"190", "191", "192", "193", "555", "556", "603", "604", "194", "195", "557", "558", "605", "606"},
         "48",
         "49",
         false,
         true},
        // B: interior operations, investment goods.
        {3,
         1,
         {inversion1, LibroIvaSql::baseMayorQueCero()},
         {"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614"},
         "50",
         "51",
         true},
        // C: imports of current goods. An imported investment good belongs to
        // block D alone; a line without the mark stays here.
        {3,
         2,
         {QStringLiteral("AND (BIVA.INVERSIONSN_BIVA IS DISTINCT FROM 1)"), LibroIvaSql::baseMayorQueCero()},
         {"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622"},
         "52",
         "53",
         true},
        // D: imports of investment goods.
        {4,
         2,
         {inversion1, LibroIvaSql::baseMayorQueCero()},
         {"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626"},
         "54",
         "55",
         false},
        // E: intra-community acquisitions of current goods.
        {4,
         5,
         {inversion0, bienes, LibroIvaSql::baseMayorQueCero()},
         {"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630"},
         "56",
         "57",
         true},
        // F: intra-community acquisitions of investment goods, any sign.
        {4,
         5,
         {inversion1, bienes},
         {"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634"},
         "58",
         "59",
         false},
        // G: intra-community acquisitions of services, any sign.
        {4,
         5,
         {servicios},
         {"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638"},
         "597",
         "598",
         true},
    };
}

// In this order: interior exempt acquisitions, intra-community exempt
// acquisitions, exempt imports, non-deductible bases, reverse charge.
std::vector<BaseSoportadaPagina7> basesPagina7()
{
    const QString sinCuota = QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA = 0)");
    return {
        {"230", 1, 1, sinCuota}, {"109", 5, 1, {}}, {"231", 2, 1, sinCuota}, {"232", 1, 0, {}}, {"523", 6, 1, {}},
    };
}

} // namespace

BloquesCarga BloquesModelo390()
{
    BloquesCarga b;
    b.ivaDevengado = ivaDevengado();
    b.recargos = recargos();
    b.porcentajesSoportado = {4, 7, 8, 10, 16, 18, 21};
    b.ivaDeducible = ivaDeducible();
    b.criterioCaja = BloquesCriterioCajaModelo390();
    b.basesPagina7 = basesPagina7();
    return b;
}
