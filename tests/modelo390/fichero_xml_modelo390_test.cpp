// The Modelo 390 XML filing file over page rows given here (no database):
// the frame, the value formats, the identification and accrual groups by
// case, the groups of pages 2 to 7, and the document of an empty return and
// of a return with every box set, as exact bytes.
#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/ArbolXmlModelo390.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"
#include "modelo390/engine/ValorXml.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every column of the catalogue, NULL; then the values given.
class Paginas {
public:
    // Starts each page's row with every catalogue column of that page set to NULL. A column that
    // is never given later is then present and empty rather than missing.
    Paginas()
    {
        for (const Casilla &c : CatalogoModelo390().casillas())
            m_filas[c.clave.pagina].insert(c.columna, QVariant());
    }

    // The page is the digit after the leading "P", so "P6_84_390" gives page 6. Inserting again
    // replaces the value, so a later call wins.
    Paginas &poner(const char *columna, const QVariant &valor)
    {
        const QString nombre = QString::fromLatin1(columna);
        const int pagina = nombre.mid(1, 1).toInt();
        m_filas[pagina].insert(nombre, valor);
        return *this;
    }

    // Chooses between the legal-entity and natural-person forms of the identification data.
    Paginas &entidad(bool e)
    {
        m_entidad = e;
        return *this;
    }

    // Builds the writer's input: each page's row under its page number, then the entity flag.
    DatosFicheroModelo390 datos() const
    {
        DatosFicheroModelo390 d;
        for (auto it = m_filas.begin(); it != m_filas.end(); ++it)
            d.setPagina(it.key(), it.value());
        d.setEntidad(m_entidad);
        return d;
    }

    // The default year is "2014". The Latin-1 bytes are read one character per byte.
    QString documento(const QString &ejercicio = QStringLiteral("2014")) const
    {
        return QString::fromLatin1(ContenidoXmlModelo390(datos(), CatalogoModelo390(), ejercicio));
    }

private:
    // Each page's row, from column name to value.
    QHash<int, QVariantMap> m_filas;
    // false gives the natural-person form.
    bool m_entidad = false;
};

// The lines of one element, from its start tag to its end tag (or the
// single line of a leaf or empty element), CR LF removed; empty when absent.
QString elemento(const QString &documento, const QString &nombre, int ocurrencia = 0)
{
    // Lines keep their indentation and are joined by "\n", so the expected blocks state the depth
    // of every line.
    const QStringList lineas = documento.split(QStringLiteral("\r\n"));
    int visto = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString t = lineas[i].trimmed();
        // A line that is exactly the start tag opens a block.
        if (t == QLatin1Char('<') + nombre + QLatin1Char('>')) {
            if (visto++ < ocurrencia)
                continue;
            QStringList bloque;
            for (int j = i; j < lineas.size(); ++j) {
                bloque << lineas[j];
                // The end tag must also stand at the start tag's column. An end tag with the same
                // name nested deeper does not close the block.
                if (lineas[j].trimmed() == QStringLiteral("</") + nombre + QLatin1Char('>')
                    && lineas[j].indexOf(QLatin1Char('<')) == lineas[i].indexOf(QLatin1Char('<')))
                    return bloque.join(QLatin1Char('\n'));
            }
        }
        // A leaf with its value on the line, or the empty "<Name/>" form, is returned alone,
        // indentation included.
        if (t.startsWith(QLatin1Char('<') + nombre + QLatin1Char('>')) || t == QLatin1Char('<') + nombre + QStringLiteral("/>")) {
            if (visto++ < ocurrencia)
                continue;
            return lineas[i];
        }
    }
    return {};
}

// Joins the expected lines the way elemento joins them, with "\n" and no CR.
QString lineas(std::initializer_list<const char *> l)
{
    QStringList t;
    for (const char *s : l)
        t << QString::fromUtf8(s);
    return t.join(QLatin1Char('\n'));
}

