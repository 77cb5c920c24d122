// The 2012 layout's XML filing file over a stored record and window texts
// given here (no database): the presence rules case by case, the document
// of every field set as exact bytes and read back through the stored-return
// reader, and the two files written together or not at all.
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include "ficheros_xml_prueba.h"

#include <gtest/gtest.h>

#include <functional>

using xmlds::XmlRecordField;
using xmlds::XmlValueKind;

namespace {

using Registro = RegistroPrueba<RegistroModelo390_2012>;

using Controles = QHash<QString, QString>;

// Renders the 2012 document with the year fixed at "2012" and, by default, no window texts. The
// bytes are read as Latin-1, so each byte becomes one character and a written 0xF1 shows as ñ
// again.
QString documento(const Registro &r, const Controles &c = {})
{
    return QString::fromLatin1(ContenidoXmlModelo390_2012(r.valores(), c, QStringLiteral("2012")));
}

// The trimmed lines of the element's occurrence, from its start tag to its
// end tag (or its one line), joined by "|"; empty when absent.
QString elemento(const QString &Documento, const QString &Nombre, int Ocurrencia = 0)
{
    // Every written line ends in CR LF, so the split gives one entry per line plus an empty last
    // one.
    const QStringList lineas = Documento.split(QStringLiteral("\r\n"));
    int visto = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString t = lineas[i].trimmed();
        // A line that is exactly the start tag opens a group whose members follow on later lines.
        const bool abre = t == QLatin1Char('<') + Nombre + QLatin1Char('>');
        // A start tag followed by more text is a leaf with its value and end tag on the same line,
        // and "<Name/>" is the empty form. The '>' in the prefix keeps "<Tipo4>" from matching
        // "<Tipo41>".
        const bool sola = (t.startsWith(QLatin1Char('<') + Nombre + QLatin1Char('>')) && !abre)
                          || t == QLatin1Char('<') + Nombre + QStringLiteral("/>");
        if (!abre && !sola)
            continue;
        // Both forms count toward the occurrence, so Ocurrencia 1 skips the first match of either
        // kind.
        if (visto++ < Ocurrencia)
            continue;
        if (sola)
            return t;
        QStringList bloque;
        // Lines are gathered up to the first end tag with the same name. When no such tag follows,
        // the rest of the document is returned.
        for (int j = i; j < lineas.size(); ++j) {
            bloque << lineas[j].trimmed();
            if (bloque.last() == QStringLiteral("</") + Nombre + QLatin1Char('>'))
                break;
        }
        // The trim drops the indentation, so the expected strings below do not depend on how deep
        // the element sits.
        return bloque.join(QLatin1Char('|'));
    }
    return {};
}

// With no field set and no window text, only the groups written in every case appear, each empty.
// The insolvency group still carries ConcursoNovDic_NO, and the seal is an empty leaf on one line.
TEST(FicheroXmlModelo390_2012, AnEmptyRecordWritesTheAlwaysPresentGroups)
{
    EXPECT_EQ(ContenidoXmlModelo390_2012(Registro().valores(), {}, QStringLiteral("2012")),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                         "<AEATIVA2012>\r\n"
                         "  <IdDoc>\r\n  </IdDoc>\r\n"
                         "  <DatIdent>\r\n  </DatIdent>\r\n"
                         "  <Devengo>\r\n"
                         "    <ConcursoAcreedores>\r\n"
                         "      <ConcursoNovDic_NO/>\r\n"
                         "    </ConcursoAcreedores>\r\n"
                         "  </Devengo>\r\n"
                         "  <DatEstadisticos>\r\n  </DatEstadisticos>\r\n"
                         "  <FechaDecla>\r\n    <Fecha>\r\n    </Fecha>\r\n  </FechaDecla>\r\n"
                         "  <RegGeneral>\r\n"
                         "    <BaseImponibleyCuota>\r\n    </BaseImponibleyCuota>\r\n"
                         "    <Deducciones>\r\n    </Deducciones>\r\n"
                         "  </RegGeneral>\r\n"
                         "  <LiqAnual>\r\n  </LiqAnual>\r\n"
                         "  <ResLiquidaciones>\r\n  </ResLiquidaciones>\r\n"
                         "  <VolOperaciones>\r\n  </VolOperaciones>\r\n"
                         "  <Sello></Sello>\r\n"
                         "</AEATIVA2012>\r\n"));
}

