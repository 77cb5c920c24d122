/*
 * Turns the full 2011 document, given as its lines, into the agency's filtered copy, one line at a
 * time. Filtro is a state machine with a cursor c over the input lines e, an output list s that
 * starts with the XML declaration, and a state m_estado. The state runs 1 to 14: header,
 * identification, accrual, statistics, representatives, declaration date, general regime,
 * simplified regime, the five fixed groups (states 9 to 13) and the tail. Each state copies,
 * rewrites or skips lines by the current line and the record's values. Many states skip a fixed
 * count of lines, so the input must have exactly the line layout the tables describe. m_dentro
 * marks being inside a written group, and m_tipos carries the rate flags from an opening to its
 * rate blocks.
 */
#include "modelo390/engine/FiltroXmlModelo390_2011.h"

#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/ProrratasModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <map>
#include <vector>

namespace {

// The rate blocks of the general regime, whose flags say which are written.
const char *const Tipos[] = {"Tipo4", "Tipo7", "Tipo8", "Tipo16", "Tipo18", "TipoX", "Tipo05", "Tipo1", "Tipo175", "Total"};

// An opening of the general regime: written when one of its fields is not
// zero; each rate flag in Tipos takes the field in the same place, TipoX
// becomes true when the line is written (and keeps its value otherwise);
// every other flag becomes false unless Tipo4 is kept. A single line that
// carries a value may still close its group (CierraGrupo).
struct AperturaRegimenGeneral {
    // The opening tag, found in the line by substring.
    QString apertura;
    // The fields tested for zero. The first entries, as many as there are in tipos, pair with
    // tipos by index.
    QStringList campos;
    QStringList tipos;
    // When set, a written line sets the TipoX flag, and a line that is not written keeps the flag
    // as it was.
    bool tipoX = false;
    // When set, the Tipo4 flag keeps its value instead of being cleared.
    bool conservaTipo4 = false;
    // When set, a written opening does not set m_dentro, so the following BI, Cuota and closing
    // lines are not copied.
    bool cierraGrupo = false;
};

// The bases of a group's rates 4, 7, 8, 16 and 18 % and of its total (0:
// none), by the number each field carries.
QStringList bases(int bi4, int bi7, int bi8, int bi16, int bi18, int total = 0)
{
    // For example, bases(7, 6, 6, 7, 7, 1) gives Tipo4_BI7, Tipo7_BI6, Tipo8_BI6, Tipo16_BI7,
    // Tipo18_BI7 and Total_BI1.
    QStringList campos = {QStringLiteral("Tipo4_BI%1").arg(bi4), QStringLiteral("Tipo7_BI%1").arg(bi7),
                          QStringLiteral("Tipo8_BI%1").arg(bi8), QStringLiteral("Tipo16_BI%1").arg(bi16),
                          QStringLiteral("Tipo18_BI%1").arg(bi18)};
    if (total > 0)
        campos << QStringLiteral("Total_BI%1").arg(total);
    return campos;
}

const std::vector<AperturaRegimenGeneral> &aperturas()
{
    // cinco and seis pair by index with the lists that bases() returns.
    const QStringList cinco = {"Tipo4", "Tipo7", "Tipo8", "Tipo16", "Tipo18"};
    const QStringList seis = cinco + QStringList{"Total"};
    // Built once, on the first call. The trailing bools fill tipoX, conservaTipo4 and cierraGrupo
    // in that order. For example, ModRecargoEquivalencia's {true, true} sets TipoX and keeps
    // Tipo4.
    static const std::vector<AperturaRegimenGeneral> filas = {
        {"<RegOrdinario>", bases(1, 1, 1, 1, 1), cinco},
        {"<RegBienesUsados>", bases(3, 3, 3, 3, 3), cinco},
        {"<RegAgViajes>", {"Tipo16_BI4", "Tipo18_BI4"}, {"Tipo16", "Tipo18"}},
        {"<AdqIntracomBienes>", bases(4, 4, 4, 5, 5), cinco},
        {"<AdqIntracomServicios>", bases(5, 5, 5, 6, 6), cinco},
        {"<IVAdevengadoInversionSP>", {"TipoX_BI1"}, {}, true},
        {"<ModBasesyCuotas>", {"TipoX_BI2"}, {}, true},
        {"<ModBasesyCuotasConcursoAcreedores>", {"TipoX_BI3"}, {}, true},
        {"<TotalBasesyCuotasIVA>", {"TipoX_BI4"}, {}, true},
        {"<RecargoEquivalencia>", {"Tipo05_BI", "Tipo1_BI", "Tipo4_BI6", "Tipo175_BI"},
         {"Tipo05", "Tipo1", "Tipo4", "Tipo175"}},
        {"<ModRecargoEquivalencia>", {"TipoX_BI5"}, {}, true, true},
        {"<ModRecargoEquivalenciaConcursoAcreedores>", {"TipoX_BI6"}, {}, true, true},
        {"<TotalCuotasIVA>", {"TotalCuotasIVA"}, {}, false, true},
        {"<Deducciones>", {"SumDeducciones"}, {}, false, true},
        {"<OpInterioresBienesServiciosCorrientes>", bases(7, 6, 6, 7, 7, 1), seis},
        {"<OpIntragrupoCorrientes>", bases(8, 7, 7, 8, 8, 2), seis},
        {"<OpInterioresBienesInversion>", bases(9, 8, 8, 9, 9, 3), seis},
        {"<OpIntragrupoBienesInversion>", bases(10, 9, 9, 10, 10, 4), seis},
        {"<ImportacionesBienesCorrientes>", bases(11, 10, 10, 11, 11, 5), seis},
        {"<ImportacionesBienesInversion>", bases(12, 11, 11, 12, 12, 6), seis},
        {"<AdqIntracomunitariasBienesCorrientes>", bases(13, 12, 12, 13, 13, 7), seis},
        {"<AdqIntracomunitariasBienesInversion>", bases(14, 13, 13, 14, 14, 8), seis},
        {"<AdqIntracomunitariasServicios>", bases(15, 14, 14, 15, 15, 9), seis},
        {"<ComRegAgricGanadPesca>", {"TipoX_BI7"}, {}, true, true},
        {"<RectifDeducciones>", {"RectifDeducciones"}, {}, false, true, true},
        {"<RegularizInversiones>", {"RegularizInversiones"}, {}, false, true, true},
        {"<RegularizPorcProrrata>", {"RegularizPorcProrrata"}, {}, false, true, true},
        {"<SumDeducciones>", {"SumDeducciones"}, {}, false, true},
        {"<ResRegGeneral>", {"ResRegGeneral"}, {}, false, true},
    };
    return filas;
}

// Group ends of the general regime, written while inside a written group.
const char *const Cierres[] = {
    "</RegOrdinario>", "</RegBienesUsados>", "</RegAgViajes>", "</AdqIntracomBienes>", "</AdqIntracomServicios>",
    "</IVAdevengadoInversionSP>", "</ModBasesyCuotas>", "</ModBasesyCuotasConcursoAcreedores>",
    "</TotalBasesyCuotasIVA>", "</RecargoEquivalencia>", "</ModRecargoEquivalencia>",
    "</ModRecargoEquivalenciaConcursoAcreedores>", "</OpInterioresBienesServiciosCorrientes>",
    "</OpIntragrupoCorrientes>", "</OpInterioresBienesInversion>", "</OpIntragrupoBienesInversion>",
    "</ImportacionesBienesCorrientes>", "</ImportacionesBienesInversion>", "</AdqIntracomunitariasBienesCorrientes>",
    "</AdqIntracomunitariasBienesInversion>", "</AdqIntracomunitariasServicios>", "</ComRegAgricGanadPesca>",
    "</Deducciones>"};

// A group taken at its place with its size in lines: its leaves and the
// field each shows, and the groups inside it.
struct GrupoFijo {
    const char *elemento;
    // The number of lines the group takes in the full document. All of them are skipped when the
    // group is left out.
    int tamano;
    // Each leaf pairs its element name with the record field that gives its value.
    std::vector<std::pair<const char *, const char *>> hojas;
    std::vector<GrupoFijo> subgrupos;
};

std::vector<std::pair<const char *, const char *>> mismas(std::initializer_list<const char *> nombres)
{
    std::vector<std::pair<const char *, const char *>> hojas;
    for (const char *n : nombres)
        hojas.push_back({n, n});
    return hojas;
}

// States 9 to 13, in document order.
const std::vector<GrupoFijo> &gruposFijos()
{
    // Sizes count the opening and closing lines. LiqAnual has 3 leaves, so 5 lines;
    // Administraciones has 9, so 11. ResLiquidaciones is its two lines plus subgroups of 7 (5
    // leaves) and 4 (2 leaves), so 13.
    static const std::vector<GrupoFijo> grupos = {
        {"LiqAnual", 5,
         {{"SumResultados", "LiqAnual_SumResultados"},
          {"CompCuotasEjercicioAnterior", "CompCuotasEjercicioAnterior"},
          {"ResLiquidacion", "ResLiquidacion"}},
         {}},
        {"Administraciones", 11,
         {{"Comun", "Comun"}, {"Alava", "Alava"}, {"Guipuzcoa", "Guipuzcoa"}, {"Vizcaya", "Vizcaya"},
          {"Navarra", "Navarra"}, {"SumResultados", "Administraciones_SumResultados"},
          {"ResTerrComun", "ResTerrComun"},
          {"ComCuotasEjercicioAnteriorTerrComun", "ComCuotasEjercicioAnteriorTerrC"},
          {"ResLiqAnualTerrComun", "ResLiqAnualTerrComun"}},
         {}},
        {"ResLiquidaciones", 13, {},
         {{"PerNoRegGrupos", 7,
           mismas({"TotIngresosIVA", "TotDevIVA_SP_RegDevMensual", "TotDevAdqElemTrans",
                   "ImporteACompensarUltimoPeriodo", "ImporteADevolverUltimoPeriodo"}),
           {}},
          {"PerSiRegGrupos", 4, mismas({"TotResulPositivos322", "TotResulNegativos322"}), {}}}},
        {"VolOperaciones", 16,
         {{"OpRegGeneral", "OpRegGeneral"},
          {"EntregasIntracomunitariasExentas", "EntregasIntracomunitariasExenta"},
          {"ExportacionesExentasConDrchoDeduccion", "ExportacionesExentasConDrchoDe"},
          {"OpExentasSinDrchoDeduccion", "OpExentasSinDrchoDeduccion"},
          {"OpNoSujetas", "OpNoSujetas"},
          {"EntregasBienesInstalacionOtrosEM", "EntregasBienesInstalacionOtrosE"},
          {"OpRegSimplificado", "OpRegSimplificado"},
          {"OpRegEspAgricPescGanad", "OpRegEspAgricPescGanad"},
          {"OpRegEspRecEquivalencia", "OpRegEspRecEquivalencia"},
          {"OpRegEspBienesUsados", "OpRegEspBienesUsados"},
          {"OpRegEspAgViajes", "OpRegEspAgViajes"},
          {"EntregasBienesInmuebles", "EntregasBienesInmuebles"},
          {"EntregasBienesInversion", "EntregasBienesInversion"},
          {"TotalVolOp", "TotalVolOp"}},
         {}},
        {"OpEspecificas", 9,
         mismas({"AdqInterioresExentas", "AdqIntracomunitariasExentas", "ImportacionesExentas",
                 "BasesIVASoportadoNoDeducible", "OpSujetas", "EntregasInteriores", "ServInversionSP"}),
         {}},
    };
    return grupos;
}

QString etiqueta(const char *Elemento)
{
    return QLatin1Char('<') + QLatin1String(Elemento) + QLatin1Char('>');
}

QString fin(const char *Elemento)
{
    return QStringLiteral("</") + QLatin1String(Elemento) + QLatin1Char('>');
}

class Filtro {
public:
    Filtro(const QStringList &Lineas, const ds::RecordValues &Registro, const QString &TipoEmpresa,
           const PoderesModelo390_2011 &Poderes)
        : e(Lineas), m_registro(Registro), m_personaFisica(TipoEmpresa == QLatin1String("F")), m_poderes(Poderes),
          m_finRaiz(QStringLiteral("</") + RegistroModelo390_2011().root() + QLatin1Char('>'))
    {
        // campo() reads values by layout index, so a record of another size would give misplaced
        // values and is refused instead.
        if (Registro.size() != int(RegistroModelo390_2011().fields().size()))
            throw ErrorModelo390("La declaración no tiene los campos del modelo 390 de 2011");
        // All rate flags start false, so no rate block is written before an opening sets its flag.
        for (const char *t : Tipos)
            m_tipos[QLatin1String(t)] = false;
    }