// ImporteXml writes an amount without an exponent. It keeps up to 15 significant digits and at
// most seven decimals, drops trailing zeros, and writes a negative zero as 0.
TEST(ValorXml, AmountsInPlainDecimalNotation)
{
    const struct {
        double valor;
        const char *escrito;
    } casos[] = {
        {150, "150"},
        {150.5, "150.5"},
        {150.50, "150.5"},
        {-12.25, "-12.25"},
        {-3.10, "-3.1"},
        {0.5, "0.5"},
        // The general format: every decimal of the 15 significant digits.
        {33.333, "33.333"},
        {1.005, "1.005"},
        {-0.125, "-0.125"},
        {12.3456, "12.3456"},
        {-1234.5678, "-1234.5678"},
        {1e-7, "0.0000001"},
        {-1e-7, "-0.0000001"},
        {-0.0, "0"},
        {0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {-0.004, "-0.004"},
        {0.005, "0.005"},
        {1234567890123.45, "1234567890123.45"},
        {123456789012345.67, "123456789012346"},
        {1e20, "100000000000000000000"},
        {1e15, "1000000000000000"},
        // 16 digits: the 15 significant ones are written.
        {99999999999999.99, "100000000000000"},
        {9999999999999.99, "9999999999999.99"},
        // Held as 2.67499999...: its 15 significant digits are 2.675.
        {2.675, "2.675"},
        // Beyond the seventh decimal is no box's: a binary residue.
        {0.123456789012345678, "0.1234568"},
        {100.10 - 100, "0.1"},
        {100 - 100.10, "-0.1"},
        {1000000.10 - 1000000, "0.1"},
        {100000000.10 - 100000000, "0.1"},
        {1234.5678 - 1234, "0.5678"},
        {0.00000004, "0"},
        {-0.00000004, "0"},
    };
    // Each failure is labelled with the double that produced it.
    for (const auto &c : casos)
        EXPECT_EQ(ImporteXml(c.valor), QString::fromLatin1(c.escrito)) << c.valor;
    // A value that is not finite cannot be written and is refused with ErrorModelo390.
    EXPECT_THROW(ImporteXml(std::numeric_limits<double>::quiet_NaN()), ErrorModelo390);
    EXPECT_THROW(ImporteXml(std::numeric_limits<double>::infinity()), ErrorModelo390);
}

// ValorXml writes a value in its form, and TieneValorXml says whether the written text counts as
// present. For an amount only a non-zero text counts: 0.0 writes "0" and is absent, and so is
// 1e-9. For a text or an integer, "0" counts as present.
TEST(ValorXml, OtherKindsAndPresence)
{
    const struct {
        QVariant valor;
        FormaValorXml forma;
        const char *escrito;
        bool presente;
    } casos[] = {
        {QVariant(), FormaValorXml::Importe, "", false},
        {0.0, FormaValorXml::Importe, "0", false},
        {1e-7, FormaValorXml::Importe, "0.0000001", true},
        // A residue of binary arithmetic is no amount.
        {1e-9, FormaValorXml::Importe, "0", false},
        {-50.0, FormaValorXml::Importe, "-50", true},
        {QVariant(), FormaValorXml::Texto, "", false},
        {QStringLiteral("0"), FormaValorXml::Texto, "0", true},
        {QStringLiteral("X"), FormaValorXml::Texto, "X", true},
        {0, FormaValorXml::Entero, "0", true},
        {-7, FormaValorXml::Entero, "-7", true},
        {2014, FormaValorXml::Entero, "2014", true},
        {QVariant(), FormaValorXml::Entero, "", false},
        {QDate(2013, 3, 5), FormaValorXml::Fecha, "05/03/2013", true},
        {QDateTime(QDate(2013, 3, 5), QTime(0, 0)), FormaValorXml::Fecha, "05/03/2013", true},
        {QDateTime(QDate(2013, 3, 5), QTime(9, 7, 3)), FormaValorXml::Fecha, "05/03/2013 9:07:03", true},
        {QVariant(), FormaValorXml::Fecha, "", false},
    };
    // Presence is judged from the written text, not from the value.
    for (const auto &c : casos) {
        const QString escrito = ValorXml(c.valor, c.forma);
        EXPECT_EQ(escrito, QString::fromUtf8(c.escrito)) << c.escrito;
        EXPECT_EQ(TieneValorXml(escrito, c.forma), c.presente) << c.escrito;
    }
}

// Abrir, Hoja, Vacio and Cerrar take the indentation in spaces, so 2 gives "  <A>". Bytes adds the
// declaration and the root's tags, and every line ends in CR LF. In the leaf, Ñ becomes the single
// byte 0xD1, &, < and > are escaped, and both kinds of quote are kept.
TEST(DocumentoXml, FrameEscapingAndEncoding)
{
    DocumentoXml d(QStringLiteral("AEATIVA2014"));
    d.Abrir(QStringLiteral("A"), 2);
    d.Hoja(QStringLiteral("B"), QStringLiteral("Ñ & <x> \"y\" 'z'"), 4, QStringLiteral("B"));
    d.Vacio(QStringLiteral("C"), 4);
    d.Cerrar(QStringLiteral("A"), 2);
    EXPECT_EQ(d.Bytes(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                    "<AEATIVA2014>\r\n"
                                    "  <A>\r\n"
                                    "    <B>\xD1 &amp; &lt;x&gt; \"y\" 'z'</B>\r\n"
                                    "    <C/>\r\n"
                                    "  </A>\r\n"
                                    "</AEATIVA2014>\r\n"));

    // Each value holds one character outside ISO-8859-1, or a control character, paired with how
    // the message must show it. That is the character itself in quotes, or U+0001 for the control
    // code.
    const struct {
        QString valor;
        const char *caracter;
    } malos[] = {
        {QStringLiteral("Caf\u00E9 \u20AC"), "\"€\""},
        {QStringLiteral("Tienda ") + QString::fromUcs4(U"\U0001F600"), "\"\U0001F600\""},
        {QStringLiteral("a\u0001b"), "U+0001"},
        {QStringLiteral("\u0152uvre"), "\"Œ\""},
    };
    for (const auto &m : malos) {
        try {
            // The fourth argument is the label that the error message must name.
            d.Hoja(QStringLiteral("RazonSocial"), m.valor, 4, QStringLiteral("RazonSocial (P1_1_NOMBRE_RAZONSOCIAL_390)"));
            // Reached only when Hoja accepts the value. The loop then goes on to the next one.
            ADD_FAILURE() << m.caracter;
        } catch (const ErrorModelo390 &e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.contains(QStringLiteral("RazonSocial (P1_1_NOMBRE_RAZONSOCIAL_390)"))) << e.what();
            EXPECT_TRUE(texto.contains(QString::fromUtf8(m.caracter))) << e.what();
        }
    }
    // Tabs and line breaks are XML characters.
    EXPECT_EQ(TextoIso88591(QStringLiteral("a\tb\r\nÿ"), QStringLiteral("x")), QByteArray("a\tb\r\n\xFF"));
}

