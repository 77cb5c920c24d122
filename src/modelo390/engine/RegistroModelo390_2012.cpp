/*
 * Lists the fields of the stored 2012 record in record order, each with its kind, width and, when
 * the filing document carries it, its element path; RegistroModelo390_2012 builds the layout once
 * from that list. The amount rows of pages 2 to 4 come from the rate groups, page 8 from the
 * catalogue, the rest from fixed names. The width lookups at the end read the built layout back,
 * so the text widths given here also bound those edits' filed texts.
 */
#include "modelo390/engine/RegistroModelo390_2012.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/GruposTiposModelo390_2012.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

using xmlds::XmlRecordField;
using xmlds::XmlValueKind;

namespace {

// Both prefixes end in '/', so the formats that append an element after them add no separator of
// their own.
const char *const Devengado = "RegGeneral/BaseImponibleyCuota/";
const char *const Deducciones = "RegGeneral/Deducciones/";

// An empty path marks a field the filing document does not carry; integers and amounts below get
// width 0, only texts carry one.
XmlRecordField texto(const QString &nombre, int tamano, const QString &ruta = {})
{
    return {nombre, XmlValueKind::Text, tamano, ruta};
}

XmlRecordField entero(const QString &nombre, const QString &ruta)
{
    return {nombre, XmlValueKind::Integer, 0, ruta};
}

XmlRecordField importe(const QString &nombre, const QString &ruta = {})
{
    return {nombre, XmlValueKind::Amount, 0, ruta};
}

// Adds a base and its quota as two amounts; the quota's name is the base's with every "BI" turned
// into "Cuota", so "TipoX_BI7" gives "TipoX_Cuota7". With a path the two elements are its BI and
// Cuota children; with none, neither has an element.
void pareja(std::vector<XmlRecordField> &campos, const QString &base, const QString &ruta)
{
    QString cuota = base;
    cuota.replace(QStringLiteral("BI"), QStringLiteral("Cuota"));
    campos.push_back(importe(base, ruta.isEmpty() ? QString() : ruta + QStringLiteral("/BI")));
    campos.push_back(importe(cuota, ruta.isEmpty() ? QString() : ruta + QStringLiteral("/Cuota")));
}

// Fields the document does not carry, each an amount unless named in Textos.
void sinRuta(std::vector<XmlRecordField> &campos, const QStringList &nombres, const QHash<QString, int> &textos = {})
{
    // Textos gives each text field its width; a name absent from it becomes an amount.
    for (const QString &n : nombres)
        campos.push_back(textos.contains(n) ? texto(n, textos.value(n)) : importe(n));
}

// The element's name is the field's own, so the path is prefix plus name: "LiqAnual/" with
// "ResLiquidacion" gives "LiqAnual/ResLiquidacion".
void prefijar(std::vector<XmlRecordField> &campos, const QString &prefijo, const QStringList &nombres)
{
    for (const QString &n : nombres)
        campos.push_back(importe(n, prefijo + n));
}

std::vector<XmlRecordField> campos2012()
{
    // The push order below is the record's field order; inserting or moving a field shifts every
    // field after it.
    std::vector<XmlRecordField> c;
    // Document header.
    c.push_back(texto("CodModelo", 31, "IdDoc/CodModelo"));
    c.push_back(entero("IdDoc_Ejercicio", "IdDoc/Ejercicio"));
    c.push_back(texto("VER", 20, "IdDoc/VER"));
    c.push_back(texto("SO", 40, "IdDoc/SO"));
    // From Justif to CodElec the fields have no path: the record keeps them, the document does not
    // carry them.
    c.push_back(texto("Justif", 31));
    c.push_back(texto("RefAEAT", 20));
    c.push_back(texto("IdentClienteEEDD", 20));
    c.push_back(texto("FechaHora", 31));
    c.push_back(texto("NumExp", 31));
    c.push_back(texto("CodElec", 31));
    // Taxpayer.
    c.push_back(texto("Ident_NIF1", 31, "DatIdent/PersFisica/Ident/NIF"));
    c.push_back(texto("Ape11", 15, "DatIdent/PersFisica/Ident/Ape1"));
    c.push_back(texto("Ape21", 15, "DatIdent/PersFisica/Ident/Ape2"));
    c.push_back(texto("Nombre1", 15, "DatIdent/PersFisica/Ident/Nombre"));
    c.push_back(texto("IdentPersJuridica_NIF", 31, "DatIdent/PersJuridica/IdentPersJuridica/NIF"));
    c.push_back(texto("RazonSocial1", 37, "DatIdent/PersJuridica/IdentPersJuridica/RazonSocial"));
    c.push_back(texto("Telefono1", 9, "DatIdent/Telefono"));
    // Accrual.
    c.push_back(entero("Devengo_Ejercicio", "Devengo/Ejercicio"));
    c.push_back(texto("JustDecAnterior", 31, "Devengo/JustDecAnterior"));
    c.push_back(texto("NumGrupo", 7, "Devengo/RegGrupoEntidades/NumGrupo"));
    c.push_back(texto("NIFEntidadDominante", 31, "Devengo/RegGrupoEntidades/NIFEntidadDominante"));
    // Activities: the record's other activity is the first "Otras".
    c.push_back(texto("Pral_Descripcion", 40, "DatEstadisticos/Pral/Descripcion"));
    c.push_back(texto("Pral_Clave", 1, "DatEstadisticos/Pral/Clave"));
    c.push_back(texto("Pral_Epigrafe", 5, "DatEstadisticos/Pral/Epigrafe"));
    c.push_back(texto("Otras_Descripcion", 40, "DatEstadisticos/Otras/Descripcion"));
    c.push_back(texto("Otras_Clave", 1, "DatEstadisticos/Otras/Clave"));
    c.push_back(texto("Otras_Epigrafe", 5, "DatEstadisticos/Otras/Epigrafe"));
    c.push_back(texto("Conjunta_NIF", 31));
    c.push_back(texto("RazonSocial2", 37));
    // Representative of a natural person.
    c.push_back(texto("Ident_NIF2", 31, "RepresentanteFisica/Ident/NIF"));
    c.push_back(texto("Ape12", 15, "RepresentanteFisica/Ident/Ape1"));
    c.push_back(texto("Ape22", 15, "RepresentanteFisica/Ident/Ape2"));
    c.push_back(texto("Nombre2", 15, "RepresentanteFisica/Ident/Nombre"));
    // The address elements share this prefix; Telefono2 sits under it as the address's Telefono.
    const QString domicilio = QStringLiteral("RepresentanteFisica/Domicilio/");
    c.push_back(texto("SG", 2, domicilio + "SG"));
    c.push_back(texto("ViaPublica", 17, domicilio + "ViaPublica"));
    c.push_back(texto("Num", 5, domicilio + "Num"));
    c.push_back(texto("Esc", 2, domicilio + "Esc"));
    c.push_back(texto("Piso", 2, domicilio + "Piso"));
    c.push_back(texto("Puerta", 2, domicilio + "Puerta"));
    c.push_back(texto("Telefono2", 9, domicilio + "Telefono"));
    c.push_back(texto("CPostal", 5, domicilio + "CPostal"));
    c.push_back(texto("Municipio", 20, domicilio + "Municipio"));
    c.push_back(texto("CodProv", 2, domicilio + "CodProv"));
    // The power-of-attorney fields have no path; their widths are what AnchoPorPoderModelo390
    // reports for the "Por poder" edits, Notaria giving 12.
    c.push_back(texto("Nombre3", 15));
    c.push_back(texto("NIF", 31));
    c.push_back(texto("FechaPoder", 10));
    c.push_back(texto("Notaria", 12));
    // Signature.
    c.push_back(texto("Localidad", 26, "FechaDecla/Localidad"));
    // Day and year are whole numbers, while the month is a text of up to 10 characters.
    c.push_back(entero("Dia", "FechaDecla/Fecha/Dia"));
    c.push_back(texto("Mes", 10, "FechaDecla/Fecha/Mes"));
    c.push_back(entero("Anno", "FechaDecla/Fecha/Anno"));

    // Page 2.
    for (const GrupoTipos2012 &g : GruposDevengado2012()) {
        for (const MiembroTipos2012 &m : g.miembros)
            pareja(c, m.base, QStringLiteral("%1%2/%3").arg(Devengado, g.elemento, m.elemento));
    }
    c.push_back(importe("TotalCuotasIVA", QStringLiteral("%1TotalCuotasIVA").arg(Devengado)));

    // Pages 3 and 4.
    for (const GrupoDeducciones2012 &g : GruposDeducciones2012()) {
        // Each deductible section's eight rows yield 16 fields, the rate rows first and its total
        // last; the box number taken from the group ends each field name.
        const QString ruta = QStringLiteral("%1%2/").arg(Deducciones, g.elemento);
        const std::vector<std::pair<const char *, int>> filas = {
            {"Tipo4", g.bi4}, {"Tipo7", g.bi7}, {"Tipo8", g.bi8}, {"Tipo10", g.bi10},
            {"Tipo16", g.bi16}, {"Tipo18", g.bi18}, {"Tipo21", g.bi21}, {"Total", g.total}};
        for (const auto &[elemento, numero] : filas) {
            const QString nombre = QString::fromLatin1(elemento);
            // The 16% row stays in the record but has no element, so both its fields go without a
            // path.
            const bool sinElemento = nombre == QStringLiteral("Tipo16");
            // For a group whose bi4 is 5 this gives Tipo4_BI5 and Tipo4_Cuota5 at
            // ".../<group>/Tipo4/BI" and ".../<group>/Tipo4/Cuota".
            pareja(c, QStringLiteral("%1_BI%2").arg(nombre).arg(numero), sinElemento ? QString() : ruta + nombre);
        }
    }
    // Two single-row sections outside the groups, each under its own TipoX element.
    pareja(c, "TipoX_BI7", QStringLiteral("%1ComRegAgricGanadPesca/TipoX").arg(Deducciones));
    pareja(c, "TipoX_BI8", QStringLiteral("%1RectifDeducciones/TipoX").arg(Deducciones));
    prefijar(c, Deducciones, {"RegularizInversiones", "RegularizPorcProrrata", "SumDeducciones"});
    // The general regime's result is a text of 31 characters, not an amount.
    c.push_back(texto("ResRegGeneral", 31, "RegGeneral/ResRegGeneral"));

    // Simplified regime (page 5 and hidden boxes).
    sinRuta(c,
            {"Actividad_Epigrafe", "NumModulo1", "Unidades1", "Importe1", "CuotaDevengada1", "Lorca20121", "Lorca20111",
             "CuotaSoportada1", "IndiceCorrector1", "Resultado1", "PorcCuotaMinima1", "DevCuotaSopOtrosPaises1",
             "CuotaMinima1", "CuotaRegSimplificado1", "Codigo", "VolIngresos", "IndCuota", "CuotaDevengada2",
             "CuotasSoportadas", "CuotaRegSimplificado2", "SumaCuotasNoAgric", "SumaCuotasAgric",
             "AdqIntracomunitarias1", "InversionSujetoPasivo", "EntregasActivosFijos", "TotalCuota",
             "IVASoportadoAdqActivosFijos", "RegBienesInversion", "SumaDeducciones1", "ResRegimenSimplificado"},
            {{"Actividad_Epigrafe", 5}, {"NumModulo1", 1}, {"Codigo", 31}});

    // Page 6.
    c.push_back(importe("LiqAnual_SumResultados", "LiqAnual/SumResultados"));
    prefijar(c, "LiqAnual/", {"CompCuotasEjercicioAnterior", "ResLiquidacion"});
    prefijar(c, "Administraciones/", {"Comun", "ArabaAlava", "Gipuzkoa", "Bizkaia", "Navarra"});
    c.push_back(importe("Administraciones_SumResultados", "Administraciones/SumResultados"));
    // These paths end in the record's shortened names; the layout's pairs below tie
    // ComCuotasEjercicioAnteriorTerrC to the document's full ComCuotasEjercicioAnteriorTerrComun.
    prefijar(c, "Administraciones/", {"ResTerrComun", "ComCuotasEjercicioAnteriorTerrC", "ResLiqAnualTerrComun"});
    prefijar(c, "ResLiquidaciones/PerNoRegGrupos/",
             {"TotIngresosIVA", "TotDevIVA_SP_RegDevMensual", "TotDevAdqElemTrans", "ImporteACompensarUltimoPeriodo",
              "ImporteADevolverUltimoPeriodo"});
    prefijar(c, "ResLiquidaciones/PerSiRegGrupos/", {"TotResulPositivos322", "TotResulNegativos322"});
    // Three of these names are shortened too and are paired with their full element names in the
    // same way.
    prefijar(c, "VolOperaciones/",
             {"OpRegGeneral", "EntregasIntracomunitariasExenta", "ExportacionesExentasConDrchoDed",
              "OpExentasSinDrchoDeduccion", "OpNoSujetas", "EntregasBienesInstalacionOtrosE", "OpRegSimplificado",
              "OpRegEspAgricPescGanad", "OpRegEspRecEquivalencia", "OpRegEspBienesUsados", "OpRegEspAgViajes",
              "EntregasBienesInmuebles", "EntregasBienesInversion", "TotalVolOp"});
    // Page 7.
    prefijar(c, "OpEspecificas/",
             {"AdqInterioresExentas", "AdqIntracomunitariasExentas", "ImportacionesExentas",
              "BasesIVASoportadoNoDeducible", "OpSujetas", "EntregasInteriores", "ServInversionSP"});
    // The second simplified-regime activity, like the first, has no element; only its epigraph and
    // module number are texts.
    sinRuta(c,
            {"Epigrafe", "NumModulo2", "Unidades2", "Importe2", "CuotaDevengada3", "Lorca20122", "Lorca20112",
             "CuotaSoportada2", "IndiceCorrector2", "Resultado2", "PorcCuotaMinima2", "DevCuotaSopOtrosPaises2",
             "CuotaMinima2", "CuotaRegSimplificado3"},
            {{"Epigrafe", 5}, {"NumModulo2", 1}});
    // The first prorrata activity.
    c.push_back(texto("CNAE", 31, "Prorratas/Pro/CNAE"));
    prefijar(c, "Prorratas/Pro/", {"ImpOper", "ImpOperConDrchoDed"});
    c.push_back(texto("Tipo", 1, "Prorratas/Pro/Tipo"));
    c.push_back(importe("Porc", "Prorratas/Pro/Porc"));

    // Deduction regimes of differentiated activity groups: the catalogue's
    // boxes of page 8, in its order.
    QStringList deducciones;
    // Each page-8 box of the catalogue adds one amount named by its column, with no path, so the
    // record's field count follows the catalogue.
    for (const Casilla *casilla : CatalogoModelo390_2012().pagina(8))
        deducciones << casilla->columna;
    sinRuta(c, deducciones);
    c.push_back(texto("Sello", 20, "Sello"));
    return c;
}

} // namespace