    QStringList filtrar()
    {
        s << DocumentoXml::Declaracion;
        // Steps run until c reaches the last index. Because the input ends with CR LF, that last
        // line is empty and is never processed, and any step that jumps past the end also stops
        // the loop.
        do {
            paso();
        } while (c < e.size() - 1);
        return s;
    }

private:
    void paso()
    {
        switch (m_estado) {
        case 1: return cabecera();
        case 2: return identificacion();
        case 3: return devengo();
        case 4: return estadisticos();
        case 5: return representantes();
        case 6: return fechaDeclaracion();
        case 7: return regimenGeneral();
        case 8: return simplificado();
        case 14: return cola();
        // States 9 to 13 index gruposFijos, so state 9 takes its first group.
        default: return grupoFijo(gruposFijos()[size_t(m_estado - 9)]);
        }
    }

    // The line at the index; past the end an empty one, so that a document
    // cut short ends the filter instead of reading outside it.
    QString linea() const { return c < e.size() ? e[c] : QString(); }
    bool contiene(const QString &Texto) const { return linea().contains(Texto); }
    bool contiene(const char *Texto) const { return linea().contains(QLatin1String(Texto)); }
    void copiar() { s << linea(); }
    // Copied unless the element is empty ("<Clave></Clave>") or holds
    // blanks only.
    void copiarConValor(const char *Elemento)
    {
        // Looks for the closing tag after the opening tag. The line is dropped only when both are
        // found and the text between them is blank: "<Clave>  </Clave>" is dropped, while a line
        // without its closing tag is copied.
        const QString l = linea();
        const QString abre = etiqueta(Elemento);
        const int desde = l.indexOf(abre);
        const int hasta = desde < 0 ? -1 : l.indexOf(fin(Elemento), desde + abre.size());
        if (hasta >= 0 && l.mid(desde + abre.size(), hasta - desde - abre.size()).trimmed().isEmpty())
            return;
        copiar();
    }