// In these cases a natural person is written only with a name and an entity only with a tax id. A
// natural person's empty tax id is written as an empty NIF, the entity ignores the surname, and a
// phone that is set is written.
TEST(FicheroXmlModelo390, DatIdentByPersonKind)
{
    const struct {
        const char *caso;
        bool entidad;
        const char *nif;
        const char *nombre;
        const char *ape1;
        const char *telefono;
        const char *esperado;
    } casos[] = {
        {"natural person", false, "12345678Z", "ANA", "PEREZ", "", R"(  <DatIdent>
    <PersFisica>
      <Ident>
        <NIF>12345678Z</NIF>
        <Ape1>PEREZ</Ape1>
        <Nombre>ANA</Nombre>
      </Ident>
    </PersFisica>
  </DatIdent>)"},
        {"natural person without NIF", false, "", "ANA", "", "912345678", R"(  <DatIdent>
    <PersFisica>
      <Ident>
        <NIF></NIF>
        <Nombre>ANA</Nombre>
      </Ident>
    </PersFisica>
        <Telefono>912345678</Telefono>
  </DatIdent>)"},
        {"natural person without name", false, "12345678Z", "", "PEREZ", "", "  <DatIdent>\n  </DatIdent>"},
        {"legal entity", true, "B12345678", "A & B, S.L.", "PEREZ", "912345678", R"(  <DatIdent>
    <PersJuridica>
      <IdentPersJuridica>
        <NIF>B12345678</NIF>
        <RazonSocial>A &amp; B, S.L.</RazonSocial>
      </IdentPersJuridica>
    </PersJuridica>
        <Telefono>912345678</Telefono>
  </DatIdent>)"},
        {"legal entity without NIF", true, "", "EMPRESA", "", "912345678", R"(  <DatIdent>
        <Telefono>912345678</Telefono>
  </DatIdent>)"},
    };
    // Each case starts from all-NULL pages, so only its own four columns are set.
    for (const auto &c : casos) {
        Paginas p;
        p.entidad(c.entidad)
            .poner("P1_1_NIF_390", QString::fromUtf8(c.nif))
            .poner("P1_1_NOMBRE_RAZONSOCIAL_390", QString::fromUtf8(c.nombre))
            .poner("P1_1_APELLIDO1_390", QString::fromUtf8(c.ape1))
            .poner("P1_1_TELEFONO_390", QString::fromUtf8(c.telefono));
        EXPECT_EQ(elemento(p.documento(), "DatIdent"), QString::fromUtf8(c.esperado)) << c.caso;
    }
}

TEST(FicheroXmlModelo390, ACharacterOutsideTheSetNamesTheField)
{
    // Tests the euro sign and an emoji outside the Basic Multilingual Plane. The message must show
    // each character whole, with the emoji's two UTF-16 units together.
    for (const QString &caracter : {QStringLiteral("€"), QString::fromUcs4(U"\U0001F600")}) {
        Paginas p;
        // The É before the bad character is in the set and must not be the one reported.
        p.entidad(true).poner("P1_1_NIF_390", "B1").poner("P1_1_NOMBRE_RAZONSOCIAL_390", QStringLiteral("CAF\u00C9 ") + caracter);
        try {
            p.documento();
            ADD_FAILURE() << caracter.toStdString();
        } catch (const ErrorModelo390 &e) {
            // The message names the field by element and column and quotes the character.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("El campo RazonSocial (P1_1_NOMBRE_RAZONSOCIAL_390) contiene el carácter \"")
                          + caracter
                          + QStringLiteral("\", que no se puede escribir en el fichero XML (ISO-8859-1): corríjalo y "
                                           "vuelva a intentarlo"));
        }
    }
}

// Values are cut to their element's length before escaping. The notary name is cut to 12
// characters, a holder's name of 50 to 36, and a description to 40. A number of 0 is still
// written, and a date at midnight is written as a date only.
TEST(FicheroXmlModelo390, RepresentativesAndStatistics)
{
    Paginas p;
    p.poner("P1_4_PF_REPRE_NIF_390", "11111111H")
        .poner("P1_4_PF_REPRE_NOMBRE_390", "LUIS")
        .poner("P1_4_PF_REPRE_VIAPUBLICA_390", "MAYOR")
        .poner("P1_4_PF_REPRE_NUMERO_390", 0)
        .poner("P1_4_PF_REPRE_PISO_390", 3)
        .poner("P1_4_PF_REPRE_CP_190", "28001")
        .poner("P1_4_PJ_NOTARIA_2_390", "NOTARIA DE MADRID CENTRO")
        .poner("P1_4_PJ_PP_NOMBRE_3_390", QString(50, QLatin1Char('N')))
        .poner("P1_4_PJ_FECHAPODER_3_390", QDateTime(QDate(2013, 1, 31), QTime(0, 0)))
        .poner("P1_3_A_DESCRIPCION_1_390", QString(45, QLatin1Char('d')) + QStringLiteral("&"))
        .poner("P1_3_C_EPIGRAFE_1_390", "659.4")
        .poner("P1_3_A_DESCRIPCION_3_390", "OTRA & MAS")
        .poner("P1_3_D_OPE_TERC_PER_390", "X")
        .poner("P1_3_NIF_SUJ_PAS_390", "B1");
    // One document serves all the checks below.
    const QString d = p.documento();
    EXPECT_EQ(elemento(d, "RepresentanteFisica"), lineas({"  <RepresentanteFisica>", "    <Ident>",
                                                          "      <NIF>11111111H</NIF>", "      <Nombre>LUIS</Nombre>",
                                                          "    </Ident>", "    <Domicilio>",
                                                          "      <ViaPublica>MAYOR</ViaPublica>", "      <Num>0</Num>",
                                                          "      <Piso>3</Piso>", "      <CPostal>28001</CPostal>",
                                                          "    </Domicilio>", "  </RepresentanteFisica>"}));
    // The first representative has nothing: two groups, the second and the third.
    EXPECT_EQ(elemento(d, "RepresentanteJuridica"),
              lineas({"  <RepresentanteJuridica>", "    <Notaria>NOTARIA DE M</Notaria>", "  </RepresentanteJuridica>"}));
    // The second group belongs to the third representative: a name cut to 36 N, then the date.
    EXPECT_EQ(elemento(d, "RepresentanteJuridica", 1),
              QStringLiteral("  <RepresentanteJuridica>\n    <Nombre>") + QString(36, QLatin1Char('N'))
                  + QStringLiteral("</Nombre>\n    <FechaPoder>31/01/2013</FechaPoder>\n  </RepresentanteJuridica>"));
    // There is no third group, because the first representative has nothing set.
    EXPECT_TRUE(elemento(d, "RepresentanteJuridica", 2).isEmpty());
    // Cut to 40 first, escaped after: the "&" beyond the cut is not written.
    EXPECT_EQ(elemento(d, "DatEstadisticos"),
              QStringLiteral("  <DatEstadisticos>\n    <Pral>\n      <Descripcion>") + QString(40, QLatin1Char('d'))
                  + QStringLiteral("</Descripcion>\n      <Epigrafe>659.4</Epigrafe>\n    </Pral>\n    <Otras>\n"
                                   "      <Descripcion>OTRA &amp; MAS</Descripcion>\n    </Otras>\n"
                                   "    <OpTercerasPax/>\n  </DatEstadisticos>"));
}

