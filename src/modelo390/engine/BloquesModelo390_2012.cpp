/*
 * Assembles the 2012 layout's loader blocks. The page-2 accrued statements add the 10 % and 21 %
 * rates, a separate intra-community services statement, a second query on the ordinary statement,
 * and surcharges matched by rate windows instead of exact rates. Then come the seven-rate
 * deductible sections of pages 3 and 4 and the shared page-6 and page-7 queries. Statements are
 * built through the shared builders, and surcharge statements through the local recargos and
 * ventana helpers.
 */
#include "modelo390/engine/BloquesModelo390_2012.h"

#include "modelo390/engine/BloquesCarga.h"
#include "modelo390/engine/BloquesModelo390Anterior.h"
#include "modelo390/engine/LineasLibroIvaAnterior.h"

using namespace BloquesModelo390Anterior;
using LineasLibroIvaAnterior::devengado;

namespace {

// Class 1 on the issued side. The SQL is devengado selection 1, 3, 4, 5, 6, 8, 11, then the
// caller's window line, then selection 21, 23, and the quota boxes read IMPORTERECARGO_BIVA.
ConsultaLibroIva recargos(const QString &ventana, std::vector<ConsultaLibroIva::Fila> filas)
{
    ConsultaLibroIva c = pagina2(
        devengado({1, 3, 4, 5, 6, 8, 11}) << ventana << devengado({21, 23}),
        {{QStringLiteral("ParClaseIva"), 1}, {QStringLiteral("ParTipoIva"), QStringLiteral("R")}}, std::move(filas));
    c.columnaCuota = QStringLiteral("IMPORTERECARGO_BIVA");
    return c;
}

// A row bound by two limits instead of one rate. For example, ventana(0.4, 0.6, "35", "36") binds
// ParPorcentaje1 = 0.4 and ParPorcentaje2 = 0.6 and writes the base to 35 and the quota to 36.
ConsultaLibroIva::Fila ventana(double desde, double hasta, const char *base, const char *cuota)
{
    return {{{QStringLiteral("ParPorcentaje1"), desde}, {QStringLiteral("ParPorcentaje2"), hasta}},
            QString::fromLatin1(base),
            QString::fromLatin1(cuota)};
}

// Each parameter map is a separate copy of repercutido, so adding a class to one leaves the others
// with the side alone.
std::vector<ConsultaLibroIva> devengadoLibro()
{
    const QVariantMap repercutido = {{QStringLiteral("ParTipoIva"), QStringLiteral("R")}};
    QVariantMap ordinario = repercutido;
    ordinario.insert(QStringLiteral("ParClaseIva"), 1);
    QVariantMap usados = repercutido;
    usados.insert(QStringLiteral("ParClaseIva1"), 2);
    usados.insert(QStringLiteral("ParClaseIva2"), 3);
    QVariantMap agencias = repercutido;
    agencias.insert(QStringLiteral("ParClaseIva"), 4);
    // Binds no ParTipoIva, so both class-5 statements filter on class alone.
    const QVariantMap intracomunitarias = {{QStringLiteral("ParClaseIva"), 5}};

    // Ordinary regime: class 1, plus the reverse charge whose VAT type does
    // not go to boxes 27 and 28, at its rate.
    ConsultaLibroIva ordinaria =
        pagina2(devengado({1, 2, 5, 6, 8, 11, 17, 21, 22}), ordinario,
                porTasa({{4, "01", "02"}, {8, "527", "528"}, {10, "03", "04"}, {18, "529", "530"}, {21, "05", "06"}}));
    // The added query uses selection 1, 2, 5, 6, 7, 8, 15, 18. parametrosAnadida names only
    // ParTipoIva and ParPorcentaje, and ParClaseIva is not among them.
    ordinaria.sqlAnadida = devengado({1, 2, 5, 6, 7, 8, 15, 18, 22});
    ordinaria.parametrosAnadida = {QStringLiteral("ParTipoIva"), QStringLiteral("ParPorcentaje")};

    // An empty parameter map and a single row with no rate, so whatever selection 7, 16, 19
    // matches adds into 27 and 28. Totals 33 and 34 carry true.
    ConsultaLibroIva otrosSujetoPasivo = pagina2(devengado({1, 2, 5, 6, 7, 8, 16, 19}), {}, {{{}, "27", "28"}});
    otrosSujetoPasivo.totales = {{QStringLiteral("33"), true}, {QStringLiteral("34"), true}};

    // Windows 3.9–4.1 go to 39 and 40, 5.1–5.3 to 601 and 602, and 1.74–1.76 to 41 and 42. Total
    // 47 is set only on this statement, which stands last in the list.
    ConsultaLibroIva ultimosRecargos =
        recargos(LineasLibroIvaAnterior::ventanaRecargo(false),
                 {ventana(3.9, 4.1, "39", "40"), ventana(5.1, 5.3, "601", "602"), ventana(1.74, 1.76, "41", "42")});
    ultimosRecargos.totales = {{QStringLiteral("47"), false}};

    // Agencies keep only 18 % and 21 %. Intra-community goods use selection 9 and services
    // selection 10, both class 5; services write 545–554. The remaining surcharge windows are
    // 0.4–0.6 and 0.9–1.1 (35 to 38) with ventanaRecargo(false), and 1.4–1.5 (599, 600) with
    // ventanaRecargo(true).
    return {
        ordinaria,
        // Used goods, works of art, antiques and collectors' items.
        pagina2(devengado({1, 2, 5, 6, 8, 12, 13, 17, 21, 22}), usados,
                porTasa({{4, "07", "08"}, {8, "535", "536"}, {10, "09", "10"}, {18, "537", "538"}, {21, "11", "12"}})),
        pagina2(devengado({1, 2, 5, 6, 8, 11, 17, 21, 22}), agencias, porTasa({{18, "539", "540"}, {21, "13", "14"}})),
        // Intra-community acquisitions of goods and of services, either side
        // of the book.
        pagina2(devengado({1, 2, 5, 6, 9, 14, 17, 21, 22}), intracomunitarias,
                porTasa({{4, "21", "22"}, {8, "541", "542"}, {10, "23", "24"}, {18, "543", "544"}, {21, "25", "26"}})),
        pagina2(
            devengado({1, 2, 5, 6, 10, 14, 17, 21, 22}), intracomunitarias,
            porTasa(
                {{4, "545", "546"}, {8, "549", "550"}, {10, "547", "548"}, {18, "553", "554"}, {21, "551", "552"}})),
        otrosSujetoPasivo,
        recargos(LineasLibroIvaAnterior::ventanaRecargo(false),
                 {ventana(0.4, 0.6, "35", "36"), ventana(0.9, 1.1, "37", "38")}),
        recargos(LineasLibroIvaAnterior::ventanaRecargo(true), {ventana(1.4, 1.5, "599", "600")}),
        ultimosRecargos,
    };
}

// Every section takes the seven rates 4, 7, 8, 10, 16, 18 and 21. The 10 % and 21 % pairs write
// the 603–638 boxes.
std::vector<ConsultaLibroIva> deducibleLibro()
{
    using namespace LineasLibroIvaAnterior;
    ConsultaLibroIva interiores = seccionDeducible(3, 1, dondeCorrientes(),
                                                   {{4, "190", "191"},
                                                    {7, "192", "193"},
                                                    {8, "555", "556"},
                                                    {10, "603", "604"},
                                                    {16, "194", "195"},
                                                    {18, "557", "558"},
                                                    {21, "605", "606"}},
                                                   "48", "49");
    // A second query from sujetoPasivoDeducible feeds the same rate rows and totals 48 and 49.
    // parametrosAnadida names ParTipoIva and ParPorcentaje for it.
    interiores.sqlAnadida = sujetoPasivoDeducible();
    interiores.parametrosAnadida = {QStringLiteral("ParTipoIva"), QStringLiteral("ParPorcentaje")};
    // Page 3 holds interior (class 1) and imports (class 2); page 4 holds class-5 intra-community,
    // split by WHERE line into current goods, investment goods and services (597, 598), with
    // agriculture last.
    return {
        interiores,
        seccionDeducible(3, 1, dondeInversion(),
                         {{4, "196", "197"},
                          {7, "198", "199"},
                          {8, "563", "564"},
                          {10, "611", "612"},
                          {16, "200", "201"},
                          {18, "565", "566"},
                          {21, "613", "614"}},
                         "50", "51"),
        // An imported investment good counts in both import sections.
        seccionDeducible(3, 2, dondeTodas(),
                         {{4, "202", "203"},
                          {7, "204", "205"},
                          {8, "571", "572"},
                          {10, "619", "620"},
                          {16, "206", "207"},
                          {18, "573", "574"},
                          {21, "621", "622"}},
                         "52", "53"),
        seccionDeducible(3, 2, dondeInversion(),
                         {{4, "208", "209"},
                          {7, "210", "211"},
                          {8, "575", "576"},
                          {10, "623", "624"},
                          {16, "212", "213"},
                          {18, "577", "578"},
                          {21, "625", "626"}},
                         "54", "55"),
        seccionDeducible(4, 5, dondeBienesCorrientes(),
                         {{4, "214", "215"},
                          {7, "216", "217"},
                          {8, "579", "580"},
                          {10, "627", "628"},
                          {16, "218", "219"},
                          {18, "581", "582"},
                          {21, "629", "630"}},
                         "56", "57"),
        seccionDeducible(4, 5, dondeBienesInversion(),
                         {{4, "220", "221"},
                          {7, "222", "223"},
                          {8, "583", "584"},
                          {10, "631", "632"},
                          {16, "224", "225"},
                          {18, "585", "586"},
                          {21, "633", "634"}},
                         "58", "59"),
        seccionDeducible(4, 5, dondeServicios(),
                         {{4, "587", "588"},
                          {7, "589", "590"},
                          {8, "591", "592"},
                          {10, "635", "636"},
                          {16, "593", "594"},
                          {18, "595", "596"},
                          {21, "637", "638"}},
                         "597", "598"),
        agricultura(),
    };
}

} // namespace

// Sets operacionesNoSujetas and ultimoPeriodoACero on page 6 and leaves entregasInstalacion unset,
// unlike the 2011 bundle.
BloquesCarga BloquesModelo390_2012()
{
    BloquesCarga b;
    b.libroDevengado = devengadoLibro();
    b.libroDeducible = deducibleLibro();
    b.libroPagina6.operacionesNoSujetas = true;
    b.libroPagina6.ultimoPeriodoACero = true;
    b.libroPagina6.consultas = pagina6();
    b.libroPagina7 = pagina7();
    return b;
}