    QString campo(const QString &Nombre) const
    {
        const QVariant v = m_registro.value(RegistroModelo390_2011().indexOf(Nombre));
        // A null value reads as an empty text.
        return v.isNull() ? QString() : v.toString();
    }
    // A text of blanks only is empty, as in the 2012 document.
    bool vacio(const QString &Nombre) const { return campo(Nombre).trimmed().isEmpty(); }
    bool vacio(const char *Nombre) const { return vacio(QLatin1String(Nombre)); }
    // Only the text "0" is zero: "0.00" is an amount that was written.
    bool cero(const QString &Nombre) const { return campo(Nombre) == QLatin1String("0"); }
    bool cero(const char *Nombre) const { return cero(QLatin1String(Nombre)); }

    // The first of Elementos the line holds, or null.
    const char *primero(std::initializer_list<const char *> Elementos) const
    {
        // The list's order decides which element is returned when a line holds several. The match
        // includes "<" and ">", so "NIF" does not match "<NIFEntidadDominante>".
        for (const char *el : Elementos) {
            if (contiene(etiqueta(el)))
                return el;
        }
        return nullptr;
    }

    void cabecera()
    {
        // Every header line is copied except the listed elements. The header ends at "</IdDoc>".
        if (!primero({"Justif", "IdentClienteEEDD", "FechaHora", "NumExp", "RefAEAT", "CodElec"}))
            copiar();
        if (contiene("</IdDoc>"))
            m_estado = 2;
        ++c;
    }