// One presence rule. preparar fills a fresh record and its window texts, the named element's
// occurrence is compared with esperado, and caso labels a failure.
struct CasoPresencia {
    const char *caso;
    std::function<void(Registro &, Controles &)> preparar;
    const char *elemento;
    int ocurrencia;
    const char *esperado; // trimmed lines joined by "|"; "" for absent
};

TEST(FicheroXmlModelo390_2012, PresenceRulesCaseByCase)
{
    // The amounts also show the number format: 1250.40 is written 1250.4, 10.0 is written 10, and
    // a quota that is never set gives an empty Cuota.
    const std::vector<CasoPresencia> casos = {
        {"one rate of the first group",
         [](Registro &r, Controles &) { r.poner("Tipo21_BI1", 1250.40).poner("Tipo21_Cuota1", 262.58).poner("Tipo4_BI1", 0.0); },
         "RegOrdinario", 0, "<RegOrdinario>|<Tipo21>|<BI>1250.4</BI>|<Cuota>262.58</Cuota>|</Tipo21>|</RegOrdinario>"},
        {"a zero quota is written 0",
         [](Registro &r, Controles &) { r.poner("Tipo8_BI2", 10.0).poner("Tipo8_Cuota2", 0.0); },
         "OpIntragrupo", 0, "<OpIntragrupo>|<Tipo8>|<BI>10</BI>|<Cuota>0</Cuota>|</Tipo8>|</OpIntragrupo>"},
        {"an empty quota is written empty", [](Registro &r, Controles &) { r.poner("TipoX_BI1", -5.5); },
         "IVAdevengadoInversionSP", 0,
         "<IVAdevengadoInversionSP>|<TipoX>|<BI>-5.5</BI>|<Cuota></Cuota>|</TipoX>|</IVAdevengadoInversionSP>"},
        {"surcharge members in the table's order",
         [](Registro &r, Controles &) { r.poner("Tipo4_BI6", 1.0).poner("Tipo14_BI", 2.0); }, "RecargoEquivalencia", 0,
         "<RecargoEquivalencia>|<Tipo14>|<BI>2</BI>|<Cuota></Cuota>|</Tipo14>|<Tipo4>|<BI>1</BI>|<Cuota></Cuota>|"
         "</Tipo4>|</RecargoEquivalencia>"},
        {"the 16 % base alone opens the group", [](Registro &r, Controles &) { r.poner("Tipo16_BI2", 7.0); },
         "OpIntragrupoCorrientes", 0, "<OpIntragrupoCorrientes>|</OpIntragrupoCorrientes>"},
        {"the total is a member but no presence field",
         [](Registro &r, Controles &) { r.poner("Tipo16_BI3", 7.0).poner("Total_BI3", 7.0).poner("Total_Cuota3", 1.12); },
         "OpInterioresBienesInversion", 0,
         "<OpInterioresBienesInversion>|<Total>|<BI>7</BI>|<Cuota>1.12</Cuota>|</Total>|</OpInterioresBienesInversion>"},
        {"a total alone does not open the group", [](Registro &r, Controles &) { r.poner("Total_BI4", 3.0); },
         "OpIntragrupoBienesInversion", 0, ""},
        {"not-subject operations without sign", [](Registro &r, Controles &) { r.poner("OpNoSujetas", -200.0); },
         "OpNoSujetas", 0, "<OpNoSujetas>200</OpNoSujetas>"},
        {"other negative amounts keep it", [](Registro &r, Controles &) { r.poner("TotalVolOp", -3.0); },
         "TotalVolOp", 0, "<TotalVolOp>-3</TotalVolOp>"},
        {"no territories without the common result",
         [](Registro &r, Controles &) { r.poner("Navarra", 40.0).poner("ResLiqAnualTerrComun", 0.0); },
         "Administraciones", 0, ""},
        {"the territories with it",
         [](Registro &r, Controles &) { r.poner("Navarra", 40.0).poner("ResLiqAnualTerrComun", 2.0); },
         "Administraciones", 0, "<Administraciones>|<Navarra>40</Navarra>|<ResLiqAnualTerrComun>2</ResLiqAnualTerrComun>|"
                               "</Administraciones>"},
        {"a natural person without tax id", [](Registro &r, Controles &) { r.poner("Nombre1", QStringLiteral("ANA")); },
         "PersFisica", 0, "<PersFisica>|<Ident>|<NIF></NIF>|<Nombre>ANA</Nombre>|</Ident>|</PersFisica>"},
        {"a name of blanks is no name", [](Registro &r, Controles &) { r.poner("Nombre1", QStringLiteral("   ")); },
         "PersFisica", 0, ""},
        {"an activity row without key is left out",
         [](Registro &, Controles &c) {
             // The key holds one blank, which counts as empty, so the whole row is left out even
             // though its description and heading are filled.
             c[QStringLiteral("qvDBEdit_OtrasDescripcion_1")] = QStringLiteral("viña");
             c[QStringLiteral("qvDBEdit_OtrasEpigrafe_1")] = QStringLiteral("1");
             c[QStringLiteral("qvDBEdit_OtrasClave_1")] = QStringLiteral(" ");
         },
         "Otras", 0, ""},
        {"activity rows in capitals, Ñ as N",
         [](Registro &, Controles &c) {
             // Rows 2 and 3 are filled and row 1 is not. Each filled row becomes its own Otras:
             // "viña" is written VINA, while the í of "línea" is kept and written as Í.
             c[QStringLiteral("qvDBEdit_OtrasDescripcion_2")] = QStringLiteral("viña");
             c[QStringLiteral("qvDBEdit_OtrasClave_2")] = QStringLiteral("a");
             c[QStringLiteral("qvDBEdit_OtrasEpigrafe_2")] = QStringLiteral("1");
             c[QStringLiteral("qvDBEdit_OtrasDescripcion_3")] = QStringLiteral("línea");
             c[QStringLiteral("qvDBEdit_OtrasClave_3")] = QStringLiteral("b");
             c[QStringLiteral("qvDBEdit_OtrasEpigrafe_3")] = QStringLiteral("2");
         },
         "DatEstadisticos", 0,
         "<DatEstadisticos>|<Otras>|<Descripcion>VINA</Descripcion>|<Clave>A</Clave>|<Epigrafe>1</Epigrafe>|</Otras>|"
         "<Otras>|<Descripcion>L\u00EDNEA</Descripcion>|<Clave>B</Clave>|<Epigrafe>2</Epigrafe>|</Otras>|</DatEstadisticos>"},
        {"a representative with a power date only",
         [](Registro &, Controles &c) { c[QStringLiteral("qvDBEditFechaPoder_2")] = QStringLiteral("01/02/2012"); },
         "RepresentanteJuridica", 0, "<RepresentanteJuridica>|<FechaPoder>01/02/2012</FechaPoder>|</RepresentanteJuridica>"},
        {"pro rata without the first activity",
         [](Registro &r, Controles &) { r.poner("Porc", 50.0).poner("Pral_Epigrafe", QStringLiteral("0")); },
         "Prorratas", 0, "<Prorratas>|<Pro>|<Actividad>|<Modulo>|</Modulo>|</Actividad>|</Pro>|</Prorratas>"},
        {"pro rata of the record and of a typed activity",
         [](Registro &r, Controles &c) {
             // The record's CNAE and heading fill the first module. Row 3's window texts add
             // module 3 and CNAE 222, "40,5" is written 40.5, and a total of "0" is not written.
             r.poner("CNAE", QStringLiteral("111")).poner("Tipo", QStringLiteral("0")).poner("Pral_Epigrafe", QStringLiteral("1.1"));
             c[QStringLiteral("qvDBEdit_Pro_CNAE_3")] = QStringLiteral("222");
             c[QStringLiteral("qvDBEdit_Pro_ImporteTotal_3")] = QStringLiteral("0");
             c[QStringLiteral("qvDBEdit_Pro_PocProrrata_3")] = QStringLiteral("40,5");
         },
         "Prorratas", 0,
         "<Prorratas>|<Pro>|<Actividad>|<Epigrafe>1.1</Epigrafe>|<Modulo>|<NumModulo>1</NumModulo>|"
         "<NumModulo>3</NumModulo>|</Modulo>|</Actividad>|<CNAE>111</CNAE>|<CNAE>222</CNAE>|<Porc>40.5</Porc>|</Pro>|"
         "</Prorratas>"},
        {"the general result with a point, zero left out",
         [](Registro &r, Controles &) { r.poner("ResRegGeneral", QStringLiteral("1234,5")); }, "ResRegGeneral", 0,
         "<ResRegGeneral>1234.5</ResRegGeneral>"},
        {"a general result of 0", [](Registro &r, Controles &) { r.poner("ResRegGeneral", QStringLiteral("0")); },
         "ResRegGeneral", 0, ""},
        {"insolvency in the last period",
         [](Registro &, Controles &c) {
             // With both texts set to SI, the last-period SI element carries SI and its NO partner
             // is written empty.
             c[QStringLiteral("qvDBEditConcursoAcreedores_1")] = QStringLiteral("SI");
             c[QStringLiteral("qvDBEditConcursoAcreedores_2")] = QStringLiteral("SI");
         },
         "ConcursoAcreedores", 0,
         "<ConcursoAcreedores>|<ConcursoNovDic_SI>|<ConcursoUltPer_SI>SI</ConcursoUltPer_SI>|<ConcursoUltPer_NO/>|"
         "</ConcursoNovDic_SI>|</ConcursoAcreedores>"},
        {"insolvency not in the last period",
         [](Registro &, Controles &c) { c[QStringLiteral("qvDBEditConcursoAcreedores_1")] = QStringLiteral("SI"); },
         "ConcursoAcreedores", 0,
         "<ConcursoAcreedores>|<ConcursoNovDic_SI>|<ConcursoUltPer_SI/>|<ConcursoUltPer_NO>NO</ConcursoUltPer_NO>|"
         "</ConcursoNovDic_SI>|</ConcursoAcreedores>"},
        {"a substitute return needs the earlier one's number",
         [](Registro &, Controles &c) { c[QStringLiteral("qvDBEdit_Decl_Sust")] = QStringLiteral("X"); },
         "DecSustitutiva", 0, ""},
        {"a group of entities with its typed data",
         [](Registro &, Controles &c) {
             // Only these three window texts are given. The group number is written as it stands,
             // and the NO text appears as Art.6.5_NO.
             c[QStringLiteral("qvDBEdit_Reg_Esp")] = QStringLiteral("X");
             c[QStringLiteral("qvDBEdit_NGrupo")] = QStringLiteral("12/07");
             c[QStringLiteral("qvDBEdit_Tipo_Esp_NO")] = QStringLiteral("X");
         },
         "RegGrupoEntidades", 0,
         "<RegGrupoEntidades>|<GrupoEntidades>X</GrupoEntidades>|<NumGrupo>12/07</NumGrupo>|<Art.6.5_NO>X</Art.6.5_NO>|"
         "</RegGrupoEntidades>"},
    };
    // Each case starts from an empty record and no window texts, so no value from one case reaches
    // the next.
    for (const CasoPresencia &c : casos) {
        Registro r;
        Controles controles;
        c.preparar(r, controles);
        EXPECT_EQ(elemento(documento(r, controles), QString::fromLatin1(c.elemento), c.ocurrencia),
                  QString::fromUtf8(c.esperado))
            << c.caso;
    }
}

