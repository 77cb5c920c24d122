/*
 * Row tables of an older layout's stored return, in the stored field order, together with its sums
 * and the kinds of its text fields. Each accessor returns one static table by reference. The
 * page-8 deduction rows are built on each call, around the rectification rows the caller passes
 * in. Positional initializers follow FilaCampo's member order: page, box, field, type, tag, rules,
 * read-only, visible. Members not given take FilaCampo's defaults: no quota box, both filing files
 * and not loaded.
 */
#include "modelo390/engine/CatalogoModelo390Anterior.h"

namespace {

// These shorthands let rows name a type directly. Base, Cuota, Marca and Fecha are not needed
// because no row uses them.
constexpr TipoCasilla Total = TipoCasilla::Total;
constexpr TipoCasilla Importe = TipoCasilla::Importe;
constexpr TipoCasilla Porcentaje = TipoCasilla::Porcentaje;
constexpr TipoCasilla Texto = TipoCasilla::Texto;
constexpr TipoCasilla Entero = TipoCasilla::Entero;

// The rows ending in "false, false" are editable but hidden. The taxpayer rows without those flags
// are shown, editable and keyed by field name.
const std::vector<FilaCampo> cabecera = {
    {1, nullptr, "CodModelo", Texto, 0, SinRegla, false, false},
    {1, nullptr, "IdDoc_Ejercicio", Entero, 0, SinRegla, false, false},
    {1, nullptr, "VER", Texto, 0, SinRegla, false, false},
    {1, nullptr, "SO", Texto, 0, SinRegla, false, false},
    {1, nullptr, "Justif", Texto, 0, SinRegla, false, false},
    {1, nullptr, "RefAEAT", Texto, 0, SinRegla, false, false},
    {1, nullptr, "IdentClienteEEDD", Texto, 0, SinRegla, false, false},
    {1, nullptr, "FechaHora", Texto, 0, SinRegla, false, false},
    {1, nullptr, "NumExp", Texto, 0, SinRegla, false, false},
    {1, nullptr, "CodElec", Texto, 0, SinRegla, false, false},
    {1, nullptr, "Ident_NIF1", Texto},
    {1, nullptr, "Ape11", Texto},
    {1, nullptr, "Ape21", Texto},
    {1, nullptr, "Nombre1", Texto},
    {1, nullptr, "IdentPersJuridica_NIF", Texto},
    {1, nullptr, "RazonSocial1", Texto},
    {1, nullptr, "Telefono1", Texto, 0, SinRegla, false, false},
    {1, nullptr, "Devengo_Ejercicio", Entero},
};

// The joint filer and address rows all take the defaults: page 1 text, shown and editable.
const std::vector<FilaCampo> domicilio = {
    {1, nullptr, "Conjunta_NIF", Texto}, {1, nullptr, "RazonSocial2", Texto}, {1, nullptr, "Ident_NIF2", Texto},
    {1, nullptr, "Ape12", Texto},        {1, nullptr, "Ape22", Texto},        {1, nullptr, "Nombre2", Texto},
    {1, nullptr, "SG", Texto},           {1, nullptr, "ViaPublica", Texto},   {1, nullptr, "Num", Texto},
    {1, nullptr, "Esc", Texto},          {1, nullptr, "Piso", Texto},         {1, nullptr, "Puerta", Texto},
    {1, nullptr, "Telefono2", Texto},    {1, nullptr, "CPostal", Texto},      {1, nullptr, "Municipio", Texto},
    {1, nullptr, "CodProv", Texto},
};

// Dia and Anno are whole-number boxes, while Mes is text, so only Localidad and Mes need a kind in
// ClasesTextosAnterior.
const std::vector<FilaCampo> firma = {
    {1, nullptr, "Localidad", Texto},
    {1, nullptr, "Dia", Entero},
    {1, nullptr, "Mes", Texto},
    {1, nullptr, "Anno", Entero},
};

// Boxes 64 and 65 are read-only because sumasResultado computes them from the boxes above.
const std::vector<FilaCampo> resultadoRegimenGeneral = {
    {4, "63", "RegularizInversiones", Importe},
    {4, "522", "RegularizPorcProrrata", Importe},
    {4, "64", "SumDeducciones", Total, 0, SinRegla, true},
    {4, "65", "ResRegGeneral", Total, 0, SinRegla, true},
};

// Every page-5 row is hidden, yet 83 still enters box 84 through the term "5:83".
const std::vector<FilaCampo> regimenSimplificado = {
    {5, "74", "SumaCuotasNoAgric", Importe, 0, SinRegla, false, false},
    {5, "75", "SumaCuotasAgric", Importe, 0, SinRegla, false, false},
    {5, "76", "AdqIntracomunitarias1", Importe, 0, SinRegla, false, false},
    {5, "77", "InversionSujetoPasivo", Importe, 0, SinRegla, false, false},
    {5, "78", "EntregasActivosFijos", Importe, 0, SinRegla, false, false},
    {5, "79", "TotalCuota", Importe, 0, SinRegla, false, false},
    {5, "80", "IVASoportadoAdqActivosFijos", Importe, 0, SinRegla, false, false},
    {5, "81", "RegBienesInversion", Importe, 0, SinRegla, false, false},
    {5, "82", "SumaDeducciones1", Importe, 0, SinRegla, false, false},
    {5, "83", "ResRegimenSimplificado", Importe, 0, SinRegla, false, false},
};

// Boxes 85 and 87 take the page-6 rules when edited; 84 and 86 are read-only results.
const std::vector<FilaCampo> liquidacionAnual = {
    {6, "84", "LiqAnual_SumResultados", Total, 0, SinRegla, true},
    {6, "85", "CompCuotasEjercicioAnterior", Importe, 0, ReglaPagina6},
    {6, "86", "ResLiquidacion", Total, 0, SinRegla, true},
    {6, "87", "Comun", Porcentaje, 0, ReglaPagina6},
};

// The administrations' sum has no box number, so its key is its field name
// "Administraciones_SumResultados".
const std::vector<FilaCampo> resultadosLiquidaciones = {
    {6, "91", "Navarra", Porcentaje, 0, ReglaPagina6},
    {6, nullptr, "Administraciones_SumResultados", Total, 0, SinRegla, true},
    {6, "92", "ResTerrComun", Importe, 0, SinRegla, true},
    {6, "93", "ComCuotasEjercicioAnteriorTerrC", Importe, 0, ReglaPagina6},
    {6, "94", "ResLiqAnualTerrComun", Importe, 0, SinRegla, true},
    {6, "95", "TotIngresosIVA", Importe},
    {6, "96", "TotDevIVA_SP_RegDevMensual", Importe},
    {6, "524", "TotDevAdqElemTrans", Importe, 0, SinRegla, true},
    {6, "97", "ImporteACompensarUltimoPeriodo", Importe},
    {6, "98", "ImporteADevolverUltimoPeriodo", Importe},
    {6, "525", "TotResulPositivos322", Importe, 0, SinRegla, true},
    {6, "526", "TotResulNegativos322", Importe, 0, SinRegla, true},
    {6, "99", "OpRegGeneral", Importe},
    {6, "103", "EntregasIntracomunitariasExenta", Importe, 1, ReglaPagina6},
};

// The volume rows end page 6 with 108, a total that is not flagged read-only, unlike 84 and 86.
// The last four rows move to page 7.
const std::vector<FilaCampo> volumenOperaciones = {
    {6, "112", "EntregasBienesInstalacionOtrosE", Importe, 3, ReglaPagina6},
    {6, "100", "OpRegSimplificado", Importe},
    {6, "101", "OpRegEspAgricPescGanad", Importe},
    {6, "102", "OpRegEspRecEquivalencia", Importe},
    {6, "227", "OpRegEspBienesUsados", Importe},
    {6, "228", "OpRegEspAgViajes", Importe},
    {6, "106", "EntregasBienesInmuebles", Importe},
    {6, "107", "EntregasBienesInversion", Importe},
    {6, "108", "TotalVolOp", Total},
    {7, "230", "AdqInterioresExentas", Importe},
    {7, "109", "AdqIntracomunitariasExentas", Importe},
    {7, "231", "ImportacionesExentas", Importe},
    {7, "232", "BasesIVASoportadoNoDeducible", Importe},
};

// A deduction group of page 8: the rows before the rectification and the
// rows after it.
struct GrupoDeducciones {
    // These are the rows that come before the group's rectification rows.
    std::vector<FilaCampo> apertura;
    // These are the rows that come after the group's rectification rows.
    std::vector<FilaCampo> cierre;
};

// Three groups are listed. Every row is hidden and keyed by field name, and the field suffixes run
// on across groups (BI1 to BI6) so that no column repeats.
const std::array<GrupoDeducciones, GruposDeduccionesAnterior> gruposDeducciones = {{
    {
        {
            {8, nullptr, "BienesyServiciosCorrientes_BI1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "Cuota1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_BI1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_Cuota1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesCorrientes_BI1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesCorrientes_Cuota1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_BI2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_Cuota2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "AdqIntracomunitarias2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "CompRegEspAgricGanadPesca_BI1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "CompRegEspAgricGanadPesca_Cuot1", Importe, 0, SinRegla, false, false},
        },
        {
            {8, nullptr, "RegInversiones1", Importe, 0, SinRegla, false, false},
            {8, nullptr, "SumaDeducciones2", Importe, 0, SinRegla, false, false},
        },
    },
    {
        {
            {8, nullptr, "BienesyServiciosCorrientes_BI2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "Cuota2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_BI3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_Cuota3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesCorrientes_BI2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesCorrientes_Cuota2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_BI4", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_Cuota4", Importe, 0, SinRegla, false, false},
            {8, nullptr, "AdqIntracomunitarias3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "CompRegEspAgricGanadPesca_BI2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "CompRegEspAgricGanadPesca_Cuot2", Importe, 0, SinRegla, false, false},
        },
        {
            {8, nullptr, "RegInversiones2", Importe, 0, SinRegla, false, false},
            {8, nullptr, "SumaDeducciones3", Importe, 0, SinRegla, false, false},
        },
    },
    {
        {
            {8, nullptr, "BienesyServiciosCorrientes_BI3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "Cuota3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_BI5", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_Cuota5", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesCorrientes_BI3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesCorrientes_Cuota3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_BI6", Importe, 0, SinRegla, false, false},
            {8, nullptr, "BienesInversion_Cuota6", Importe, 0, SinRegla, false, false},
            {8, nullptr, "AdqIntracomunitarias4", Importe, 0, SinRegla, false, false},
            {8, nullptr, "CompRegEspAgricGanadPesca_BI3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "CompRegEspAgricGanadPesca_Cuot3", Importe, 0, SinRegla, false, false},
        },
        {
            {8, nullptr, "RegInversiones3", Importe, 0, SinRegla, false, false},
            {8, nullptr, "SumaDeducciones4", Importe, 0, SinRegla, false, false},
        },
    },
}};

// Terms with a page prefix, such as "3:49", reach other pages. For example, 65 = 1000 and 83 = 200
// give 84 = 1200, and with 85 = 300, 86 = 900.
const std::vector<FilaSuma> sumasResultado = {
    {4, "64",
     "3:49 + 3:513 + 3:51 + 3:521 + 3:53 + 3:55 + 57 + 59 + 598 + 61 + 62 + 63 "
     "+ 522",
     false},
    // The loader rounds the result of the general regime; the editing rules
    // keep it as subtracted.
    {4, "65", "2:47 - 64", false},
    {6, "84", "4:65 + 5:83", false},
    {6, "86", "84 - 85", false},
};

// Every term must be a box of the catalogue, or CatalogoCasillas throws. For example, 99 = 1000,
// 103 = 200 and 106 = 50, with the rest 0, give 108 = 1150.
const std::vector<FilaSuma> sumasVolumenOperaciones = {
    // Boxes 103, 104 and 112 enter with the window's working values.
    {6, "108",
     "99 + 103 + 104 + 105 + 110 + 112 + 100 + 101 + 102 + 227 + 228 - 106 - "
     "107",
     false},
};

} // namespace

// Each of these accessors returns the same static table on every call, so the reference stays
// valid for the whole program.
const std::vector<FilaCampo> &FilasCabeceraAnterior()
{
    return cabecera;
}

const std::vector<FilaCampo> &FilasDomicilioAnterior()
{
    return domicilio;
}

const std::vector<FilaCampo> &FilasFirmaAnterior()
{
    return firma;
}

const std::vector<FilaCampo> &FilasResultadoRegimenGeneralAnterior()
{
    return resultadoRegimenGeneral;
}

const std::vector<FilaCampo> &FilasRegimenSimplificadoAnterior()
{
    return regimenSimplificado;
}

const std::vector<FilaCampo> &FilasLiquidacionAnualAnterior()
{
    return liquidacionAnual;
}

const std::vector<FilaCampo> &FilasResultadosLiquidacionesAnterior()
{
    return resultadosLiquidaciones;
}

const std::vector<FilaCampo> &FilasVolumenOperacionesAnterior()
{
    return volumenOperaciones;
}

// The groups are joined in order, each as its opening rows, then its rectification rows, then its
// closing rows. Rectificaciones[i] belongs to group i.
std::vector<FilaCampo> FilasDeduccionesAnterior(const RectificacionesDeducciones &Rectificaciones)
{
    std::vector<FilaCampo> filas;
    // filas is rebuilt from its old value on each pass, so earlier groups stay in front of later
    // ones.
    for (size_t i = 0; i < gruposDeducciones.size(); ++i)
        filas =
            Unir<FilaCampo>({filas, gruposDeducciones[i].apertura, Rectificaciones[i], gruposDeducciones[i].cierre});
    return filas;
}

// The first of these sums gives the totals 64 and 65 on page 4; the rest give the settlement
// results 84 and 86 on page 6.
const std::vector<FilaSuma> &SumasResultadoAnterior()
{
    return sumasResultado;
}

// This returns only the volume total 108.
const std::vector<FilaSuma> &SumasVolumenOperacionesAnterior()
{
    return sumasVolumenOperaciones;
}

// The table is built once, on the first call. Every field named here must match exactly one row
// given to CatalogoDeCampos, or it throws.
const std::vector<ClaseCampo> &ClasesTextosAnterior()
{
    // These local names hide the file's TipoCasilla constants, so inside this function Texto means
    // ClaseCasilla::Texto.
    constexpr ClaseCasilla Nif = ClaseCasilla::Nif;
    constexpr ClaseCasilla Telefono = ClaseCasilla::Telefono;
    constexpr ClaseCasilla Texto = ClaseCasilla::Texto;
    // Telefono1 and Telefono2 take the digits-only phone kind, and the identity numbers take the
    // tax-id kind; every other text field is plain text.
    static const std::vector<ClaseCampo> clases = {
        // The file's header, never shown.
        {"CodModelo", Texto}, {"VER", Texto}, {"SO", Texto}, {"Justif", Texto}, {"RefAEAT", Texto},
        {"IdentClienteEEDD", Texto}, {"FechaHora", Texto}, {"NumExp", Texto}, {"CodElec", Texto},
        // The taxpayer, the joint filer, the representative and the signature.
        {"Ident_NIF1", Nif}, {"Ape11", Texto}, {"Ape21", Texto}, {"Nombre1", Texto}, {"IdentPersJuridica_NIF", Nif},
        {"RazonSocial1", Texto}, {"Telefono1", Telefono}, {"Conjunta_NIF", Nif}, {"RazonSocial2", Texto},
        {"Ident_NIF2", Nif}, {"Ape12", Texto}, {"Ape22", Texto}, {"Nombre2", Texto}, {"SG", Texto},
        {"ViaPublica", Texto}, {"Num", Texto}, {"Esc", Texto}, {"Piso", Texto}, {"Puerta", Texto},
        {"Telefono2", Telefono}, {"CPostal", Texto}, {"Municipio", Texto}, {"CodProv", Texto}, {"Localidad", Texto},
        {"Mes", Texto},
    };
    return clases;
}