// A flag counts only as "X". For 2014 on, insolvency, cash criterion and destination are each
// written as _SI or an empty _NO, and substitute wins over rectifying. The earlier return's number
// is written only next to one of those flags, and without the number neither flag is written. For
// 2013 only ConcursoUltPer_NO and the number appear, and with no year the group is empty.
TEST(FicheroXmlModelo390, DevengoByYearAndFlags)
{
    const struct {
        const char *caso;
        QVariant ejercicio;
        const char *sustitutiva;
        const char *rectifica;
        const char *anterior;
        const char *concurso;
        const char *caja;
        const char *destino;
        const char *esperado;
    } casos[] = {
        {"2014, no flag", 2014, "", "", "", "", "", "", R"(  <Devengo>
    <Ejercicio>2014</Ejercicio>
    <ConcursoAcreedores_NO/>
    <RegCriterioCaja_NO/>
    <DestRegCriterioCaja_NO/>
  </Devengo>)"},
        {"2014, every flag", 2014, "X", "X", "3901234567890", "X", "X", "X", R"(  <Devengo>
    <Ejercicio>2014</Ejercicio>
    <DecSustitutiva>X</DecSustitutiva>
    <JustDecAnterior>3901234567890</JustDecAnterior>
    <ConcursoAcreedores_SI>
      <ConcursoUltPer_SI/>
    </ConcursoAcreedores_SI>
    <RegCriterioCaja_SI/>
    <DestRegCriterioCaja_SI/>
  </Devengo>)"},
        {"2014, rectifying", 2014, "", "X", "3901234567890", "", "X", "", R"(  <Devengo>
    <Ejercicio>2014</Ejercicio>
    <DecSustitutivaRectifica>X</DecSustitutivaRectifica>
    <JustDecAnterior>3901234567890</JustDecAnterior>
    <ConcursoAcreedores_NO/>
    <RegCriterioCaja_SI/>
    <DestRegCriterioCaja_NO/>
  </Devengo>)"},
        {"2013, rectifying", 2013, "", "X", "3901234567890", "X", "X", "X", R"(  <Devengo>
    <Ejercicio>2013</Ejercicio>
    <ConcursoUltPer_NO/>
    <JustDecAnterior>3901234567890</JustDecAnterior>
  </Devengo>)"},
        {"2012, substitute", 2012, "X", "", "3901234567890", "X", "", "", R"(  <Devengo>
    <Ejercicio>2012</Ejercicio>
    <DecSustitutiva>X</DecSustitutiva>
    <JustDecAnterior>3901234567890</JustDecAnterior>
  </Devengo>)"},
        {"substitute without a previous return", 2014, "X", "X", "", "", "", "", R"(  <Devengo>
    <Ejercicio>2014</Ejercicio>
    <ConcursoAcreedores_NO/>
    <RegCriterioCaja_NO/>
    <DestRegCriterioCaja_NO/>
  </Devengo>)"},
        {"previous return without a flag", 2013, "", "", "3901234567890", "", "", "", R"(  <Devengo>
    <Ejercicio>2013</Ejercicio>
    <ConcursoUltPer_NO/>
  </Devengo>)"},
        {"no year", QVariant(), "", "", "", "X", "X", "", "  <Devengo>\n  </Devengo>"},
        {"a flag compares exactly", 2015, "x", "", "3901234567890", "x", "", "", R"(  <Devengo>
    <Ejercicio>2015</Ejercicio>
    <ConcursoAcreedores_NO/>
    <RegCriterioCaja_NO/>
    <DestRegCriterioCaja_NO/>
  </Devengo>)"},
    };
    // Seven columns are set per case over all-NULL pages. An empty string sets a flag column to
    // empty text.
    for (const auto &c : casos) {
        Paginas p;
        p.poner("P1_2_EJERCICIO_390", c.ejercicio)
            .poner("P1_2_DECLA_SUSTITUTIVA_390", c.sustitutiva)
            .poner("P1_2_DECLA_SUSTITUTIVA_RECT_390", c.rectifica)
            .poner("P1_2_NUM_JUSTIFI_ANTER_390", c.anterior)
            .poner("P1_1_DECLCONCURSOACREEDORES_390", c.concurso)
            .poner("P1_1_REG_ESP_CRITERIOCAJA_390", c.caja)
            .poner("P1_1_DESTIN_CRITERIOCAJA_390", c.destino);
        EXPECT_EQ(elemento(p.documento(), "Devengo"), QString::fromUtf8(c.esperado)) << c.caso;
    }
}