    void identificacion()
    {
        if (contiene("<DatIdent>")) {
            copiar();
            ++c;
        }
        // One step can take several lines. Each listed line is copied if it is at the cursor, in
        // the order given.
        if (m_personaFisica) {
            for (const char *el : {"<PersFisica>", "<Ident>", "<NIF>", "<Ape1>", "<Ape2>", "<Nombre>", "</Ident>"}) {
                if (contiene(el)) {
                    copiar();
                    ++c;
                }
            }
            // The legal person's six lines follow.
            if (contiene("</PersFisica>")) {
                copiar();
                // Moves past this line and the six lines that follow it.
                c += 7;
            }
        } else if (contiene("<PersJuridica>")) {
            copiar();
            // m_dentro marks the legal person's block, so only the NIF inside it is copied.
            m_dentro = true;
        } else if (contiene("<IdentPersJuridica>") || (contiene("<NIF>") && m_dentro) || contiene("<RazonSocial>")
                   || contiene("</IdentPersJuridica>") || contiene("</PersJuridica>")) {
            copiar();
        }
        // An empty telephone element is dropped.
        if (contiene("<Telefono>") && !contiene("<Telefono></Telefono>"))
            copiar();
        if (contiene("</DatIdent>")) {
            copiar();
            m_dentro = false;
            m_estado = 3;
        }
        ++c;
    }