const xmlds::XmlRecordLayout &RegistroModelo390_2012()
{
    // Built once on first use; each pair ties the document's element name to the record's field
    // name, 31 characters in every pair.
    static const xmlds::XmlRecordLayout registro(
        QStringLiteral("AEATIVA2012"), campos2012(),
        {{QStringLiteral("ComCuotasEjercicioAnteriorTerrComun"), QStringLiteral("ComCuotasEjercicioAnteriorTerrC")},
         {QStringLiteral("EntregasIntracomunitariasExentas"), QStringLiteral("EntregasIntracomunitariasExenta")},
         {QStringLiteral("ExportacionesExentasConDrchoDeduccion"), QStringLiteral("ExportacionesExentasConDrchoDed")},
         {QStringLiteral("EntregasBienesInstalacionOtrosEM"), QStringLiteral("EntregasBienesInstalacionOtrosE")}});
    return registro;
}

namespace {

// The record's text field whose element an edit's text goes to, by the
// edit's name less the row number.
int ancho(const QString &Control, const std::vector<std::pair<const char *, const char *>> &Campos)
{
    // Strips one trailing underscore and digit only: "qvDBEditNotaria_2" becomes
    // "qvDBEditNotaria", while a name ending "_12" is left whole and so matches no entry.
    static const QRegularExpression fila(QStringLiteral("_\\d$"));
    const QString nombre = QString(Control).remove(fila);
    // An exact, case-sensitive comparison with the table's edit names; the first match wins.
    for (const auto &[control, campo] : Campos) {
        if (nombre == QLatin1String(control)) {
            const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
            // The width is read from the built record, so "qvDBEdit_OtrasDescripcion_3" gives
            // Otras_Descripcion's 40.
            return registro.fields()[size_t(registro.indexOf(QString::fromLatin1(campo)))].size;
        }
    }
    return 0;
}

// Edit names of the power-of-attorney rows and the record fields whose widths they take.
const std::vector<std::pair<const char *, const char *>> PorPoder = {
    {"qvDBEditNombre", "Nombre3"},
    {"qvDBEditNif", "NIF"},
    {"qvDBEditFechaPoder", "FechaPoder"},
    {"qvDBEditNotaria", "Notaria"},
};

} // namespace

int AnchoPorPoderModelo390(const QString &Control)
{
    return ancho(Control, PorPoder);
}

int AnchoControlModelo390_2012(const QString &Control)
{
    // Other window edits not bound to the record, each tied to the field whose width it takes.
    static const std::vector<std::pair<const char *, const char *>> otros = {
        {"qvDBEdit_NGrupo", "NumGrupo"},
        {"qvDBEdit_OtrasDescripcion", "Otras_Descripcion"},
        {"qvDBEdit_OtrasClave", "Otras_Clave"},
        {"qvDBEdit_OtrasEpigrafe", "Otras_Epigrafe"},
        {"qvDBEdit_Pro_CNAE", "CNAE"},
        {"qvDBEdit_Pro_Tipo", "Tipo"},
    };
    // The power-of-attorney table is tried first; its widths are all above 0 (15, 31, 10, 12), so
    // 0 here means no match there and the second table is asked.
    const int poder = AnchoPorPoderModelo390(Control);
    return poder > 0 ? poder : ancho(Control, otros);
}