// É is in ISO-8859-1 and the euro sign is not. The error must name RazonSocial1, the record field
// whose value holds the euro sign.
TEST(FicheroXmlModelo390_2012, ACharacterOutsideTheSetNamesTheField)
{
    Registro r;
    // A tax id is set next to the name.
    r.poner("RazonSocial1", QStringLiteral("CAF\u00C9 \u20AC")).poner("IdentPersJuridica_NIF", QStringLiteral("B1"));
    try {
        documento(r);
        // Reached only when no exception is thrown.
        FAIL() << "no error";
    } catch (const ErrorModelo390 &e) {
        EXPECT_NE(std::string(e.what()).find("RazonSocial1"), std::string::npos) << e.what();
    }
}

// Every field the document carries holds a value no other field holds;
// the controls that stand for record fields hold the record's value.
struct Completo {
    Registro registro;
    Controles controles;

    // Walks the layout's fields in order and derives each value from the field's index i, so no
    // two fields share a value. An Integer gets 2000 + i, and an Amount gets i * 100 + 0.25, so
    // index 7 gives 700.25. Any other field gets the index, "ñ" and its own name, cut to the
    // field's size.
    Completo()
    {
        const std::vector<XmlRecordField> &campos = RegistroModelo390_2012().fields();
        for (int i = 0; i < int(campos.size()); ++i) {
            const XmlRecordField &f = campos[size_t(i)];
            const QByteArray nombre = f.name.toLatin1();
            switch (f.kind) {
            case XmlValueKind::Integer:
                registro.poner(nombre.constData(), 2000 + i);
                break;
            case XmlValueKind::Amount:
                registro.poner(nombre.constData(), i * 100 + 0.25);
                break;
            default:
                // The cut keeps the text within the field: index 12 of a field "AB" of size 3
                // gives "12ñ". The ñ tests the one-byte encoding.
                registro.poner(nombre.constData(), (QString::number(i) + QStringLiteral("ñ") + f.name).left(f.size));
            }
        }
        // Three values replace the derived ones: a name that needs escaping, a type of "2", and a
        // general result with a decimal comma that the document writes with a point.
        registro.poner("RazonSocial1", QStringLiteral("PEREZ & HIJOS <SA>"));
        registro.poner("Tipo", QStringLiteral("2"));
        registro.poner("ResRegGeneral", QStringLiteral("-15,75"));
        // The positions are looked up by name because values() is indexed in the layout's field
        // order.
        const int grupo = RegistroModelo390_2012().indexOf(QStringLiteral("NumGrupo"));
        const int dominante = RegistroModelo390_2012().indexOf(QStringLiteral("NIFEntidadDominante"));
        // Each flag is "X" and the insolvency pair is SI then NO. One activity row (4) and two pro
        // rata rows (2 and 5) are filled, and row 5 has only its CNAE.
        controles = {{"qvDBEdit_Decl_Sust", "X"}, {"qvDBEdit_Dev_Mensual", "X"}, {"qvDBEdit_Reg_Esp", "X"},
                     {"qvDBEdit_NGrupo", registro.valores()[grupo].toString()},
                     {"qvDBEdit_Nif_Dominante", registro.valores()[dominante].toString()},
                     {"qvDBEdit_Dominante", "X"}, {"qvDBEdit_Tipo_Esp_SI", "X"}, {"qvDBEdit_Liq_Ult_Per_NO", "X"},
                     {"qvDBEdit_Ope_3_Personas", "X"}, {"qvDBEditConcursoAcreedores_1", "SI"},
                     {"qvDBEditConcursoAcreedores_2", "NO"}, {"qvDBEditNombre_1", "PODER S.L."},
                     {"qvDBEditNif_1", "B00000000"}, {"qvDBEditFechaPoder_3", "03/04/2011"},
                     {"qvDBEdit_OtrasDescripcion_4", "pesca"}, {"qvDBEdit_OtrasClave_4", "a"},
                     {"qvDBEdit_OtrasEpigrafe_4", "0311"}, {"qvDBEdit_Pro_CNAE_2", "4711"},
                     {"qvDBEdit_Pro_ImporteTotal_2", "1000"}, {"qvDBEdit_Pro_ImporteDeucc_2", "500"},
                     {"qvDBEdit_Pro_Tipo_2", "G"}, {"qvDBEdit_Pro_PocProrrata_2", "50"}, {"qvDBEdit_Pro_CNAE_5", "9999"}};
    }
};