TEST(FicheroXmlModelo390, DevengoMonthlyRefundAndGroupOfEntities)
{
    // The monthly refund flag gives an empty RegDevMensual. The group's flag alone gives a group
    // holding just GrupoEntidades.
    Paginas p;
    p.poner("P1_1_DEVOLUCIONMENSUAL_390", "X").poner("P1_1_REG_ESP_ENTIDADES_390", "X");
    EXPECT_EQ(elemento(p.documento(), "Devengo"),
              lineas({"  <Devengo>", "    <RegDevMensual/>", "    <RegGrupoEntidades>",
                      "      <GrupoEntidades>X</GrupoEntidades>", "    </RegGrupoEntidades>", "  </Devengo>"}));
    // The group's other columns are added in the order shown. The special-regime NO column appears
    // as Art.6.5_NO and the last-period SI column as UltAutoliquid_SI.
    p.poner("P1_1_NUMERO_GRUPO_390", "0123/14")
        .poner("P1_1_DOMINANTE_390", "X")
        .poner("P1_1_REG_ESPECIAL_NO_390", "X")
        .poner("P1_1_NIF_ENT_DOMINANTE_390", "A11111111")
        .poner("P1_1_ULTPERI_REGESP_SI_390", "X");
    EXPECT_EQ(elemento(p.documento(), "RegGrupoEntidades"),
              lineas({"    <RegGrupoEntidades>", "      <GrupoEntidades>X</GrupoEntidades>",
                      "      <NumGrupo>0123/14</NumGrupo>", "      <Dominante>X</Dominante>",
                      "      <Art.6.5_NO>X</Art.6.5_NO>", "      <NIFEntidadDominante>A11111111</NIFEntidadDominante>",
                      "      <UltAutoliquid_SI>X</UltAutoliquid_SI>", "    </RegGrupoEntidades>"}));
    // Without its own flag the group is not written, whatever it holds.
    p.poner("P1_1_REG_ESP_ENTIDADES_390", "");
    EXPECT_TRUE(elemento(p.documento(), "RegGrupoEntidades").isEmpty());
}

// Covers the general regime's rate groups. A base with a zero quota writes Cuota 0, negative
// amounts keep their sign, and a rate and a total of the same group are written one after the
// other.
TEST(FicheroXmlModelo390, RateGroupsOfTheGeneralRegime)
{
    Paginas p;
    p.poner("P2_01_390", 1000.0)
        .poner("P2_02_390", 0.0)
        .poner("P2_04_390", 10.0) // a quota without base is filed with the base at 0
        .poner("P2_13_390", -200.0)
        .poner("P2_14_390", -42.0)
        .poner("P3_48_390", 5.0) // a total alone opens its group
        .poner("P3_559_390", 100.0)
        .poner("P3_560_390", 8.0)
        .poner("P3_512_390", 100.0)
        .poner("P3_513_390", 8.0)
        .poner("P4_639_390", 300.0)
        .poner("P4_62_390", 63.0)
        .poner("P4_65_390", 0.0);
    const QString d = p.documento();
    // 1000 and 0 go in Tipo4, and the quota of 10 without a base goes in Tipo10 with BI 0.
    EXPECT_EQ(elemento(d, "RegOrdinario"),
              lineas({"      <RegOrdinario>", "        <Tipo4>", "          <BI>1000</BI>", "          <Cuota>0</Cuota>",
                      "        </Tipo4>", "        <Tipo10>", "          <BI>0</BI>", "          <Cuota>10</Cuota>",
                      "        </Tipo10>", "      </RegOrdinario>"}));
    // The amounts -200 and -42 keep their sign.
    EXPECT_EQ(elemento(d, "RegAgViajes"),
              lineas({"      <RegAgViajes>", "        <Tipo21>", "          <BI>-200</BI>", "          <Cuota>-42</Cuota>",
                      "        </Tipo21>", "      </RegAgViajes>"}));
    EXPECT_EQ(elemento(d, "OpInterioresBienesServiciosCorrientes"),
              lineas({"      <OpInterioresBienesServiciosCorrientes>", "        <Total>", "          <BI>5</BI>",
                      "          <Cuota>0</Cuota>", "        </Total>", "      </OpInterioresBienesServiciosCorrientes>"}));
    EXPECT_EQ(elemento(d, "OpIntragrupoCorrientes"),
              lineas({"      <OpIntragrupoCorrientes>", "        <Tipo8>", "          <BI>100</BI>",
                      "          <Cuota>8</Cuota>", "        </Tipo8>", "        <Total>", "          <BI>100</BI>",
                      "          <Cuota>8</Cuota>", "        </Total>", "      </OpIntragrupoCorrientes>"}));
    // The rectified deductions of 300 and 63 are written under TipoX. Box P4_65 at 0 writes
    // nothing of its own.
    EXPECT_EQ(elemento(d, "RectifDeducciones"),
              lineas({"      <RectifDeducciones>", "        <TipoX>", "          <BI>300</BI>",
                      "          <Cuota>63</Cuota>", "        </TipoX>", "      </RectifDeducciones>"}));
    // A zero writes nothing.
    EXPECT_TRUE(elemento(d, "ResRegGeneral").isEmpty());
}