    // A yes/no leaf: its marked form becomes the empty element.
    void marca(const char *Elemento)
    {
        // For example, "<Dominante>X</Dominante>" becomes "<Dominante/>", and "x" does too,
        // because the match ignores case. A line with any other value is copied unchanged.
        const QString marcado = etiqueta(Elemento) + QLatin1Char('X') + fin(Elemento);
        QString l = linea();
        l.replace(marcado, QLatin1Char('<') + QLatin1String(Elemento) + QStringLiteral("/>"), Qt::CaseInsensitive);
        s << l;
    }

    // One call takes the whole accrual section, each optional leaf in turn. The cursor is not
    // advanced past "</Devengo>", so the next state's step passes over that line.
    void devengo()
    {
        if (contiene("<Devengo>"))
            copiar();
        ++c;
        if (contiene("<Ejercicio>")) {
            copiarConValor("Ejercicio");
            ++c;
        }
        if (contiene("<DecSustitutiva>")) {
            // The mark is written as an empty element only when it is "X"; otherwise the line is
            // dropped.
            if (contiene("<DecSustitutiva>X</DecSustitutiva>"))
                s << QStringLiteral("    <DecSustitutiva/>");
            ++c;
        }
        if (contiene("<JustDecAnterior>")) {
            // Whether the line is kept depends on the record's value, not on the line's text.
            if (!vacio("JustDecAnterior"))
                copiar();
            ++c;
        }
        if (contiene("<RegDevMensual>")) {
            if (!vacio("RegDevMensual"))
                s << QStringLiteral("    <RegDevMensual/>");
            ++c;
        }
        // Always called. When the block is left out, it skips the block's 11 lines.
        grupoEntidades();
        if (contiene("</Devengo>")) {
            copiar();
            m_dentro = false;
            m_estado = 4;
        }
    }

    void grupoEntidades()
    {
        static const char *const hojas[] = {"GrupoEntidades", "NumGrupo",  "Dominante",
                                            "Dependiente",    "Art.6.5_SI", "Art.6.5_NO",
                                            "NIFEntidadDominante", "UltAutoliquid_SI", "UltAutoliquid_NO"};
        // alguno is set when any leaf other than the GrupoEntidades mark holds a value.
        bool alguno = false;
        for (const char *h : hojas)
            alguno = alguno || (h != hojas[0] && !vacio(h));
        // The block is written only when its opening line is here, the mark is set and another
        // leaf has a value. Otherwise c += 11 skips the opening, the nine leaves and the close.
        if (!contiene("<RegGrupoEntidades>") || vacio("GrupoEntidades") || !alguno) {
            c += 11;
            return;
        }
        copiar();
        ++c;
        // One line per leaf. NumGrupo and the parent's NIF are copied as text, and the other
        // leaves are rewritten as marks. A blank leaf's line is dropped, but the cursor still
        // moves.
        for (const char *h : hojas) {
            if (contiene(etiqueta(h)) && !vacio(h)) {
                if (qstrcmp(h, "NumGrupo") == 0 || qstrcmp(h, "NIFEntidadDominante") == 0)
                    copiar();
                else
                    marca(h);
            }
            ++c;
        }
        if (contiene("</RegGrupoEntidades>"))
            copiar();
        ++c;
    }

