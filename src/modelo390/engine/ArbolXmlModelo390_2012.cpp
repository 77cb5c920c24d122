/*
 * Builds the 2012 layout's XML filing tree as plain data. Small factory helpers make leaves,
 * groups, unnamed blocks and fixed-value nodes; each node carries the box it reads and the terms
 * that decide whether it is written. One function per section assembles these nodes.
 * ArbolXmlModelo390_2012 calls the section functions in the order their elements must appear and
 * returns the list. The tables GruposDevengado2012 and GruposDeducciones2012 supply the rate
 * groups and their box numbers; every other node is spelled out here. Building evaluates nothing
 * and keeps no state, so each call returns a fresh tree.
 */
#include "modelo390/engine/ArbolXmlModelo390_2012.h"

#include "modelo390/engine/GruposTiposModelo390_2012.h"

namespace {

// The three key makers differ only in the origin tag: a stored field, a window control, or a
// stored field whose presence is tested as an amount's.
ClaveCasilla campo(const QString &Nombre)
{
    return {origen2012::Campo, Nombre};
}

ClaveCasilla control(const QString &Nombre)
{
    return {origen2012::Control, Nombre};
}

ClaveCasilla noCero(const QString &Nombre)
{
    return {origen2012::CampoNoCero, Nombre};
}

std::vector<ClaveCasilla> campos(const QStringList &Nombres)
{
    std::vector<ClaveCasilla> c;
    for (const QString &n : Nombres)
        c.push_back(campo(n));
    return c;
}

// A condition term holds the test, the boxes it looks at and a literal; conValor leaves the
// literal empty and may list several boxes.
TerminoXml conValor(std::vector<ClaveCasilla> Campos)
{
    return {PruebaXml::ConValor, std::move(Campos), {}};
}

// igual and distinto each compare a single box with the literal, as in igual(control, "SI").
TerminoXml igual(const ClaveCasilla &Campo, const QString &Literal)
{
    return {PruebaXml::AlgunoIgual, {Campo}, Literal};
}

TerminoXml distinto(const ClaveCasilla &Campo, const QString &Literal)
{
    return {PruebaXml::NingunoIgual, {Campo}, Literal};
}

// A leaf written when its value counts as present ("set" for texts, "nz"
// for amounts), or always.
NodoXml hoja(const QString &Elemento, const ClaveCasilla &Origen, bool Siempre = false)
{
    NodoXml n;
    n.elemento = Elemento;
    n.campo = Origen;
    n.siempre = Siempre;
    return n;
}

NodoXml grupo(const QString &Elemento, std::vector<NodoXml> Hijos, std::vector<TerminoXml> Condicion = {})
{
    NodoXml n;
    n.elemento = Elemento;
    n.hijos = std::move(Hijos);
    n.condicion = std::move(Condicion);
    n.contenedor = true;
    return n;
}

// Children written at the parent's level under one condition.
NodoXml bloque(std::vector<NodoXml> Hijos, std::vector<TerminoXml> Condicion)
{
    NodoXml n;
    n.hijos = std::move(Hijos);
    n.condicion = std::move(Condicion);
    return n;
}

// A fixed value, or an empty element when the value is empty.
NodoXml fijo(const QString &Elemento, const QString &Valor, std::vector<TerminoXml> Condicion)
{
    NodoXml n;
    n.elemento = Elemento;
    n.constante = Valor;
    n.condicion = std::move(Condicion);
    return n;
}

// Leaves named as the fields they carry.
std::vector<NodoXml> hojas(const QStringList &Nombres)
{
    std::vector<NodoXml> h;
    for (const QString &n : Nombres)
        h.push_back(hoja(n, campo(n)));
    return h;
}

// A rate member: written when its base is not zero, then with both values.
NodoXml miembro(const QString &Elemento, const QString &Base)
{
    // Derives the quota box by replacing "BI" in the base's name, so "Tipo4_BI3" gives
    // "Tipo4_Cuota3". Both leaves are forced, so once the group is present a zero quota is still
    // written beside its base.
    QString cuota = Base;
    cuota.replace(QStringLiteral("BI"), QStringLiteral("Cuota"));
    return grupo(Elemento, {hoja(QStringLiteral("BI"), campo(Base), true), hoja(QStringLiteral("Cuota"), campo(cuota), true)},
                 {conValor({campo(Base)})});
}

// Pairs an element name with its base box's name; miembro derives the quota from the base.
struct Miembro {
    QString elemento;
    QString base;
};

// A rate group, written when one of its bases (Total aside) or an extra
// presence field is not zero.
NodoXml grupoTipos(const QString &Elemento, const std::vector<Miembro> &Miembros, const QStringList &Extra = {})
{
    std::vector<NodoXml> hijos;
    QStringList presencia;
    // Members are written in the given order. Total is kept out of the presence test, so a group
    // whose only amount is its Total is not written unless an Extra field has a value. For
    // example, members Tipo4 and Total with Extra "Tipo16_BI9" test only Tipo4's base and
    // Tipo16_BI9.
    for (const Miembro &m : Miembros) {
        hijos.push_back(miembro(m.elemento, m.base));
        if (m.elemento != QLatin1String("Total"))
            presencia << m.base;
    }
    return grupo(Elemento, std::move(hijos), {conValor(campos(presencia + Extra))});
}

// A one-member rate group: base "TipoX_BI7" pairs with quota "TipoX_Cuota7", and the group appears
// when that base has a value.
NodoXml tipoX(const QString &Elemento, const QString &Base)
{
    return grupoTipos(Elemento, {{"TipoX", Base}});
}

NodoXml idDoc()
{
    // Has no condition, so IdDoc is always written; its year comes from the stored field
    // IdDoc_Ejercicio.
    return grupo(QStringLiteral("IdDoc"), {hoja(QStringLiteral("CodModelo"), campo(QStringLiteral("CodModelo"))),
                                           hoja(QStringLiteral("Ejercicio"), campo(QStringLiteral("IdDoc_Ejercicio"))),
                                           hoja(QStringLiteral("VER"), campo(QStringLiteral("VER"))),
                                           hoja(QStringLiteral("SO"), campo(QStringLiteral("SO")))});
}

NodoXml datIdent()
{
    // PersFisica is written when Nombre1 has a value, and PersJuridica when the legal person's NIF
    // does. Their conditions are independent, so both, one or neither may appear. Each NIF leaf is
    // forced, so a written Ident always carries its NIF.
    return grupo(
        QStringLiteral("DatIdent"),
        {grupo(QStringLiteral("PersFisica"),
               {grupo(QStringLiteral("Ident"), {hoja(QStringLiteral("NIF"), campo(QStringLiteral("Ident_NIF1")), true),
                                                hoja(QStringLiteral("Ape1"), campo(QStringLiteral("Ape11"))),
                                                hoja(QStringLiteral("Ape2"), campo(QStringLiteral("Ape21"))),
                                                hoja(QStringLiteral("Nombre"), campo(QStringLiteral("Nombre1")))})},
               {conValor({campo(QStringLiteral("Nombre1"))})}),
         grupo(QStringLiteral("PersJuridica"),
               {grupo(QStringLiteral("IdentPersJuridica"),
                      {hoja(QStringLiteral("NIF"), campo(QStringLiteral("IdentPersJuridica_NIF")), true),
                       hoja(QStringLiteral("RazonSocial"), campo(QStringLiteral("RazonSocial1")))})},
               {conValor({campo(QStringLiteral("IdentPersJuridica_NIF"))})}),
         hoja(QStringLiteral("Telefono"), campo(QStringLiteral("Telefono1")))});
}

NodoXml devengo()
{
    const ClaveCasilla concurso1 = control(QStringLiteral("qvDBEditConcursoAcreedores_1"));
    const ClaveCasilla concurso2 = control(QStringLiteral("qvDBEditConcursoAcreedores_2"));
    const QString si = QStringLiteral("SI");
    const ClaveCasilla sustitutiva = control(QStringLiteral("qvDBEdit_Decl_Sust"));
    const ClaveCasilla grupoEsp = control(QStringLiteral("qvDBEdit_Reg_Esp"));
    const QString x = QStringLiteral("X");
    // The entity group opens with the fixed mark "X", so it precedes the group controls appended
    // below in the table's order.
    std::vector<NodoXml> entidades = {fijo(QStringLiteral("GrupoEntidades"), x, {})};
    const std::vector<std::pair<const char *, const char *>> controlesGrupo = {
        {"NumGrupo", "qvDBEdit_NGrupo"},
        {"Dominante", "qvDBEdit_Dominante"},
        {"Dependiente", "qvDBEdit_Dependiente"},
        {"Art.6.5_SI", "qvDBEdit_Tipo_Esp_SI"},
        {"Art.6.5_NO", "qvDBEdit_Tipo_Esp_NO"},
        {"NIFEntidadDominante", "qvDBEdit_Nif_Dominante"},
        {"UltAutoliquid_SI", "qvDBEdit_Liq_Ult_Per_SI"},
        {"UltAutoliquid_NO", "qvDBEdit_Liq_Ult_Per_NO"}};
    for (const auto &[elemento, nombre] : controlesGrupo)
        entidades.push_back(hoja(QString::fromLatin1(elemento), control(QString::fromLatin1(nombre))));
    // When the first bankruptcy control reads "SI", ConcursoNovDic_SI holds ConcursoUltPer_SI and
    // then ConcursoUltPer_NO, with exactly one of them filled. The second control reading "SI"
    // fills SI with "SI" and leaves NO empty; any other value leaves SI empty and fills NO with
    // "NO". Otherwise an empty ConcursoNovDic_NO is written. DecSustitutiva and JustDecAnterior
    // sit at Devengo's level under their two terms.
    return grupo(
        QStringLiteral("Devengo"),
        {hoja(QStringLiteral("Ejercicio"), campo(QStringLiteral("Devengo_Ejercicio"))),
         grupo(QStringLiteral("ConcursoAcreedores"),
               {grupo(QStringLiteral("ConcursoNovDic_SI"),
                      {fijo(QStringLiteral("ConcursoUltPer_SI"), si, {igual(concurso2, si)}),
                       fijo(QStringLiteral("ConcursoUltPer_NO"), {}, {igual(concurso2, si)}),
                       fijo(QStringLiteral("ConcursoUltPer_SI"), {}, {distinto(concurso2, si)}),
                       fijo(QStringLiteral("ConcursoUltPer_NO"), QStringLiteral("NO"), {distinto(concurso2, si)})},
                      {igual(concurso1, si)}),
                fijo(QStringLiteral("ConcursoNovDic_NO"), {}, {distinto(concurso1, si)})}),
         bloque({fijo(QStringLiteral("DecSustitutiva"), x, {}),
                 hoja(QStringLiteral("JustDecAnterior"), campo(QStringLiteral("JustDecAnterior")))},
                {igual(sustitutiva, x), conValor({campo(QStringLiteral("JustDecAnterior"))})}),
         fijo(QStringLiteral("RegDevMensual"), {}, {igual(control(QStringLiteral("qvDBEdit_Dev_Mensual")), x)}),
         grupo(QStringLiteral("RegGrupoEntidades"), std::move(entidades), {igual(grupoEsp, x)})});
}

NodoXml actividad(const QString &Elemento, const QString &Prefijo)
{
    // With Prefijo "Pral" the node reads Pral_Descripcion, Pral_Clave and Pral_Epigrafe. The group
    // appears when the description has a value and then always carries Descripcion.
    return grupo(Elemento,
                 {hoja(QStringLiteral("Descripcion"), campo(Prefijo + QStringLiteral("_Descripcion")), true),
                  hoja(QStringLiteral("Clave"), campo(Prefijo + QStringLiteral("_Clave"))),
                  hoja(QStringLiteral("Epigrafe"), campo(Prefijo + QStringLiteral("_Epigrafe")))},
                 {conValor({campo(Prefijo + QStringLiteral("_Descripcion"))})});
}

NodoXml datEstadisticos()
{
    std::vector<NodoXml> hijos = {actividad(QStringLiteral("Pral"), QStringLiteral("Pral")),
                                  actividad(QStringLiteral("Otras"), QStringLiteral("Otras"))};
    // Adds four more Otras rows from window controls after the two stored activities; row 2's
    // Clave control is "qvDBEdit_OtrasClave_2". Values are taken in the agency's form, while the
    // presence terms test the same controls as plain controls, one term per part.
    for (int fila = 1; fila <= 4; ++fila) {
        std::vector<NodoXml> valores;
        std::vector<TerminoXml> todos;
        for (const char *parte : {"Descripcion", "Clave", "Epigrafe"}) {
            const QString nombre = QStringLiteral("qvDBEdit_Otras%1_%2").arg(QLatin1String(parte)).arg(fila);
            valores.push_back(hoja(QString::fromLatin1(parte), {origen2012::ControlAgencia, nombre}, true));
            todos.push_back(conValor({control(nombre)}));
        }
        hijos.push_back(grupo(QStringLiteral("Otras"), std::move(valores), std::move(todos)));
    }
    // OpTercerasPax is an empty element, written when the third-party control reads "X".
    hijos.push_back(fijo(QStringLiteral("OpTercerasPax"), {},
                         {igual(control(QStringLiteral("qvDBEdit_Ope_3_Personas")), QStringLiteral("X"))}));
    return grupo(QStringLiteral("DatEstadisticos"), std::move(hijos));
}

NodoXml representanteFisica()
{
    // Domicile order: SG, ViaPublica, Num, Esc, Piso, Puerta, Telefono, CPostal, Municipio,
    // CodProv. The whole representative appears when Ident_NIF2 has a value. Domicilio appears
    // when ViaPublica has one, and ViaPublica is then always written.
    std::vector<NodoXml> domicilio = {hoja(QStringLiteral("SG"), campo(QStringLiteral("SG"))),
                                      hoja(QStringLiteral("ViaPublica"), campo(QStringLiteral("ViaPublica")), true)};
    for (NodoXml &h : hojas({"Num", "Esc", "Piso", "Puerta"}))
        domicilio.push_back(std::move(h));
    // This telephone reads Telefono2, not the declarant's Telefono1, so it cannot come from hojas,
    // which names each leaf after its field.
    domicilio.push_back(hoja(QStringLiteral("Telefono"), campo(QStringLiteral("Telefono2"))));
    for (NodoXml &h : hojas({"CPostal", "Municipio", "CodProv"}))
        domicilio.push_back(std::move(h));
    return grupo(QStringLiteral("RepresentanteFisica"),
                 {grupo(QStringLiteral("Ident"), {hoja(QStringLiteral("NIF"), campo(QStringLiteral("Ident_NIF2"))),
                                                  hoja(QStringLiteral("Ape1"), campo(QStringLiteral("Ape12"))),
                                                  hoja(QStringLiteral("Ape2"), campo(QStringLiteral("Ape22"))),
                                                  hoja(QStringLiteral("Nombre"), campo(QStringLiteral("Nombre2")))}),
                  grupo(QStringLiteral("Domicilio"), std::move(domicilio),
                        {conValor({campo(QStringLiteral("ViaPublica"))})})},
                 {conValor({campo(QStringLiteral("Ident_NIF2"))})});
}

// One legal-representative row built from controls. Row 2 reads "qvDBEditNombre_2",
// "qvDBEditNif_2", "qvDBEditFechaPoder_2" and "qvDBEditNotaria_2", and writes "Nif" as element
// NIF. The element appears when any of the four controls has a value.
NodoXml representanteJuridica(int Fila)
{
    std::vector<NodoXml> hijos;
    std::vector<ClaveCasilla> controles;
    for (const char *parte : {"Nombre", "Nif", "FechaPoder", "Notaria"}) {
        const ClaveCasilla c = control(QStringLiteral("qvDBEdit%1_%2").arg(QLatin1String(parte)).arg(Fila));
        const QString elemento = QLatin1String(parte) == QLatin1String("Nif") ? QStringLiteral("NIF")
                                                                              : QString::fromLatin1(parte);
        hijos.push_back(hoja(elemento, c));
        controles.push_back(c);
    }
    return grupo(QStringLiteral("RepresentanteJuridica"), std::move(hijos), {conValor(std::move(controles))});
}

NodoXml fechaDecla()
{
    // Has no condition, so FechaDecla and its Fecha with Dia, Mes and Anno are always written.
    return grupo(QStringLiteral("FechaDecla"),
                 {hoja(QStringLiteral("Localidad"), campo(QStringLiteral("Localidad"))),
                  grupo(QStringLiteral("Fecha"), hojas({"Dia", "Mes", "Anno"}))});
}

NodoXml baseImponibleyCuota()
{
    std::vector<NodoXml> hijos;
    // Converts each table group's Latin-1 names into members; TotalCuotasIVA comes after all the
    // groups.
    for (const GrupoTipos2012 &g : GruposDevengado2012()) {
        std::vector<Miembro> miembros;
        for (const MiembroTipos2012 &m : g.miembros)
            miembros.push_back({QString::fromLatin1(m.elemento), QString::fromLatin1(m.base)});
        hijos.push_back(grupoTipos(QString::fromLatin1(g.elemento), miembros));
    }
    hijos.push_back(hoja(QStringLiteral("TotalCuotasIVA"), campo(QStringLiteral("TotalCuotasIVA"))));
    return grupo(QStringLiteral("BaseImponibleyCuota"), std::move(hijos));
}

NodoXml deducciones()
{
    std::vector<NodoXml> hijos;
    for (const GrupoDeducciones2012 &g : GruposDeducciones2012()) {
        std::vector<Miembro> miembros;
        // Base boxes are built from the table's numbers. If g.bi10 were 5, Tipo10 would read
        // "Tipo10_BI5" and its quota "Tipo10_Cuota5". Total reads "Total_BI" followed by g.total.
        for (const auto &[tipo, numero] : std::vector<std::pair<QString, int>>{
                 {"Tipo4", g.bi4}, {"Tipo7", g.bi7}, {"Tipo8", g.bi8}, {"Tipo10", g.bi10},
                 {"Tipo18", g.bi18}, {"Tipo21", g.bi21}, {"Total", g.total}})
            miembros.push_back({tipo, QStringLiteral("%1_BI%2").arg(tipo).arg(numero)});
        // The 16 % base counts for the group's presence and has no member.
        hijos.push_back(grupoTipos(QString::fromLatin1(g.elemento), miembros,
                                   {QStringLiteral("Tipo16_BI%1").arg(g.bi16)}));
    }
    // After the table groups come the two TipoX groups and then the three leaves, in this order.
    hijos.push_back(tipoX(QStringLiteral("ComRegAgricGanadPesca"), QStringLiteral("TipoX_BI7")));
    hijos.push_back(tipoX(QStringLiteral("RectifDeducciones"), QStringLiteral("TipoX_BI8")));
    for (NodoXml &h : hojas({"RegularizInversiones", "RegularizPorcProrrata", "SumDeducciones"}))
        hijos.push_back(std::move(h));
    return grupo(QStringLiteral("Deducciones"), std::move(hijos));
}

NodoXml regGeneral()
{
    // ResRegGeneral's presence is tested as an amount's, so a "0" text leaves it out.
    return grupo(QStringLiteral("RegGeneral"), {baseImponibleyCuota(), deducciones(),
                                                hoja(QStringLiteral("ResRegGeneral"), noCero(QStringLiteral("ResRegGeneral")))});
}

NodoXml liqAnual()
{
    // Has no condition. This SumResultados reads LiqAnual_SumResultados, distinct from the one
    // under Administraciones.
    return grupo(QStringLiteral("LiqAnual"),
                 {hoja(QStringLiteral("SumResultados"), campo(QStringLiteral("LiqAnual_SumResultados"))),
                  hoja(QStringLiteral("CompCuotasEjercicioAnterior"), campo(QStringLiteral("CompCuotasEjercicioAnterior"))),
                  hoja(QStringLiteral("ResLiquidacion"), campo(QStringLiteral("ResLiquidacion")))});
}

NodoXml administraciones()
{
    // The five administrations' leaves share their fields' names. The four leaves after them read
    // fields with other names. The whole group appears only when ResLiqAnualTerrComun has a value.
    std::vector<NodoXml> hijos = hojas({"Comun", "ArabaAlava", "Gipuzkoa", "Bizkaia", "Navarra"});
    hijos.push_back(hoja(QStringLiteral("SumResultados"), campo(QStringLiteral("Administraciones_SumResultados"))));
    hijos.push_back(hoja(QStringLiteral("ResTerrComun"), campo(QStringLiteral("ResTerrComun"))));
    hijos.push_back(hoja(QStringLiteral("ComCuotasEjercicioAnteriorTerrComun"),
                         campo(QStringLiteral("ComCuotasEjercicioAnteriorTerrC"))));
    hijos.push_back(hoja(QStringLiteral("ResLiqAnualTerrComun"), campo(QStringLiteral("ResLiqAnualTerrComun"))));
    return grupo(QStringLiteral("Administraciones"), std::move(hijos),
                 {conValor({campo(QStringLiteral("ResLiqAnualTerrComun"))})});
}

// A group written when one of its leaves is.
NodoXml grupoDeHojas(const QString &Elemento, const QStringList &Nombres)
{
    return grupo(Elemento, hojas(Nombres), {conValor(campos(Nombres))});
}

NodoXml resLiquidaciones()
{
    // ResLiquidaciones itself is always written; each of its two groups appears only when one of
    // its own leaves has a value.
    return grupo(QStringLiteral("ResLiquidaciones"),
                 {grupoDeHojas(QStringLiteral("PerNoRegGrupos"),
                               {"TotIngresosIVA", "TotDevIVA_SP_RegDevMensual", "TotDevAdqElemTrans",
                                "ImporteACompensarUltimoPeriodo", "ImporteADevolverUltimoPeriodo"}),
                  grupoDeHojas(QStringLiteral("PerSiRegGrupos"), {"TotResulPositivos322", "TotResulNegativos322"})});
}

NodoXml volOperaciones()
{
    std::vector<NodoXml> hijos = hojas({"OpRegGeneral"});
    hijos.push_back(hoja(QStringLiteral("EntregasIntracomunitariasExentas"),
                         campo(QStringLiteral("EntregasIntracomunitariasExenta"))));
    hijos.push_back(hoja(QStringLiteral("ExportacionesExentasConDrchoDeduccion"),
                         campo(QStringLiteral("ExportacionesExentasConDrchoDed"))));
    hijos.push_back(hoja(QStringLiteral("OpExentasSinDrchoDeduccion"), campo(QStringLiteral("OpExentasSinDrchoDeduccion"))));
    // OpNoSujetas is the only node in this tree marked absoluto.
    NodoXml noSujetas = hoja(QStringLiteral("OpNoSujetas"), campo(QStringLiteral("OpNoSujetas")));
    noSujetas.absoluto = true;
    hijos.push_back(std::move(noSujetas));
    hijos.push_back(hoja(QStringLiteral("EntregasBienesInstalacionOtrosEM"),
                         campo(QStringLiteral("EntregasBienesInstalacionOtrosE"))));
    for (NodoXml &h : hojas({"OpRegSimplificado", "OpRegEspAgricPescGanad", "OpRegEspRecEquivalencia",
                             "OpRegEspBienesUsados", "OpRegEspAgViajes", "EntregasBienesInmuebles",
                             "EntregasBienesInversion", "TotalVolOp"}))
        hijos.push_back(std::move(h));
    return grupo(QStringLiteral("VolOperaciones"), std::move(hijos));
}

NodoXml prorratas()
{
    const ClaveCasilla cnae = campo(QStringLiteral("CNAE"));
    // Each NumModulo lists a filled row: 1 for the stored CNAE, and 2 to 5 for each row control
    // qvDBEdit_Pro_CNAE_n that has a value. With rows 1 and 3 filled, the modules are "1" and "3".
    std::vector<NodoXml> modulos = {fijo(QStringLiteral("NumModulo"), QStringLiteral("1"), {conValor({cnae})})};
    std::vector<NodoXml> pro;
    for (int a = 2; a <= 5; ++a)
        modulos.push_back(fijo(QStringLiteral("NumModulo"), QString::number(a),
                               {conValor({control(QStringLiteral("qvDBEdit_Pro_CNAE_%1").arg(a))})}));
    pro.push_back(grupo(QStringLiteral("Actividad"), {hoja(QStringLiteral("Epigrafe"), noCero(QStringLiteral("Pral_Epigrafe"))),
                                                      grupo(QStringLiteral("Modulo"), std::move(modulos))}));
    // The first activity comes from stored fields, written at Pro's level when its CNAE has a
    // value; CNAE is then forced, and Tipo is tested as an amount.
    pro.push_back(bloque({hoja(QStringLiteral("CNAE"), cnae, true), hoja(QStringLiteral("ImpOper"), campo(QStringLiteral("ImpOper"))),
                          hoja(QStringLiteral("ImpOperConDrchoDed"), campo(QStringLiteral("ImpOperConDrchoDed"))),
                          hoja(QStringLiteral("Tipo"), noCero(QStringLiteral("Tipo"))),
                          hoja(QStringLiteral("Porc"), campo(QStringLiteral("Porc")))},
                         {conValor({cnae})}));
    // Rows 2 to 5 come from controls. For a = 3, "ImporteTotal" names
    // "qvDBEdit_Pro_ImporteTotal_3". The amounts are tested as amounts, so "0" is omitted, while
    // CNAE is forced. Each row is written when its CNAE control has a value.
    for (int a = 2; a <= 5; ++a) {
        const auto nombre = [a](const char *parte) {
            return QStringLiteral("qvDBEdit_Pro_%1_%2").arg(QLatin1String(parte)).arg(a);
        };
        const auto de = [&](const char *parte) { return ClaveCasilla{origen2012::ControlNoCero, nombre(parte)}; };
        pro.push_back(bloque({hoja(QStringLiteral("CNAE"), control(nombre("CNAE")), true),
                              hoja(QStringLiteral("ImpOper"), de("ImporteTotal")),
                              hoja(QStringLiteral("ImpOperConDrchoDed"), de("ImporteDeucc")),
                              hoja(QStringLiteral("Tipo"), de("Tipo")), hoja(QStringLiteral("Porc"), de("PocProrrata"))},
                             {conValor({control(nombre("CNAE"))})}));
    }
    // Any activity's CNAE files the group, the first one's or a later row's.
    std::vector<ClaveCasilla> presencia = {cnae, campo(QStringLiteral("ImpOper")), campo(QStringLiteral("ImpOperConDrchoDed")),
                                           noCero(QStringLiteral("Tipo")), campo(QStringLiteral("Porc"))};
    // Adds the row CNAE controls, so the group appears when the first activity or any later row
    // has data.
    for (int a = 2; a <= 5; ++a)
        presencia.push_back(control(QStringLiteral("qvDBEdit_Pro_CNAE_%1").arg(a)));
    return grupo(QStringLiteral("Prorratas"), {grupo(QStringLiteral("Pro"), std::move(pro))}, {conValor(std::move(presencia))});
}

} // namespace

std::vector<NodoXml> ArbolXmlModelo390_2012()
{
    // RepresentanteJuridica is appended once per row, 1 to 3, each under its own condition.
    // OpEspecificas appears when any of its leaves has a value, and Sello is forced as the last
    // element.
    std::vector<NodoXml> arbol = {idDoc(), datIdent(), devengo(), datEstadisticos(), representanteFisica()};
    for (int fila = 1; fila <= 3; ++fila)
        arbol.push_back(representanteJuridica(fila));
    arbol.push_back(fechaDecla());
    arbol.push_back(regGeneral());
    arbol.push_back(liqAnual());
    arbol.push_back(administraciones());
    arbol.push_back(resLiquidaciones());
    arbol.push_back(volOperaciones());
    arbol.push_back(grupoDeHojas(QStringLiteral("OpEspecificas"),
                                 {"AdqInterioresExentas", "AdqIntracomunitariasExentas", "ImportacionesExentas",
                                  "BasesIVASoportadoNoDeducible", "OpSujetas", "EntregasInteriores", "ServInversionSP"}));
    arbol.push_back(prorratas());
    arbol.push_back(hoja(QStringLiteral("Sello"), campo(QStringLiteral("Sello")), true));
    return arbol;
}