// Builds up in three steps on the same pages, each step adding columns to the one before.
TEST(FicheroXmlModelo390, SettlementVolumeSpecificOperationsAndProRata)
{
    Paginas p;
    p.poner("P6_84_390", 500.0)
        .poner("P6_87_390", 100.0) // without box 94 the territories are filed, 94 at 0
        .poner("P6_110_390", -50.0)
        .poner("P6_108_390", 1500.25)
        .poner("P6_525_390", 7.0)
        .poner("P7_654_390", 10.0); // alone it files its group, the quota at 0
    // Box 84 is written twice, in LiqAnual and in Administraciones.
    QString d = p.documento();
    EXPECT_EQ(elemento(d, "LiqAnual"), lineas({"  <LiqAnual>", "    <SumResultados>500</SumResultados>", "  </LiqAnual>"}));
    EXPECT_EQ(elemento(d, "Administraciones"),
              lineas({"  <Administraciones>", "    <Comun>100</Comun>", "    <SumResultados>500</SumResultados>",
                      "    <ResLiqAnualTerrComun>0</ResLiqAnualTerrComun>", "  </Administraciones>"}));
    EXPECT_EQ(elemento(d, "ResLiquidaciones"),
              lineas({"  <ResLiquidaciones>", "    <PerSiRegGrupos>", "      <TotResulPositivos322>7</TotResulPositivos322>",
                      "    </PerSiRegGrupos>", "  </ResLiquidaciones>"}));
    // The not-subject operations of -50 are written as 50, and the volume total keeps its
    // decimals.
    EXPECT_EQ(elemento(d, "VolOperaciones"),
              lineas({"  <VolOperaciones>", "      <OpNoSujetas>50</OpNoSujetas>", "      <TotalVolOp>1500.25</TotalVolOp>",
                      "  </VolOperaciones>"}));
    EXPECT_EQ(elemento(d, "OpEspecificas"),
              lineas({"  <OpEspecificas>", "      <EntregasCriterioCajaBase>", "        <TipoX>",
                      "          <BI>10</BI>", "          <Cuota>0</Cuota>", "        </TipoX>",
                      "      </EntregasCriterioCajaBase>", "  </OpEspecificas>"}));
    EXPECT_TRUE(elemento(d, "Prorratas").isEmpty());

    // Box 94 now holds 400, replacing the 0. Box 655 gives the quota for the 654 base.
    p.poner("P6_94_390", 400.0)
        .poner("P7_523_390", 1.0)
        .poner("P7_655_390", 0.5)
        .poner("P7_119_390", "X1") // the second row alone is filed too
        .poner("P7_120_390", 10.0);
    d = p.documento();
    EXPECT_EQ(elemento(d, "Administraciones"),
              lineas({"  <Administraciones>", "    <Comun>100</Comun>", "    <SumResultados>500</SumResultados>",
                      "    <ResLiqAnualTerrComun>400</ResLiqAnualTerrComun>", "  </Administraciones>"}));
    EXPECT_EQ(elemento(d, "OpEspecificas"),
              lineas({"  <OpEspecificas>", "      <ServInversionSP>1</ServInversionSP>",
                      "      <EntregasCriterioCajaBase>", "        <TipoX>", "          <BI>10</BI>",
                      "          <Cuota>0.5</Cuota>", "        </TipoX>", "      </EntregasCriterioCajaBase>",
                      "  </OpEspecificas>"}));
    // The second row alone gives a Pro with module 2, its CNAE and its amount.
    EXPECT_EQ(elemento(d, "Prorratas"),
              lineas({"  <Prorratas>", "    <Pro>", "      <Actividad>", "        <Modulo>",
                      "          <NumModulo>2</NumModulo>", "        </Modulo>", "      </Actividad>",
                      "      <CNAE>X1</CNAE>", "      <ImpOper>10</ImpOper>", "    </Pro>", "  </Prorratas>"}));

    // Rows 1 and 3 add modules 1 and 3. Each row's CNAE and data follow in row order, and 45.5 is
    // written as the percentage.
    p.poner("P7_114_390", "G1").poner("P7_117_390", "G").poner("P7_124_390", "C3").poner("P7_128_390", 45.5);
    EXPECT_EQ(elemento(p.documento(), "Prorratas"),
              lineas({"  <Prorratas>", "    <Pro>", "      <Actividad>", "        <Modulo>",
                      "          <NumModulo>1</NumModulo>", "        </Modulo>", "        <Modulo>",
                      "          <NumModulo>2</NumModulo>", "        </Modulo>", "        <Modulo>",
                      "          <NumModulo>3</NumModulo>", "        </Modulo>", "      </Actividad>",
                      "      <CNAE>G1</CNAE>", "      <Tipo>G</Tipo>", "      <CNAE>X1</CNAE>",
                      "      <ImpOper>10</ImpOper>", "      <CNAE>C3</CNAE>", "      <Porc>45.5</Porc>", "    </Pro>",
                      "  </Prorratas>"}));
    // A heading on page 1 is written first inside Actividad.
    p.poner("P1_3_C_EPIGRAFE_1_390", "1");
    EXPECT_EQ(elemento(p.documento(), "Actividad"),
              lineas({"      <Actividad>", "        <Epigrafe>1</Epigrafe>", "        <Modulo>",
                      "          <NumModulo>1</NumModulo>", "        </Modulo>", "        <Modulo>",
                      "          <NumModulo>2</NumModulo>", "        </Modulo>", "        <Modulo>",
                      "          <NumModulo>3</NumModulo>", "        </Modulo>", "      </Actividad>"}));
}

// Every box the writer's tree files (the copies of a box filed elsewhere
// aside), with its element, in the document's order.
void casillasArbol(const std::vector<NodoXml> &nodos, std::vector<std::pair<ClaveCasilla, QString>> &casillas)
{
    // Walks the tree in document order. A copy is skipped together with its children, and only
    // leaves bound to a box are collected.
    for (const NodoXml &n : nodos) {
        if (n.copia)
            continue;
        if (n.hijos.empty() && n.tieneCampo())
            casillas.emplace_back(n.campo, n.elemento);
        casillasArbol(n.hijos, casillas);
    }
}