    void estadisticos()
    {
        // When all three main-activity texts are blank, the section is dropped line by line until
        // it ends.
        if (vacio("Descripcion") && vacio("Clave") && vacio("Epigrafe")) {
            if (contiene("</DatEstadisticos>")) {
                m_dentro = false;
                m_estado = 5;
            }
        } else if (contiene("<DatEstadisticos>") || contiene("<Pral>") || contiene("</Pral>")) {
            copiar();
        } else if (const char *el = primero({"Descripcion", "Clave", "Epigrafe"})) {
            copiarConValor(el);
        } else if (contiene("<OpTercerasPax")) {
            // Written as an empty element only when the record holds exactly "X".
            if (campo("OpTercerasPax") == QLatin1String("X"))
                s << QStringLiteral("<OpTercerasPax/>");
        } else if (contiene("<Conjunta>")) {
            // The joint block opens when either its NIF or its name is present. m_dentro then
            // allows the NIF and RazonSocial lines; without it, those lines and the block's
            // closing line are dropped.
            if (!vacio("Conjunta_NIF") || !vacio("RazonSocial2")) {
                copiar();
                m_dentro = true;
            }
        } else if (const char *el = m_dentro ? primero({"NIF", "RazonSocial"}) : nullptr) {
            copiarConValor(el);
        } else if (contiene("</Conjunta>") && m_dentro) {
            copiar();
            m_dentro = false;
        } else if (contiene("</DatEstadisticos>")) {
            copiar();
            m_dentro = false;
            m_estado = 5;
        }
        ++c;
    }

    void representantes()
    {
        // When the natural-person representative is blank, the section is dropped, and poderes()
        // adds the legal representatives at its end. This is the only path that writes them.
        if (vacio("Ident_NIF2") && vacio("Nombre2") && vacio("Ape12") && vacio("Ape22")) {
            if (contiene("</RepresentanteFisica>")) {
                poderes();
                m_dentro = false;
                m_estado = 6;
            }
        } else if (contiene("<RepresentanteFisica>")) {
            copiar();
        } else if (contiene("<Ident>")) {
            copiar();
            m_dentro = true;
        } else if (const char *el = m_dentro ? primero({"NIF", "Ape1", "Ape2", "Nombre"}) : nullptr) {
            copiarConValor(el);
        } else if (contiene("</Ident>") && m_dentro) {
            copiar();
            m_dentro = false;
        } else if (contiene("<Domicilio>")) {
            copiar();
            m_dentro = true;
        } else if (const char *el = m_dentro ? primero({"SG", "ViaPublica", "Num", "Esc", "Piso", "Puerta", "Telefono",
                                                       "CPostal", "Municipio", "CodProv"})
                                             : nullptr) {
            copiarConValor(el);
        } else if (contiene("</Domicilio>") && m_dentro) {
            // m_dentro stays set, so the section's closing line that follows still matches.
            copiar();
        } else if (contiene("</RepresentanteFisica>") && m_dentro) {
            copiar();
            m_dentro = false;
            m_estado = 6;
        }
        ++c;
    }

    // The legal representatives typed on page 1, each with what it has.
    void poderes()
    {
        // Each non-empty power becomes one RepresentanteJuridica group holding its non-blank
        // leaves, escaped. For example, TextoIso88591 is given the label "El dato NIF del
        // representante 2" for the second power's NIF, and its returned text is not used.
        for (size_t i = 0; i < m_poderes.size(); ++i) {
            const PoderModelo390_2011 &p = m_poderes[i];
            if (p.vacio())
                continue;
            s << QStringLiteral("  <RepresentanteJuridica>");
            const std::pair<const char *, const QString &> hojas[] = {
                {"Nombre", p.Nombre}, {"NIF", p.Nif}, {"FechaPoder", p.FechaPoder}, {"Notaria", p.Notaria}};
            for (const auto &[elemento, valor] : hojas) {
                if (valor.trimmed().isEmpty())
                    continue;
                TextoIso88591(valor, QStringLiteral("El dato %1 del representante %2").arg(QLatin1String(elemento)).arg(i + 1));
                s << QStringLiteral("    ") + etiqueta(elemento) + EscaparXml(valor) + fin(elemento);
            }
            s << QStringLiteral("  </RepresentanteJuridica>");
        }
    }

