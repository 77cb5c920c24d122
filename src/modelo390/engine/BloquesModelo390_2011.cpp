/*
 * Assembles the 2011 layout's loader blocks: the page-2 accrued statements, the deductible
 * sections of pages 3 and 4, the page-6 and page-7 queries, and the surcharge boxes whose bases go
 * to page 6. The statements are built with the shared builders of BloquesModelo390Anterior, and
 * each one selects its SQL lines by number through devengado. Each statement binds its own
 * parameter map, so no state passes between them.
 */
#include "modelo390/engine/BloquesModelo390_2011.h"

#include "modelo390/engine/BloquesCarga.h"
#include "modelo390/engine/BloquesModelo390Anterior.h"
#include "modelo390/engine/LineasLibroIvaAnterior.h"

using namespace BloquesModelo390Anterior;
using LineasLibroIvaAnterior::devengado;

namespace {

// As 2012 without the reverse charge added to the rate rows: class 6 goes to
// 27 and 28 when deductible, whatever its rate and type; intra-community
// goods and services share the goods rows; surcharges by their exact rate.
std::vector<ConsultaLibroIva> devengadoLibro()
{
    // repercutido binds only the issued side. conClase copies it and adds a class, so every
    // statement gets its own map and one insert never reaches another statement.
    const QVariantMap repercutido = {{QStringLiteral("ParTipoIva"), QStringLiteral("R")}};
    const auto conClase = [&](int clase) {
        QVariantMap p = repercutido;
        p.insert(QStringLiteral("ParClaseIva"), clase);
        return p;
    };
    // Used goods match two classes at once, so they bind ParClaseIva1 = 2 and ParClaseIva2 = 3
    // instead of ParClaseIva.
    QVariantMap usados = repercutido;
    usados.insert(QStringLiteral("ParClaseIva1"), 2);
    usados.insert(QStringLiteral("ParClaseIva2"), 3);

    // The row binds no rate, so every deductible class-6 line adds into the one pair 27 and 28.
    // Totals 33 and 34 carry true.
    ConsultaLibroIva sujetoPasivo = pagina2(devengado({1, 2, 5, 6, 8, 11, 21}), conClase(6), {{{}, "27", "28"}});
    sujetoPasivo.totales = {{QStringLiteral("33"), true}, {QStringLiteral("34"), true}};

    // The rows bind exact rates 0.5, 1, 4 and 1.75. columnaCuota names IMPORTERECARGO_BIVA so that
    // the quota boxes take the surcharge amount, and total 47 is set here.
    ConsultaLibroIva recargos =
        pagina2(devengado({1, 3, 4, 5, 6, 8, 11, 24, 21, 23}), conClase(1),
                porTasa({{0.5, "35", "36"}, {1, "37", "38"}, {4, "39", "40"}, {1.75, "41", "42"}}));
    recargos.columnaCuota = QStringLiteral("IMPORTERECARGO_BIVA");
    recargos.totales = {{QStringLiteral("47"), false}};

    // In order: ordinary class 1, used goods, class-4 travel agencies (16 % and 18 % only),
    // class-5 intra-community, whose map binds no ParTipoIva, then the reverse charge and the
    // surcharges. The page-2 rates are 4, 7, 8, 16 and 18.
    return {
        pagina2(devengado({1, 2, 5, 6, 8, 11, 17, 21, 22}), conClase(1),
                porTasa({{4, "01", "02"}, {7, "03", "04"}, {8, "527", "528"}, {16, "05", "06"}, {18, "529", "530"}})),
        pagina2(devengado({1, 2, 5, 6, 8, 12, 13, 17, 21, 22}), usados,
                porTasa({{4, "07", "08"}, {7, "09", "10"}, {8, "535", "536"}, {16, "11", "12"}, {18, "537", "538"}})),
        pagina2(devengado({1, 2, 5, 6, 8, 11, 17, 21, 22}), conClase(4),
                porTasa({{16, "13", "14"}, {18, "539", "540"}})),
        pagina2(devengado({1, 2, 5, 6, 8, 14, 17, 21, 22}), {{QStringLiteral("ParClaseIva"), 5}},
                porTasa({{4, "21", "22"}, {7, "23", "24"}, {8, "541", "542"}, {16, "25", "26"}, {18, "543", "544"}})),
        sujetoPasivo,
        recargos,
    };
}

// Five rates, no reverse charge and no section of intra-community services;
// intra-community current goods take every line of the class.
std::vector<ConsultaLibroIva> deducibleLibro()
{
    using namespace LineasLibroIvaAnterior;
    // Page 3 holds classes 1 (current, then investment) and 2 (all lines, then investment); page 4
    // holds class 5. Each section's WHERE line selects its lines, and agriculture comes last.
    return {
        seccionDeducible(
            3, 1, dondeCorrientes(),
            {{4, "190", "191"}, {7, "192", "193"}, {8, "555", "556"}, {16, "194", "195"}, {18, "557", "558"}}, "48",
            "49"),
        seccionDeducible(
            3, 1, dondeInversion(),
            {{4, "196", "197"}, {7, "198", "199"}, {8, "563", "564"}, {16, "200", "201"}, {18, "565", "566"}}, "50",
            "51"),
        seccionDeducible(
            3, 2, dondeTodas(),
            {{4, "202", "203"}, {7, "204", "205"}, {8, "571", "572"}, {16, "206", "207"}, {18, "573", "574"}}, "52",
            "53"),
        seccionDeducible(
            3, 2, dondeInversion(),
            {{4, "208", "209"}, {7, "210", "211"}, {8, "575", "576"}, {16, "212", "213"}, {18, "577", "578"}}, "54",
            "55"),
        seccionDeducible(
            4, 5, dondeTodas(),
            {{4, "214", "215"}, {7, "216", "217"}, {8, "579", "580"}, {16, "218", "219"}, {18, "581", "582"}}, "56",
            "57"),
        seccionDeducible(
            4, 5, dondeInversion(),
            {{4, "220", "221"}, {7, "222", "223"}, {8, "583", "584"}, {16, "224", "225"}, {18, "585", "586"}}, "58",
            "59"),
        agricultura(),
    };
}

} // namespace

// Fills only the book fields of BloquesCarga; unlike 2012, no page-6 flags are set.
BloquesCarga BloquesModelo390_2011()
{
    BloquesCarga b;
    b.libroDevengado = devengadoLibro();
    b.libroDeducible = deducibleLibro();
    // Box 110 stays as the new return left it; box 112 takes the surcharge
    // bases.
    b.libroPagina6.entregasInstalacion = {
        {2, QStringLiteral("35")}, {2, QStringLiteral("37")}, {2, QStringLiteral("39")}, {2, QStringLiteral("41")}};
    // The page-6 and page-7 queries are the shared ones, so 102, 106, 107 and the five page-7
    // boxes load the same way as in 2012.
    b.libroPagina6.consultas = pagina6();
    b.libroPagina7 = pagina7();
    return b;
}