// Each box of every element group alone, for a natural person and for an
// entity: the document files it in its element, its group whole (what the
// group is written by at 0) and no element empty, or the confirmation's
// check refuses it, naming it and the empty box its group needs, both by
// what the form shows. Only the surnames have no element for an entity.
TEST(FicheroXmlModelo390, EveryGroupWithOneFigureIsFiledWholeOrRefused)
{
    std::vector<std::pair<ClaveCasilla, QString>> casillas;
    casillasArbol(ArbolXmlModelo390(QStringLiteral("2014")), casillas);
    // Requiring more than 300 boxes makes sure the walk found the tree's boxes.
    ASSERT_GT(casillas.size(), 300u);
    // Matches any element written with nothing between its tags. The \1 requires the same name in
    // both tags.
    const QRegularExpression vacio(QStringLiteral("<([A-Za-z0-9_.]+)></\\1>"));
    int refusadas = 0;
    for (const auto &[clave, elemento] : casillas) {
        const Casilla &casilla = CatalogoModelo390().casilla(clave);
        // The test value follows the box's type: 12.34 for an amount, 7 for an integer, a midnight
        // date for a date, and "X" for anything else.
        QVariant valor = QStringLiteral("X");
        FormaValorXml forma = FormaValorXml::Texto;
        if (LlevaImporte(casilla.tipo)) {
            valor = 12.34;
            forma = FormaValorXml::Importe;
        } else if (casilla.tipo == TipoCasilla::Entero) {
            valor = 7;
            forma = FormaValorXml::Entero;
        } else if (casilla.tipo == TipoCasilla::Fecha) {
            valor = QDateTime(QDate(2014, 3, 5), QTime(0, 0));
            forma = FormaValorXml::Fecha;
        }
        // The leaf the box must produce, written with the same form as the value.
        const QString hoja = QStringLiteral("<%1>%2</%1>").arg(elemento, ValorXml(valor, forma));
        for (const bool entidad : {false, true}) {
            const std::string caso = (casilla.columna + (entidad ? QStringLiteral(" (entity)") : QString())).toStdString();
            Paginas p;
            p.entidad(entidad).poner(casilla.columna.toLatin1().constData(), valor);
            // The check runs on the pages alone. A refusal must name the box that was set as
            // figura and a different box as falta.
            const std::optional<FaltaXml> falta = FaltaXmlModelo390(p.datos(), CatalogoModelo390());
            if (falta) {
                ++refusadas;
                EXPECT_EQ(falta->figura, clave) << caso;
                EXPECT_NE(falta->falta, clave) << caso;
                // Named as the form shows them, never by a column.
                for (const ClaveCasilla &c : {falta->figura, falta->falta})
                    EXPECT_FALSE(NombreCasillaModelo390(c).contains(QLatin1Char('_')))
                        << caso << ": " << NombreCasillaModelo390(c).toStdString();
                // A refused box writes no document, so there is nothing more to check.
                continue;
            }
            const QString d = p.documento();
            // An accepted box must leave no element empty, so its group is written whole.
            EXPECT_FALSE(vacio.match(d).hasMatch()) << caso << ": " << vacio.match(d).captured(0).toStdString();
            // An entity has no surnames, so these two are not looked for.
            if (entidad && (clave.casilla == QLatin1String("1_APELLIDO1") || clave.casilla == QLatin1String("1_APELLIDO2")))
                continue;
            EXPECT_TRUE(d.contains(hoja)) << caso << ": " << hoja.toStdString();
        }
    }
    // The rows of page 7 without their CNAE, the joint return's halves, the
    // signer without his tax id, among others.
    EXPECT_GT(refusadas, 20);
}