    void fechaDeclaracion()
    {
        // Same pattern as the other sections: when all four values are blank, the section is
        // dropped line by line.
        if (vacio("Localidad") && vacio("Dia") && vacio("Mes") && vacio("Anno")) {
            if (contiene("</FechaDecla>")) {
                m_dentro = false;
                m_estado = 7;
            }
        } else if (contiene("<FechaDecla>")) {
            copiar();
        } else if (contiene("<Localidad>")) {
            copiarConValor("Localidad");
        } else if (contiene("<Fecha>")) {
            copiar();
            m_dentro = true;
        } else if (const char *el = m_dentro ? primero({"Dia", "Mes", "Anno"}) : nullptr) {
            copiarConValor(el);
        } else if (contiene("</Fecha>") && m_dentro) {
            copiar();
        } else if (contiene("</FechaDecla>") && m_dentro) {
            copiar();
            m_dentro = false;
            m_estado = 7;
        }
        ++c;
    }

    void regimenGeneral()
    {
        // Only the text "0" leaves out the whole general regime, line by line until
        // "</RegGeneral>".
        if (cero("ResRegGeneral")) {
            if (contiene("</RegGeneral>")) {
                m_dentro = false;
                m_estado = 8;
            }
            ++c;
            return;
        }
        // These two opening lines are always copied once the regime is written.
        if (contiene("<RegGeneral>") || contiene("<BaseImponibleyCuota>")) {
            copiar();
            ++c;
            return;
        }
        // The intra-group operations never reach the agency.
        if (contiene("<OpIntragrupo>")) {
            // Skips the intra-group block as 22 lines, counted from its opening line.
            c += 22;
            return;
        }
        // Openings are tested first, then rate blocks, then closers; the first match wins.
        for (const AperturaRegimenGeneral &a : aperturas()) {
            if (contiene(a.apertura)) {
                apertura(a);
                ++c;
                return;
            }
        }
        for (const char *t : Tipos) {
            if (contiene(etiqueta(t))) {
                bloqueTipo(t);
                return;
            }
        }
        for (const char *cierre : Cierres) {
            if (contiene(cierre)) {
                if (m_dentro)
                    copiar();
                m_dentro = false;
                ++c;
                return;
            }
        }
        if (contiene("</BaseImponibleyCuota>")) {
            // Decided by a blank value, not by "0".
            if (!vacio("TotalCuotasIVA"))
                copiar();
            m_dentro = false;
        } else if (contiene("</RegGeneral>")) {
            if (m_dentro)
                copiar();
            m_dentro = false;
            m_estado = 8;
        }
        // A line the layout does not have is passed over.
        ++c;
    }

    void apertura(const AperturaRegimenGeneral &a)
    {
        // Any text other than "0", an empty one included, counts as a value. For example,
        // RegOrdinario with Tipo4_BI1 "0" and Tipo7_BI1 "100" is written: Tipo4 becomes false,
        // Tipo7 true, and the flags not in its list become false.
        bool copiado = false;
        for (const QString &f : a.campos)
            copiado = copiado || !cero(f);
        if (copiado)
            copiar();
        m_dentro = copiado && !a.cierraGrupo;
        std::map<QString, bool> nuevos;
        for (int i = 0; i < a.tipos.size(); ++i)
            nuevos[a.tipos[i]] = !cero(a.campos[i]);
        // Flags named by the opening take their own field's value. TipoX may only be raised, and
        // Tipo4 is kept when conservaTipo4 is set. Every other flag is cleared.
        for (auto &[tipo, valor] : m_tipos) {
            if (nuevos.count(tipo))
                valor = nuevos[tipo];
            else if (tipo == QLatin1String("TipoX") && a.tipoX)
                valor = copiado || valor;
            else if (!(a.conservaTipo4 && tipo == QLatin1String("Tipo4")))
                valor = false;
        }
    }

