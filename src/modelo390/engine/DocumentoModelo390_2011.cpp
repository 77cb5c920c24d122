/*
 * Builds, once, the tree of elements of the 2011 return. Each node carries an element name, a
 * field name, a width, a flag and its children. Groups have no field name and width 0. texto and
 * importe build leaves whose field name defaults to the element name, and fragmento builds the
 * only nodes with the flag set. Where an element name repeats across the tree, an explicit field
 * name or a numbered suffix keeps the fields apart, as with Ident_NIF1 and Ident_NIF2. The groups
 * of differentiated deductions are taken from page 8 of the 2011 catalogue, so the tree follows
 * that catalogue's boxes.
 */
#include "modelo390/engine/DocumentoModelo390_2011.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390Anterior.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"

#include <QStringList>

namespace {

using Nodo = NodoModelo390_2011;
using Nodos = std::vector<Nodo>;

// An empty campo means the element names its own field: texto("VER", 20) gives field "VER" with
// width 20, while texto("Ejercicio", 4, "IdDoc_Ejercicio") keeps the element name but names a
// different field.
Nodo texto(const QString &elemento, int tamano, const QString &campo = {})
{
    return {elemento, campo.isEmpty() ? elemento : campo, tamano, false, {}};
}

// Every amount has the same width, AnchoImporteModelo390_2011.
Nodo importe(const QString &elemento, const QString &campo = {})
{
    return texto(elemento, AnchoImporteModelo390_2011, campo);
}

// A group has no field name and width 0; its content is its children, in the order given.
Nodo grupo(const QString &elemento, Nodos hijos)
{
    return {elemento, {}, 0, false, std::move(hijos)};
}

// A fragment uses its element as its field name, has width 0 and no children, and is the only kind
// of node built with the flag set.
Nodo fragmento(const QString &elemento)
{
    return {elemento, elemento, 0, true, {}};
}

Nodos importes(const QStringList &nombres)
{
    Nodos nodos;
    for (const QString &n : nombres)
        nodos.push_back(importe(n));
    return nodos;
}

// A rate block: its base and its quota ("Tipo4_BI1" and "Tipo4_Cuota1").
Nodo tipo(const QString &elemento, const QString &base)
{
    // QString::replace changes every "BI", so "Tipo4_BI1" becomes "Tipo4_Cuota1" and "Tipo05_BI"
    // becomes "Tipo05_Cuota"; no base name used here holds a second "BI".
    QString cuota = base;
    cuota.replace(QStringLiteral("BI"), QStringLiteral("Cuota"));
    return grupo(elemento, {importe(QStringLiteral("BI"), base), importe(QStringLiteral("Cuota"), cuota)});
}

// A group of the five rates 4, 7, 8, 16 and 18 %, by the number of each
// base field, and a total when the group has one.
Nodo tipos(const QString &elemento, int bi4, int bi7, int bi8, int bi16, int bi18, int total = 0)
{
    // Each rate numbers its own base fields, so the five numbers are passed separately.
    // AdqIntracomBienes passes 4, 4, 4, 5, 5 because RegAgViajes has already taken Tipo16_BI4 and
    // Tipo18_BI4.
    Nodos hijos = {tipo("Tipo4", QStringLiteral("Tipo4_BI%1").arg(bi4)),
                   tipo("Tipo7", QStringLiteral("Tipo7_BI%1").arg(bi7)),
                   tipo("Tipo8", QStringLiteral("Tipo8_BI%1").arg(bi8)),
                   tipo("Tipo16", QStringLiteral("Tipo16_BI%1").arg(bi16)),
                   tipo("Tipo18", QStringLiteral("Tipo18_BI%1").arg(bi18))};
    // Only the deduction rows pass a total; the default 0 leaves Total out.
    if (total > 0)
        hijos.push_back(tipo("Total", QStringLiteral("Total_BI%1").arg(total)));
    return grupo(elemento, std::move(hijos));
}

// A group holding a single TipoX block; the numbers 1 to 7 are used once each across the tree.
Nodo tipoX(const QString &elemento, int numero)
{
    return grupo(elemento, {tipo("TipoX", QStringLiteral("TipoX_BI%1").arg(numero))});
}

Nodo regimenGeneral()
{
    // Accrued rows come first, then deductions, then the regime's result. Tipo4 bases run from 1
    // to 5 in the tipos rows, 6 in RecargoEquivalencia and 7 to 15 among the deductions, so
    // renumbering a row must keep every field name distinct.
    Nodo devengado = grupo(
        "BaseImponibleyCuota",
        {tipos("RegOrdinario", 1, 1, 1, 1, 1),
         tipos("OpIntragrupo", 2, 2, 2, 2, 2),
         tipos("RegBienesUsados", 3, 3, 3, 3, 3),
         grupo("RegAgViajes", {tipo("Tipo16", "Tipo16_BI4"), tipo("Tipo18", "Tipo18_BI4")}),
         tipos("AdqIntracomBienes", 4, 4, 4, 5, 5),
         tipos("AdqIntracomServicios", 5, 5, 5, 6, 6),
         tipoX("IVAdevengadoInversionSP", 1),
         tipoX("ModBasesyCuotas", 2),
         tipoX("ModBasesyCuotasConcursoAcreedores", 3),
         tipoX("TotalBasesyCuotasIVA", 4),
         grupo("RecargoEquivalencia", {tipo("Tipo05", "Tipo05_BI"), tipo("Tipo1", "Tipo1_BI"),
                                       tipo("Tipo4", "Tipo4_BI6"), tipo("Tipo175", "Tipo175_BI")}),
         tipoX("ModRecargoEquivalencia", 5),
         tipoX("ModRecargoEquivalenciaConcursoAcreedores", 6),
         importe("TotalCuotasIVA")});
    // Each deduction row takes the next number for each rate, plus a total numbered 1 to 9. Tipo7
    // and Tipo8 start at 6 because their accrued rows stop at 5; Tipo16 and Tipo18 start at 7,
    // after RegAgViajes took 4 and the intra-community rows took 5 and 6.
    Nodo deducciones = grupo("Deducciones", {tipos("OpInterioresBienesServiciosCorrientes", 7, 6, 6, 7, 7, 1),
                                             tipos("OpIntragrupoCorrientes", 8, 7, 7, 8, 8, 2),
                                             tipos("OpInterioresBienesInversion", 9, 8, 8, 9, 9, 3),
                                             tipos("OpIntragrupoBienesInversion", 10, 9, 9, 10, 10, 4),
                                             tipos("ImportacionesBienesCorrientes", 11, 10, 10, 11, 11, 5),
                                             tipos("ImportacionesBienesInversion", 12, 11, 11, 12, 12, 6),
                                             tipos("AdqIntracomunitariasBienesCorrientes", 13, 12, 12, 13, 13, 7),
                                             tipos("AdqIntracomunitariasBienesInversion", 14, 13, 13, 14, 14, 8),
                                             tipos("AdqIntracomunitariasServicios", 15, 14, 14, 15, 15, 9),
                                             tipoX("ComRegAgricGanadPesca", 7),
                                             importe("RectifDeducciones"),
                                             importe("RegularizInversiones"),
                                             importe("RegularizPorcProrrata"),
                                             importe("SumDeducciones")});
    return grupo("RegGeneral", {std::move(devengado), std::move(deducciones), texto("ResRegGeneral", 31)});
}

// The deduction regimes of the three differentiated activity groups: the
// catalogue's boxes of page 8, a group after another, the fields' own names
// serving as elements.
Nodo deduccionesDiferenciadas()
{
    // The page 8 boxes, in the catalogue's order; each group takes a consecutive slice of them.
    const std::vector<const Casilla *> casillas = CatalogoModelo390_2011().pagina(8);
    // Integer division: if the count does not split evenly, the last count %
    // GruposDeduccionesAnterior boxes are left out, and with fewer boxes than groups every group
    // is empty. For example, 7 boxes in 2 groups give 3 each, boxes 0 to 2 and 3 to 5, and box 6
    // is dropped.
    const size_t porGrupo = casillas.size() / GruposDeduccionesAnterior;
    Nodos grupos;
    for (size_t g = 0; g < GruposDeduccionesAnterior; ++g) {
        QStringList nombres;
        for (size_t i = g * porGrupo; i < (g + 1) * porGrupo; ++i)
            nombres << casillas[i]->columna;
        // Groups are named Grupo1 upward, and each box's column name serves as both element and
        // field.
        grupos.push_back(grupo(QStringLiteral("Grupo%1").arg(g + 1), importes(nombres)));
    }
    return grupo("DeduccionesDiferenciadas", std::move(grupos));
}

Nodos documento()
{
    Nodos d;
    // The top-level blocks follow the order in which they are pushed. NIF, Telefono and Ejercicio
    // recur in several blocks, so their leaves are given distinct field names.
    d.push_back(grupo("IdDoc", {texto("CodModelo", 31), texto("Ejercicio", 4, "IdDoc_Ejercicio"), texto("VER", 20),
                                texto("SO", 20), texto("Justif", 31), texto("RefAEAT", 20),
                                texto("IdentClienteEEDD", 20), texto("FechaHora", 31), texto("NumExp", 31),
                                texto("CodElec", 31)}));
    d.push_back(grupo(
        "DatIdent",
        {grupo("PersFisica", {grupo("Ident", {texto("NIF", 31, "Ident_NIF1"), texto("Ape1", 15, "Ape11"),
                                              texto("Ape2", 15, "Ape21"), texto("Nombre", 15, "Nombre1")})}),
         grupo("PersJuridica", {grupo("IdentPersJuridica", {texto("NIF", 31, "IdentPersJuridica_NIF"),
                                                            texto("RazonSocial", 37, "RazonSocial1")})}),
         texto("Telefono", 9, "Telefono1")}));
    d.push_back(grupo("Devengo",
                      {texto("Ejercicio", 4, "Devengo_Ejercicio"), texto("DecSustitutiva", 3),
                       texto("JustDecAnterior", 31), texto("RegDevMensual", 3),
                       grupo("RegGrupoEntidades",
                             {texto("GrupoEntidades", 3), texto("NumGrupo", 7), texto("Dominante", 3),
                              texto("Dependiente", 3), texto("Art.6.5_SI", 3), texto("Art.6.5_NO", 3),
                              texto("NIFEntidadDominante", 31), texto("UltAutoliquid_SI", 3),
                              texto("UltAutoliquid_NO", 3)})}));
    d.push_back(grupo("DatEstadisticos",
                      {grupo("Pral", {texto("Descripcion", 40), texto("Clave", 1), texto("Epigrafe", 5)}),
                       fragmento("Otras"), texto("OpTercerasPax", 1),
                       grupo("Conjunta", {texto("NIF", 31, "Conjunta_NIF"), texto("RazonSocial", 37, "RazonSocial2")})}));
    d.push_back(grupo("RepresentanteFisica",
                      {grupo("Ident", {texto("NIF", 31, "Ident_NIF2"), texto("Ape1", 15, "Ape12"),
                                       texto("Ape2", 15, "Ape22"), texto("Nombre", 15, "Nombre2")}),
                       grupo("Domicilio", {texto("SG", 1), texto("ViaPublica", 17), texto("Num", 3), texto("Esc", 3),
                                           texto("Piso", 3), texto("Puerta", 3), texto("Telefono", 9, "Telefono2"),
                                           texto("CPostal", 5), texto("Municipio", 20), texto("CodProv", 2)})}));
    d.push_back(fragmento("RepresentanteJuridica"));
    d.push_back(grupo("FechaDecla", {texto("Localidad", 26),
                                     grupo("Fecha", {texto("Dia", 4), texto("Mes", 10), texto("Anno", 4)})}));
    d.push_back(regimenGeneral());
    Nodos simplificado = {fragmento("Actividad"), fragmento("ActAgricGanadForest")};
    // The loop walks a temporary vector that lives for the whole loop, so its nodes can be moved
    // in after the two fragments.
    for (Nodo &n : importes({"SumaCuotasNoAgric", "SumaCuotasAgric", "AdqIntracomunitarias1", "InversionSujetoPasivo",
                             "EntregasActivosFijos", "TotalCuota", "IVASoportadoAdqActivosFijos", "RegBienesInversion",
                             "SumaDeducciones1", "ResRegimenSimplificado"}))
        simplificado.push_back(std::move(n));
    d.push_back(grupo("RegSimplificado", std::move(simplificado)));
    d.push_back(grupo("LiqAnual", {importe("SumResultados", "LiqAnual_SumResultados"),
                                   importe("CompCuotasEjercicioAnterior"), importe("ResLiquidacion")}));
    Nodos administraciones = importes({"Comun", "Alava", "Guipuzcoa", "Vizcaya", "Navarra"});
    // SumResultados also appears under LiqAnual; the field names LiqAnual_SumResultados and
    // Administraciones_SumResultados keep the two apart.
    administraciones.push_back(importe("SumResultados", "Administraciones_SumResultados"));
    for (Nodo &n : importes({"ResTerrComun", "ComCuotasEjercicioAnteriorTerrC", "ResLiqAnualTerrComun"}))
        administraciones.push_back(std::move(n));
    d.push_back(grupo("Administraciones", std::move(administraciones)));
    d.push_back(grupo("ResLiquidaciones",
                      {grupo("PerNoRegGrupos", importes({"TotIngresosIVA", "TotDevIVA_SP_RegDevMensual",
                                                         "TotDevAdqElemTrans", "ImporteACompensarUltimoPeriodo",
                                                         "ImporteADevolverUltimoPeriodo"})),
                       grupo("PerSiRegGrupos", importes({"TotResulPositivos322", "TotResulNegativos322"}))}));
    d.push_back(grupo("VolOperaciones",
                      importes({"OpRegGeneral", "EntregasIntracomunitariasExenta", "ExportacionesExentasConDrchoDe",
                                "OpExentasSinDrchoDeduccion", "OpNoSujetas", "EntregasBienesInstalacionOtrosE",
                                "OpRegSimplificado", "OpRegEspAgricPescGanad", "OpRegEspRecEquivalencia",
                                "OpRegEspBienesUsados", "OpRegEspAgViajes", "EntregasBienesInmuebles",
                                "EntregasBienesInversion", "TotalVolOp"})));
    d.push_back(grupo("OpEspecificas", importes({"AdqInterioresExentas", "AdqIntracomunitariasExentas",
                                                 "ImportacionesExentas", "BasesIVASoportadoNoDeducible", "OpSujetas",
                                                 "EntregasInteriores", "ServInversionSP"})));
    d.push_back(grupo("Prorratas", {fragmento("Pro")}));
    // This reads the 2011 catalogue while the tree is first built.
    d.push_back(deduccionesDiferenciadas());
    d.push_back(texto("Sello", 20));
    return d;
}

} // namespace

// Built on the first call and returned by reference, so every later call gets the same tree.
const std::vector<NodoModelo390_2011> &DocumentoModelo390_2011()
{
    static const std::vector<NodoModelo390_2011> nodos = documento();
    return nodos;
}