// The cases the form reaches most: a quota whose base is 0, a rate's quota
// box emptied, the territories without box 94.
TEST(FicheroXmlModelo390, AFigureWithoutTheBoxItsGroupIsWrittenByIsFiledWithThatBoxAt0)
{
    // Sets four boxes in four groups without their partner box, and the territories with box 94 at
    // 0.
    Paginas p;
    p.poner("P4_639_390", 0.0)
        .poner("P4_62_390", -20.0)
        .poner("P4_652_390", 75.0)
        .poner("P2_08_390", 50.0)
        .poner("P2_05_390", 1000.0)
        .poner("P6_87_390", 60.0)
        .poner("P6_88_390", 40.0)
        .poner("P6_84_390", 500.0)
        .poner("P6_94_390", 0.0);
    const QString d = p.documento();
    // par builds the expected six-line block of one rate in one group, indented by blancos spaces
    // (6 by default).
    const auto par = [](const char *grupo, const char *tipo, const char *bi, const char *cuota, int blancos = 6) {
        const QString b(blancos, QLatin1Char(' '));
        return QStringList{b + QStringLiteral("<%1>").arg(QString::fromLatin1(grupo)),
                           b + QStringLiteral("  <%1>").arg(QString::fromLatin1(tipo)),
                           b + QStringLiteral("    <BI>%1</BI>").arg(QString::fromLatin1(bi)),
                           b + QStringLiteral("    <Cuota>%1</Cuota>").arg(QString::fromLatin1(cuota)),
                           b + QStringLiteral("  </%1>").arg(QString::fromLatin1(tipo)),
                           b + QStringLiteral("</%1>").arg(QString::fromLatin1(grupo))}
            .join(QLatin1Char('\n'));
    };
    // Base box 639 at 0 with a quota of -20 gives BI 0 and Cuota -20.
    EXPECT_EQ(elemento(d, "RectifDeducciones"), par("RectifDeducciones", "TipoX", "0", "-20"));
    // A quota of 75 set alone is filed with BI 0.
    EXPECT_EQ(elemento(d, "RectifOpIntragrupo"), par("RectifOpIntragrupo", "TipoX", "0", "75"));
    EXPECT_EQ(elemento(d, "RegBienesUsados"), par("RegBienesUsados", "Tipo4", "0", "50"));
    // A base of 1000 whose quota box is empty gets Cuota 0.
    EXPECT_EQ(elemento(d, "RegOrdinario"), par("RegOrdinario", "Tipo21", "1000", "0"));
    // Boxes 87 and 88 are written as Comun and ArabaAlava next to the sum of 500, with box 94 at
    // 0.
    EXPECT_EQ(elemento(d, "Administraciones"),
              lineas({"  <Administraciones>", "    <Comun>60</Comun>", "    <ArabaAlava>40</ArabaAlava>",
                      "    <SumResultados>500</SumResultados>", "    <ResLiqAnualTerrComun>0</ResLiqAnualTerrComun>",
                      "  </Administraciones>"}));
    // Box 84 alone is filed in LiqAnual: the territories stay out.
    Paginas solo84;
    solo84.poner("P6_84_390", 500.0);
    EXPECT_TRUE(elemento(solo84.documento(), "Administraciones").isEmpty());
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // A file that cannot be opened gives empty bytes, so a missing golden document fails the
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden documents are kept as the agency receives them (CR LF, ISO-8859-1).
void compararConDorado(const QByteArray &bytes, const char *nombre)
{
    // The golden documents sit under the source directory given by NUBRA_SOURCE_DIR.
    const QString ruta = QStringLiteral(NUBRA_SOURCE_DIR "/tests/modelo390/xml/") + QString::fromLatin1(nombre);
    // With NUBRA_ESCRIBIR_DORADOS set, the golden file is overwritten with the bytes just built,
    // so the comparison below then passes. Without it the file is only read.
    if (qEnvironmentVariableIsSet("NUBRA_ESCRIBIR_DORADOS")) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(bytes, leer(ruta)) << nombre;
}

// An empty DatosFicheroModelo390 still writes IdDoc in full, with the year from the argument, plus
// the always-present groups, each empty.
TEST(FicheroXmlModelo390, EmptyReturnAsExactBytes)
{
    // No row in any page and an empty company record.
    DatosFicheroModelo390 vacio;
    const QByteArray bytes = ContenidoXmlModelo390(vacio, CatalogoModelo390(), QStringLiteral("2014"));
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                "<AEATIVA2014>\r\n"
                                "  <IdDoc>\r\n"
                                "    <CodModelo>390</CodModelo>\r\n"
                                "    <Ejercicio>2014</Ejercicio>\r\n"
                                "    <VER>1.2</VER>\r\n"
                                "    <SO>WINDOWS 7</SO>\r\n"
                                "  </IdDoc>\r\n"
                                "  <DatIdent>\r\n"
                                "  </DatIdent>\r\n"
                                "  <Devengo>\r\n"
                                "  </Devengo>\r\n"
                                "  <DatEstadisticos>\r\n"
                                "  </DatEstadisticos>\r\n"
                                "  <RegGeneral>\r\n"
                                "    <BaseImponibleyCuota>\r\n"
                                "    </BaseImponibleyCuota>\r\n"
                                "    <Deducciones>\r\n"
                                "    </Deducciones>\r\n"
                                "  </RegGeneral>\r\n"
                                "  <LiqAnual>\r\n"
                                "  </LiqAnual>\r\n"
                                "  <ResLiquidaciones>\r\n"
                                "  </ResLiquidaciones>\r\n"
                                "  <VolOperaciones>\r\n"
                                "  </VolOperaciones>\r\n"
                                "</AEATIVA2014>\r\n"));
    // All-NULL pages built from the catalogue give the same bytes as no pages at all.
    EXPECT_EQ(Paginas().documento().toLatin1(), bytes);
}

TEST(FicheroXmlModelo390, EveryBoxSetAsExactBytes)
{
    // Each box of pages 2 to 7 holds its own number plus a fraction, each
    // text of page 1 its column's name, so a box in the wrong element shows.
    Paginas p;
    // The entity form is used, so the company name is written as RazonSocial.
    p.entidad(true);
    for (const Casilla &c : CatalogoModelo390().casillas()) {
        const QByteArray columna = c.columna.toLatin1();
        switch (c.tipo) {
        case TipoCasilla::Texto:
            // A text holds its column without the first three and the last four characters, so
            // "P1_1_NIF_390" gives "1_NIF".
            p.poner(columna.constData(), c.columna.mid(3, c.columna.size() - 7));
            break;
        case TipoCasilla::Marca:
            p.poner(columna.constData(), QStringLiteral("X"));
            break;
        case TipoCasilla::Entero:
            // The year is 2014 to match the document's, and every other integer is 7.
            p.poner(columna.constData(), c.columna == QLatin1String("P1_2_EJERCICIO_390") ? 2014 : 7);
            break;
        case TipoCasilla::Fecha:
            p.poner(columna.constData(), QDateTime(QDate(2014, 2, 3), QTime(0, 0)));
            break;
        default:
            // An amount is its box number plus 0.25, so box "84" gives 84.25.
            p.poner(columna.constData(), c.clave.casilla.toDouble() + 0.25);
        }
    }
    // The name is replaced with one holding Ñ and &, so the one-byte encoding and the escaping
    // show in the golden document.
    p.poner("P1_1_NOMBRE_RAZONSOCIAL_390", QStringLiteral("MU\u00D1ECAS & CIA"));
    // The golden file holds the whole document, so any box moved to another element or dropped
    // changes the bytes.
    compararConDorado(p.documento().toLatin1(), "MOD390_todas_las_casillas.xml");
}

} // namespace
