/*
 * Builds the element tree of the model 390 filing as plain data: a list of NodoXml that a writer
 * walks to produce the document and that the missing-box checks walk to explain gaps. Small
 * factories make the node kinds (a field leaf, a leaf written even when empty, a constant, an
 * empty element, a named or unnamed group) and the condition terms. Each section function returns
 * one top-level element, reading page 1 boxes through p1 and the other pages through c with an
 * explicit page. ArbolXmlModelo390 joins the sections in document order. Every call builds fresh
 * vectors, and the only shared state is the constant keys and box tables.
 */
#include "modelo390/engine/ArbolXmlModelo390.h"

#include <initializer_list>

namespace {

using Hijos = std::vector<NodoXml>;
using Condicion = std::vector<TerminoXml>;

// Key of the exercise box on page 1; ejercicioIgual and ejercicioDesde test this box's value, not
// the Ejercicio string passed to ArbolXmlModelo390.
const ClaveCasilla Ejercicio390{1, QStringLiteral("2_EJERCICIO")};
// The literal a marked box holds; it is both compared by mark tests and written as the value of
// constant elements such as DecSustitutiva.
const QString Marcada = QStringLiteral("X");

// Box keys are plain Latin-1 names paired with a page, so one name such as "84" must be read
// together with its page.
ClaveCasilla c(int pagina, const char *casilla)
{
    return ClaveCasilla{pagina, QString::fromLatin1(casilla)};
}

ClaveCasilla p1(const char *casilla)
{
    return c(1, casilla);
}

// Holds when any listed field has a value; the literal stays empty because this test does not read
// it.
TerminoXml conValor(std::initializer_list<ClaveCasilla> campos)
{
    return {PruebaXml::ConValor, campos, {}};
}

TerminoXml marcada(std::initializer_list<ClaveCasilla> campos)
{
    return {PruebaXml::Marcada, campos, Marcada};
}

// For a single box this is the complement of marcada: an empty box counts as unmarked, so exactly
// one of a pair built from marcada and sinMarcar on the same box is written.
TerminoXml sinMarcar(const ClaveCasilla &campo)
{
    return {PruebaXml::NingunoIgual, {campo}, Marcada};
}

TerminoXml ejercicioIgual(const char *ejercicio)
{
    return {PruebaXml::AlgunoIgual, {Ejercicio390}, QString::fromLatin1(ejercicio)};
}

// Ordinal comparison of four-digit years: "2013" sorts before "2014", so a 2013 filing fails this
// term and "2015" passes it.
TerminoXml ejercicioDesde(const char *ejercicio)
{
    return {PruebaXml::Desde, {Ejercicio390}, QString::fromLatin1(ejercicio)};
}

// A value written under the general rule (not empty, not zero).
NodoXml hoja(const char *elemento, const ClaveCasilla &campo, int ancho = 0)
{
    // No condition and siempre false, so the writer decides presence from the value alone.
    NodoXml n;
    n.elemento = QString::fromLatin1(elemento);
    n.campo = campo;
    n.ancho = ancho;
    return n;
}

// A value written even when empty.
NodoXml siempre(const char *elemento, const ClaveCasilla &campo, int ancho = 0)
{
    NodoXml n = hoja(elemento, campo, ancho);
    n.siempre = true;
    return n;
}

// A constant element; with an empty condition it is written whenever its parent is.
NodoXml fija(const char *elemento, const QString &valor, Condicion condicion = {})
{
    NodoXml n;
    n.elemento = QString::fromLatin1(elemento);
    n.constante = valor;
    n.condicion = std::move(condicion);
    return n;
}

// Neither field, constant nor children: the node writes as an empty element, and only its
// condition decides whether it appears.
NodoXml vacio(const char *elemento, Condicion condicion)
{
    NodoXml n;
    n.elemento = QString::fromLatin1(elemento);
    n.condicion = std::move(condicion);
    return n;
}

// A null name gives an unnamed node that groups children under a shared condition without a tag of
// its own; contenedor is set only for named groups, so a named group is written as start and end
// tags even when it has no children.
NodoXml grupo(const char *elemento, Condicion condicion, Hijos hijos)
{
    NodoXml n;
    n.elemento = elemento ? QString::fromLatin1(elemento) : QString();
    n.condicion = std::move(condicion);
    n.hijos = std::move(hijos);
    n.contenedor = elemento != nullptr;
    return n;
}

// Takes the node by value and overwrites blancosExtra rather than adding to it.
NodoXml masBlancos(NodoXml n, int blancos)
{
    n.blancosExtra = blancos;
    return n;
}

// --- Identification (page 1) ---

NodoXml idDoc(const QString &Ejercicio)
{
    // The exercise is written as a constant from the argument; the remaining values are fixed
    // strings.
    return grupo("IdDoc", {},
                 {fija("CodModelo", QStringLiteral("390")), fija("Ejercicio", Ejercicio), fija("VER", QStringLiteral("1.2")),
                  fija("SO", QStringLiteral("WINDOWS 7"))});
}

// Persona and Entidad both read Fuente.Entidad() and are opposite, so at most one of PersFisica
// and PersJuridica is written. Each also needs its own box filled: a name for a person, a NIF for
// an entity.
NodoXml datIdent()
{
    const ClaveCasilla nif = p1("1_NIF");
    const ClaveCasilla nombre = p1("1_NOMBRE_RAZONSOCIAL");
    return grupo("DatIdent", {},
                 {grupo("PersFisica", {{PruebaXml::Persona, {}, {}}, conValor({nombre})},
                        {grupo("Ident", {},
                               {siempre("NIF", nif), hoja("Ape1", p1("1_APELLIDO1")), hoja("Ape2", p1("1_APELLIDO2")),
                                hoja("Nombre", nombre)})}),
                  grupo("PersJuridica", {{PruebaXml::Entidad, {}, {}}, conValor({nif})},
                        {grupo("IdentPersJuridica", {}, {siempre("NIF", nif), hoja("RazonSocial", nombre)})}),
                  // The agency's layout puts it eight blanks deep.
                  masBlancos(hoja("Telefono", p1("1_TELEFONO")), 4)});
}

// DecSustitutiva needs the substitutive mark, while DecSustitutivaRectifica needs that mark absent
// and the rectifying one present, so the two never appear together. Both also need the previous
// justificante number.
NodoXml devengo()
{
    const ClaveCasilla sustitutiva = p1("2_DECLA_SUSTITUTIVA");
    const ClaveCasilla rectifica = p1("2_DECLA_SUSTITUTIVA_RECT");
    const ClaveCasilla anterior = p1("2_NUM_JUSTIFI_ANTER");
    // A marked box written as a leaf, so the box's own value (the "X") becomes the element text.
    const auto marca = [](const char *elemento, const char *campo) {
        return hoja(elemento, p1(campo));
    };
    // Writes the si element when the box is marked and the no element otherwise, but only from
    // 2014; for 2013 the unnamed group and both elements are left out.
    const auto siNo = [](const char *si, const char *no, const char *campo) {
        return grupo(nullptr, {ejercicioDesde("2014")},
                     {vacio(si, {marcada({p1(campo)})}), vacio(no, {sinMarcar(p1(campo))})});
    };
    // The unnamed group around JustDecAnterior writes that leaf at Devengo's level when either
    // declaration mark is set.
    return grupo(
        "Devengo", {},
        {hoja("Ejercicio", Ejercicio390), vacio("ConcursoUltPer_NO", {ejercicioIgual("2013")}),
         fija("DecSustitutiva", Marcada, {marcada({sustitutiva}), conValor({anterior})}),
         fija("DecSustitutivaRectifica", Marcada,
              {sinMarcar(sustitutiva), marcada({rectifica}), conValor({anterior}), ejercicioDesde("2014")}),
         grupo(nullptr, {marcada({sustitutiva, rectifica})}, {hoja("JustDecAnterior", anterior)}),
         vacio("RegDevMensual", {marcada({p1("1_DEVOLUCIONMENSUAL")})}),
         grupo("RegGrupoEntidades", {marcada({p1("1_REG_ESP_ENTIDADES")})},
               {fija("GrupoEntidades", Marcada), hoja("NumGrupo", p1("1_NUMERO_GRUPO")),
                marca("Dominante", "1_DOMINANTE"), marca("Dependiente", "1_DEPENDIENTE"),
                marca("Art.6.5_SI", "1_REG_ESPECIAL_SI"), marca("Art.6.5_NO", "1_REG_ESPECIAL_NO"),
                hoja("NIFEntidadDominante", p1("1_NIF_ENT_DOMINANTE")),
                marca("UltAutoliquid_SI", "1_ULTPERI_REGESP_SI"), marca("UltAutoliquid_NO", "1_ULTPERI_REGESP_NO")}),
         grupo(nullptr, {ejercicioDesde("2014")},
               {grupo("ConcursoAcreedores_SI", {marcada({p1("1_DECLCONCURSOACREEDORES")})},
                      {vacio("ConcursoUltPer_SI", {})}),
                vacio("ConcursoAcreedores_NO", {sinMarcar(p1("1_DECLCONCURSOACREEDORES"))})}),
         siNo("RegCriterioCaja_SI", "RegCriterioCaja_NO", "1_REG_ESP_CRITERIOCAJA"),
         siNo("DestRegCriterioCaja_SI", "DestRegCriterioCaja_NO", "1_DESTIN_CRITERIOCAJA")});
}

// Boxes are suffixed by the activity number, e.g. k = 3 reads 3_A_DESCRIPCION_3, 3_B_CLAVE_3 and
// 3_C_EPIGRAFE_3. The description opens the group and is cut to 40 characters.
NodoXml actividad(const char *elemento, int k)
{
    const QByteArray n = QByteArray::number(k);
    const ClaveCasilla descripcion = p1(("3_A_DESCRIPCION_" + n).constData());
    return grupo(elemento, {conValor({descripcion})},
                 {siempre("Descripcion", descripcion, 40), hoja("Clave", p1(("3_B_CLAVE_" + n).constData())),
                  hoja("Epigrafe", p1(("3_C_EPIGRAFE_" + n).constData()))});
}

NodoXml datEstadisticos()
{
    const ClaveCasilla nif = p1("3_NIF_SUJ_PAS");
    const ClaveCasilla razon = p1("3_RAZON_SOC_SUJ_PAS");
    // Activity 1 is the main one (Pral); activities 2 to 6 give five Otras elements.
    Hijos hijos{actividad("Pral", 1)};
    for (int k = 2; k <= 6; ++k)
        hijos.push_back(actividad("Otras", k));
    hijos.push_back(vacio("OpTercerasPax", {marcada({p1("3_D_OPE_TERC_PER")})}));
    // Two separate terms, so both the NIF and the name must be filled before Conjunta is written.
    hijos.push_back(grupo("Conjunta", {conValor({nif}), conValor({razon})},
                          {siempre("NIF", nif), siempre("RazonSocial", razon)}));
    return grupo("DatEstadisticos", {}, std::move(hijos));
}

// The representative's NIF opens the whole group; the address opens Domicilio separately, so Ident
// can be written without Domicilio.
NodoXml representanteFisica()
{
    const ClaveCasilla nif = p1("4_PF_REPRE_NIF");
    const ClaveCasilla via = p1("4_PF_REPRE_VIAPUBLICA");
    return grupo("RepresentanteFisica", {conValor({nif})},
                 {grupo("Ident", {},
                        {hoja("NIF", nif), hoja("Ape1", p1("4_PF_REPRE_APELLIDO1")),
                         hoja("Ape2", p1("4_PF_REPRE_APELLIDO2")), hoja("Nombre", p1("4_PF_REPRE_NOMBRE"))}),
                  grupo("Domicilio", {conValor({via})},
                        {hoja("SG", p1("4_PF_REPRE_SG")), siempre("ViaPublica", via), hoja("Num", p1("4_PF_REPRE_NUMERO")),
                         hoja("Esc", p1("4_PF_REPRE_ESCALERA")), hoja("Piso", p1("4_PF_REPRE_PISO")),
                         hoja("Puerta", p1("4_PF_REPRE_PUERTA")), hoja("Telefono", p1("4_PF_REPRE_TELEFONO")),
                         hoja("CPostal", p1("4_PF_REPRE_CP")), hoja("Municipio", p1("4_PF_REPRE_MUNICIPIO")),
                         hoja("CodProv", p1("4_PF_REPRE_PROVINCIA"))})});
}

// Any one of the four boxes of slot k opens the group; the name is cut to 36 characters and the
// notary to 12.
NodoXml representanteJuridica(int k)
{
    const QByteArray n = QByteArray::number(k);
    const ClaveCasilla nombre = p1(("4_PJ_PP_NOMBRE_" + n).constData());
    const ClaveCasilla nif = p1(("4_PJ_PP_NIF_" + n).constData());
    const ClaveCasilla fecha = p1(("4_PJ_FECHAPODER_" + n).constData());
    const ClaveCasilla notaria = p1(("4_PJ_NOTARIA_" + n).constData());
    return grupo("RepresentanteJuridica", {conValor({nombre, nif, fecha, notaria})},
                 {hoja("Nombre", nombre, 36), hoja("NIF", nif), hoja("FechaPoder", fecha), hoja("Notaria", notaria, 12)});
}

// --- General regime (pages 2 to 4) ---

// A rate element: written when its base is not zero, then its quota always.
struct Tipo {
    // Box names only; the page comes from the caller, so a table row can be reused on any page.
    const char *elemento;
    const char *base;
    const char *cuota;
};

// The base both opens the group and is written as BI under the general rule; the quota is written
// even when empty once the base opens it.
NodoXml tipo(int pagina, const Tipo &t)
{
    NodoXml cuota = siempre("Cuota", c(pagina, t.cuota));
    return grupo(t.elemento, {conValor({c(pagina, t.base)})}, {hoja("BI", c(pagina, t.base)), cuota});
}

// A rate group: written when one of its rate bases is not zero; a "Total"
// element is written by its own base but does not open the group.
NodoXml grupoTipos(const char *elemento, int pagina, std::initializer_list<Tipo> tipos)
{
    // One ConValor term across all the bases, so any non-zero base opens the group; e.g.
    // RegOrdinario is opened by box 01, 03 or 05.
    TerminoXml alguno{PruebaXml::ConValor, {}, {}};
    Hijos hijos;
    for (const Tipo &t : tipos) {
        if (QLatin1String(t.elemento) != QLatin1String("Total"))
            alguno.campos.push_back(c(pagina, t.base));
        hijos.push_back(tipo(pagina, t));
    }
    return grupo(elemento, {alguno}, std::move(hijos));
}

// A single-pair group: "TipoX" holding base and quota.
NodoXml grupoX(const char *elemento, int pagina, const char *base, const char *cuota)
{
    // A single pair, so its base alone opens the group.
    return grupoTipos(elemento, pagina, {{"TipoX", base, cuota}});
}

NodoXml baseImponibleyCuota()
{
    return grupo(
        "BaseImponibleyCuota", {},
        {grupoTipos("RegOrdinario", 2, {{"Tipo4", "01", "02"}, {"Tipo10", "03", "04"}, {"Tipo21", "05", "06"}}),
         grupoTipos("OpIntragrupo", 2, {{"Tipo4", "500", "501"}, {"Tipo10", "502", "503"}, {"Tipo21", "504", "505"}}),
         grupoTipos("RegCriterioCaja", 2, {{"Tipo4", "643", "644"}, {"Tipo10", "645", "646"}, {"Tipo21", "647", "648"}}),
         grupoTipos("RegBienesUsados", 2, {{"Tipo4", "07", "08"}, {"Tipo10", "09", "10"}, {"Tipo21", "11", "12"}}),
         grupoTipos("RegAgViajes", 2, {{"Tipo21", "13", "14"}}),
         grupoTipos("AdqIntracomBienes", 2, {{"Tipo4", "21", "22"}, {"Tipo10", "23", "24"}, {"Tipo21", "25", "26"}}),
         grupoTipos("AdqIntracomServicios", 2,
                    {{"Tipo4", "545", "546"}, {"Tipo10", "547", "548"}, {"Tipo21", "551", "552"}}),
         grupoX("IVAdevengadoInversionSP", 2, "27", "28"), grupoX("ModBasesyCuotas", 2, "29", "30"),
         grupoX("ModBasesyCuotasOpIntragrupo", 2, "649", "650"),
         grupoX("ModBasesyCuotasConcursoAcreedores", 2, "31", "32"), grupoX("TotalBasesyCuotasIVA", 2, "33", "34"),
         grupoTipos("RecargoEquivalencia", 2,
                    {{"Tipo05", "35", "36"}, {"Tipo14", "599", "600"}, {"Tipo52", "601", "602"}, {"Tipo175", "41", "42"}}),
         grupoX("ModRecargoEquivalencia", 2, "43", "44"),
         grupoX("ModRecargoEquivalenciaConcursoAcreedores", 2, "45", "46"), hoja("TotalCuotasIVA", c(2, "47"))});
}

// The nine deduction groups: rates 4, 7, 8, 10, 16, 18, 21 and the total.
struct FilaDeducciones {
    const char *grupo;
    int pagina;
    // Eight base and quota pairs, in the order of the tipos array in deducciones: even index base,
    // odd index quota.
    const char *casillas[16];
};

// Nine rows; the first five read page 3 and the last four page 4.
const FilaDeducciones Deducciones[] = {
    {"OpInterioresBienesServiciosCorrientes", 3,
     {"190", "191", "192", "193", "555", "556", "603", "604", "194", "195", "557", "558", "605", "606", "48", "49"}},
    {"OpIntragrupoCorrientes", 3,
     {"506", "507", "508", "509", "559", "560", "607", "608", "510", "511", "561", "562", "609", "610", "512", "513"}},
    {"OpInterioresBienesInversion", 3,
     {"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614", "50", "51"}},
    {"OpIntragrupoBienesInversion", 3,
     {"514", "515", "516", "517", "567", "568", "615", "616", "518", "519", "569", "570", "617", "618", "520", "521"}},
    {"ImportacionesBienesCorrientes", 3,
     {"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622", "52", "53"}},
    {"ImportacionesBienesInversion", 4,
     {"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626", "54", "55"}},
    {"AdqIntracomunitariasBienesCorrientes", 4,
     {"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630", "56", "57"}},
    {"AdqIntracomunitariasBienesInversion", 4,
     {"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634", "58", "59"}},
    {"AdqIntracomunitariasServicios", 4,
     {"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638", "597", "598"}},
};

NodoXml deducciones()
{
    static const char *const tipos[] = {"Tipo4", "Tipo7", "Tipo8", "Tipo10", "Tipo16", "Tipo18", "Tipo21", "Total"};
    Hijos hijos;
    for (const FilaDeducciones &f : Deducciones) {
        // An empty list still yields a group whose condition is one ConValor term with no fields,
        // so front() below is valid and the loop can append the bases itself.
        NodoXml g = grupoTipos(f.grupo, f.pagina, {});
        // e.g. the first row gives Tipo4 with base 190 and quota 191, and i = 7 gives Total with
        // base 48 and quota 49.
        for (int i = 0; i < 8; ++i) {
            const Tipo t{tipos[i], f.casillas[2 * i], f.casillas[2 * i + 1]};
            // Only the seven rates add their base to the opening term; Total (i = 7) is written by
            // its own base but never opens the row, which matches the rule in grupoTipos.
            if (i < 7)
                g.condicion.front().campos.push_back(c(f.pagina, t.base));
            g.hijos.push_back(tipo(f.pagina, t));
        }
        hijos.push_back(std::move(g));
    }
    hijos.push_back(grupoX("ComRegAgricGanadPesca", 4, "60", "61"));
    hijos.push_back(grupoX("RectifDeducciones", 4, "639", "62"));
    hijos.push_back(grupoX("RectifOpIntragrupo", 4, "651", "652"));
    hijos.push_back(hoja("RegularizInversiones", c(4, "63")));
    hijos.push_back(hoja("RegularizPorcProrrata", c(4, "522")));
    hijos.push_back(hoja("SumDeducciones", c(4, "64")));
    return grupo("Deducciones", {}, std::move(hijos));
}

NodoXml regGeneral()
{
    return grupo("RegGeneral", {}, {baseImponibleyCuota(), deducciones(), hoja("ResRegGeneral", c(4, "65"))});
}

// --- Settlement, volume, specific operations and pro-rata (pages 6 and 7) ---

struct Elemento {
    const char *elemento;
    const char *casilla;
};

// Children keep the list's order, so callers may address a child by its index.
Hijos hojas(int pagina, std::initializer_list<Elemento> elementos)
{
    Hijos hijos;
    for (const Elemento &e : elementos)
        hijos.push_back(hoja(e.elemento, c(pagina, e.casilla)));
    return hijos;
}

// A single term over all the boxes, so any one of them holding a value satisfies it.
TerminoXml algunaCasilla(int pagina, std::initializer_list<const char *> casillas)
{
    TerminoXml t{PruebaXml::ConValor, {}, {}};
    for (const char *casilla : casillas)
        t.campos.push_back(c(pagina, casilla));
    return t;
}

NodoXml liquidacion()
{
    return grupo("LiqAnual", {},
                 hojas(6, {{"SumResultados", "84"}, {"CompCuotasEjercicioAnterior", "85"}, {"ResLiquidacion", "86"}}));
}

NodoXml administraciones()
{
    // Box 84 is also written by LiqAnual, which explains the copy flag on index 5 below.
    Hijos hijos = hojas(6, {{"Comun", "87"},
                           {"ArabaAlava", "88"},
                           {"Gipuzkoa", "89"},
                           {"Bizkaia", "90"},
                           {"Navarra", "91"},
                           {"SumResultados", "84"},
                           {"ResTerrComun", "92"},
                           {"ComCuotasEjercicioAnteriorTerrComun", "93"},
                           {"ResLiqAnualTerrComun", "94"}});
    // Box 84 is filed in LiqAnual: it does not open the territories.
    hijos[5].copia = true;
    // Only box 94 opens the territories; the other boxes are written inside the group but do not
    // decide it.
    return grupo("Administraciones", {algunaCasilla(6, {"94"})}, std::move(hijos));
}

NodoXml resLiquidaciones()
{
    // Each subgroup is opened by its own boxes, and ResLiquidaciones itself has no condition.
    return grupo("ResLiquidaciones", {},
                 {grupo("PerNoRegGrupos", {algunaCasilla(6, {"95", "96", "524", "97", "98"})},
                        hojas(6, {{"TotIngresosIVA", "95"},
                                  {"TotDevIVA_SP_RegDevMensual", "96"},
                                  {"TotDevAdqElemTrans", "524"},
                                  {"ImporteACompensarUltimoPeriodo", "97"},
                                  {"ImporteADevolverUltimoPeriodo", "98"}})),
                  grupo("PerSiRegGrupos", {algunaCasilla(6, {"525", "526"})},
                        hojas(6, {{"TotResulPositivos322", "525"}, {"TotResulNegativos322", "526"}}))});
}

NodoXml volOperaciones()
{
    Hijos hijos = hojas(6, {{"OpRegGeneral", "99"},
                            {"OpRegEspCriterioCaja", "653"},
                            {"EntregasIntracomunitariasExentas", "103"},
                            {"ExportacionesExentasConDrchoDeduccion", "104"},
                            {"OpExentasSinDrchoDeduccion", "105"},
                            {"OpNoSujetas", "110"},
                            {"EntregasBienesInstalacionOtrosEM", "112"},
                            {"OpRegSimplificado", "100"},
                            {"OpRegEspAgricPescGanad", "101"},
                            {"OpRegEspRecEquivalencia", "102"},
                            {"OpRegEspBienesUsados", "227"},
                            {"OpRegEspAgViajes", "228"},
                            {"EntregasBienesInmuebles", "106"},
                            {"EntregasBienesInversion", "107"},
                            {"TotalVolOp", "108"}});
    // Index 5 is OpNoSujetas (box 110), so reordering the list above would move the flag to
    // another element.
    hijos[5].absoluto = true;
    // The agency's layout puts the children six blanks deep.
    return grupo("VolOperaciones", {}, {masBlancos(grupo(nullptr, {}, std::move(hijos)), 2)});
}

NodoXml opEspecificas()
{
    Hijos hijos = hojas(7, {{"AdqInterioresExentas", "230"},
                            {"AdqIntracomunitariasExentas", "109"},
                            {"ImportacionesExentas", "231"},
                            {"BasesIVASoportadoNoDeducible", "232"},
                            {"OpSujetas", "111"},
                            {"EntregasInteriores", "113"},
                            {"ServInversionSP", "523"}});
    // The two cash-criterion pairs are not in the OpEspecificas condition below, so under
    // PorCondicion they alone do not open the group.
    hijos.push_back(grupoX("EntregasCriterioCajaBase", 7, "654", "655"));
    hijos.push_back(grupoX("AdqCriterioCajaBase", 7, "656", "657"));
    return grupo("OpEspecificas", {algunaCasilla(7, {"230", "109", "231", "232", "111", "113", "523"})},
                 {masBlancos(grupo(nullptr, {}, std::move(hijos)), 2)});
}

NodoXml prorratas()
{
    // One row per pro-rata activity: CNAE code, operations, operations with deduction right, rate
    // type and percentage.
    static const char *const filas[5][5] = {{"114", "115", "116", "117", "118"},
                                            {"119", "120", "121", "122", "123"},
                                            {"124", "125", "126", "127", "128"},
                                            {"129", "130", "131", "132", "133"},
                                            {"134", "135", "136", "137", "138"}};
    // The main activity's epigraph, filed in DatEstadisticos too.
    NodoXml epigrafe = hoja("Epigrafe", p1("3_C_EPIGRAFE_1"));
    epigrafe.copia = true;
    Hijos actividad{epigrafe};
    Hijos pro;
    // Each row with a code adds a Modulo numbered k + 1 and an unnamed group of its values; e.g. k
    // = 2 reads box 124 and writes NumModulo 3.
    for (int k = 0; k < 5; ++k) {
        const ClaveCasilla codigo = c(7, filas[k][0]);
        actividad.push_back(grupo("Modulo", {conValor({codigo})}, {fija("NumModulo", QString::number(k + 1))}));
        pro.push_back(grupo(nullptr, {conValor({codigo})},
                            {siempre("CNAE", codigo), hoja("ImpOper", c(7, filas[k][1])),
                             hoja("ImpOperConDrchoDed", c(7, filas[k][2])), hoja("Tipo", c(7, filas[k][3])),
                             hoja("Porc", c(7, filas[k][4]))}));
    }
    // Actividad is filled inside the loop and then placed first, so it precedes the rows in the
    // document.
    pro.insert(pro.begin(), grupo("Actividad", {}, std::move(actividad)));
    // Any row's CNAE files the group; a figure without it the confirmation
    // refuses (FaltaArbolXml).
    return grupo("Prorratas", {algunaCasilla(7, {"114", "119", "124", "129", "134"})},
                 {grupo("Pro", {}, std::move(pro))});
}

} // namespace

// The vector's order is the document's order; three representative slots are always listed, each
// written only when its own boxes hold a value.
std::vector<NodoXml> ArbolXmlModelo390(const QString &Ejercicio)
{
    return {idDoc(Ejercicio),
            datIdent(),
            devengo(),
            datEstadisticos(),
            representanteFisica(),
            representanteJuridica(1),
            representanteJuridica(2),
            representanteJuridica(3),
            regGeneral(),
            liquidacion(),
            administraciones(),
            resLiquidaciones(),
            volOperaciones(),
            opEspecificas(),
            prorratas()};
}