class FicherosXml2012 : public CarpetasFicherosXml {
protected:
    // The main file's name carries the same tax id and year that generar passes below.
    FicherosXml2012() : CarpetasFicherosXml(QStringLiteral("MOD390_B12345678_2012.xml")) {}

    // Writes both files for the full record through GenerarficheroXMLModelo390_2012 and returns
    // where they were written.
    DestinosFicheroXml generar(const Completo &c)
    {
        return GenerarficheroXMLModelo390_2012(c.registro.valores(), c.controles, QStringLiteral("B12345678"),
                                               QStringLiteral("2012"));
    }
};

// Writes the full record over an earlier main file, then checks both files and the golden
// document. It then reads the main file back field by field and finally writes a second time.
TEST_F(FicherosXml2012, EveryFieldSetAsExactBytesInBothFilesAndReadBackIntoTheSameValues)
{
    const Completo c;
    // The main file already holds other content, so the new document has to replace it.
    escribirFichero(principal, "anterior");
    const DestinosFicheroXml destinos = generar(c);
    // The reported destinations must be the fixture's own paths.
    EXPECT_EQ(destinos.Principal, principal);
    EXPECT_EQ(destinos.Copia, copia);
    const QByteArray bytes = leerFichero(principal);
    // The copy must match the main file byte for byte.
    EXPECT_EQ(leerFichero(copia), bytes);
    // The & and the angle brackets of the name are escaped in the written text.
    EXPECT_TRUE(bytes.contains("<RazonSocial>PEREZ &amp; HIJOS &lt;SA&gt;</RazonSocial>\r\n"));
    EXPECT_TRUE(bytes.contains("\xF1")) << "ISO-8859-1, one byte for ñ";
    compararConDorado(bytes, "MOD390_2012_todos_los_campos.xml");

    // What the stored-return reader finds is what was written, for every
    // field the document carries.
    const ds::RecordValues leido = xmlds::readXmlRecordFile(RegistroModelo390_2012(), principal);
    const std::vector<XmlRecordField> &campos = RegistroModelo390_2012().fields();
    int comparados = 0;
    for (int i = 0; i < int(campos.size()); ++i) {
        // Fields without a path are not in the document. The Tipo16_ fields are skipped too: as
        // the 16 % case above shows, their values do not appear in the group they open.
        if (campos[size_t(i)].path.isEmpty() || campos[size_t(i)].name.startsWith(QLatin1String("Tipo16_")))
            continue;
        QVariant esperado = c.registro.valores()[i];
        // This field was set from "-15,75" and reads back with a point.
        if (campos[size_t(i)].name == QLatin1String("ResRegGeneral"))
            esperado = QStringLiteral("-15.75");
        EXPECT_EQ(leido[i].toString(), esperado.toString()) << campos[size_t(i)].name.toStdString();
        ++comparados;
    }
    EXPECT_GT(comparados, 250); // the loop did compare
    // Nothing may be left behind in the folders once both files are written.
    EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(' ')).toStdString();

    // Twice gives the same document.
    generar(c);
    EXPECT_EQ(leerFichero(copia), bytes);
}

TEST_F(FicherosXml2012, AFailedWriteKeepsBothEarlierFilesAndReportsOneError)
{
    const Completo c;
    // The full record goes through the fixture's write-failure checks.
    comprobarFallosDeEscritura([&] { generar(c); });
}

TEST_F(FicherosXml2012, AValueTheDocumentCannotHoldWritesNothing)
{
    Completo c;
    // The euro sign is outside ISO-8859-1, so building the content fails.
    c.registro.poner("Municipio", QStringLiteral("\u20AC"));
    escribirFichero(principal, "declaracion anterior");
    EXPECT_THROW(generar(c), ErrorModelo390);
    // The earlier main file keeps its bytes exactly.
    EXPECT_EQ(leerFichero(principal), QByteArray("declaracion anterior"));
    EXPECT_EQ(leerFichero(copia), QByteArray("(sin fichero)"));
    EXPECT_TRUE(restos().isEmpty());
}

} // namespace