    void bloqueTipo(const char *Tipo)
    {
        bool &marcado = m_tipos[QLatin1String(Tipo)];
        // An unflagged rate skips its four lines: opening, BI, Cuota and close.
        if (!marcado) {
            c += 4;
            return;
        }
        // The rate's opening line is always copied, but BI and Cuota are copied only inside a
        // written group. The flag is then cleared, so a second block of the same rate needs a new
        // opening.
        copiar();
        ++c;
        if (contiene("<BI>") && m_dentro)
            copiar();
        ++c;
        if (contiene("<Cuota>") && m_dentro)
            copiar();
        ++c;
        if (contiene(fin(Tipo)))
            copiar();
        ++c;
        marcado = false;
    }

    void simplificado()
    {
        // The simplified regime is left out whole; its lines are passed until it ends.
        if (contiene("</RegSimplificado>"))
            m_estado = 9;
        ++c;
    }

    bool algunoNoCero(const GrupoFijo &g) const
    {
        // True when any leaf holds a value other than "0", at any depth of subgroups.
        for (const auto &[hoja, f] : g.hojas) {
            if (!cero(f))
                return true;
        }
        for (const GrupoFijo &sub : g.subgrupos) {
            if (algunoNoCero(sub))
                return true;
        }
        return false;
    }

    // One group at its place; a subgroup whose start tag is not there
    // takes no line.
    void tomarGrupo(const GrupoFijo &g, bool subgrupo)
    {
        if (!contiene(etiqueta(g.elemento))) {
            if (!subgrupo)
                c += g.tamano;
            return;
        }
        // A group whose fields are all "0" is skipped by its size. For example, LiqAnual with
        // three zeros skips 5 lines.
        if (!algunoNoCero(g)) {
            c += g.tamano;
            return;
        }
        copiar();
        ++c;
        // Each leaf is one line, copied when its tag is there and its value is not zero.
        for (const auto &[hoja, f] : g.hojas) {
            if (contiene(etiqueta(hoja)) && !cero(f))
                copiar();
            ++c;
        }
        for (const GrupoFijo &sub : g.subgrupos)
            tomarGrupo(sub, true);
        if (contiene(fin(g.elemento)))
            copiar();
        ++c;
    }

    void grupoFijo(const GrupoFijo &g)
    {
        tomarGrupo(g, false);
        // Each fixed group takes exactly one step, so state 13 moves on to the tail (14) whatever
        // was written.
        ++m_estado;
    }

    void cola()
    {
        // The pro-rata rows, filed from the record's rows: the group's
        // lines of the full document are passed over.
        if (contiene("<Prorratas>")) {
            // The pro-rata lines are built from the record's "Pro" field.
            s << LineasAgenciaProrratasModelo390_2011(campo(QStringLiteral("Pro")));
            // Bounded by the last index, so a missing closing tag stops at the end of the input
            // instead of running past it.
            while (c < e.size() - 1 && !contiene("</Prorratas>"))
                ++c;
            ++c;
            return;
        }
        if (contiene("<Sello>")) {
            if (!vacio("Sello"))
                copiar();
            ++c;
        }
        if (contiene(m_finRaiz)) {
            copiar();
            // After the root's closing line, c is set to the last index, which ends filtrar's
            // loop. Nothing after the root is copied.
            c = int(e.size()) - 1;
        } else {
            ++c;
        }
    }

    const QStringList &e;
    const ds::RecordValues &m_registro;
    const bool m_personaFisica;
    const PoderesModelo390_2011 &m_poderes;
    const QString m_finRaiz;
    QStringList s;
    int c = 1;
    int m_estado = 1;
    // Set at a written group's opening and reset at its closing. It gates the lines inside the
    // group.
    bool m_dentro = false;
    // Rate flags keyed by the names in Tipos. Openings set them, and rate blocks read and clear
    // them.
    std::map<QString, bool> m_tipos;
};

} // namespace

QStringList FiltrarXmlModelo390_2011(const QStringList &Lineas, const ds::RecordValues &Registro,
                                     const QString &TipoEmpresa, const PoderesModelo390_2011 &Poderes)
{
    return Filtro(Lineas, Registro, TipoEmpresa, Poderes).filtrar();
}
