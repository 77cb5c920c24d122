// The box catalogue of the current layout against the stored return's
// tables and the editing rules, and the box-value map's column conversion.
#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/ArbolXmlModelo390.h"
#include "modelo390/engine/CampoFichero.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Every test below reads the current layout's catalogue through this reference.
const CatalogoCasillas &catalogo()
{
    return CatalogoModelo390();
}

// Collects the numbers of the boxes on a page whose rule bitmask shares any bit with regla.
// Returning a set lets callers compare memberships without regard to catalogue order.
std::set<QString> casillasCon(int pagina, unsigned regla)
{
    std::set<QString> resultado;
    for (const Casilla *c : catalogo().pagina(pagina)) {
        if (c->reglas & regla)
            resultado.insert(c->clave.casilla);
    }
    return resultado;
}

std::set<QString> lista(const char *texto)
{
    std::set<QString> resultado;
    for (const QString &s : QString::fromLatin1(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        resultado.insert(s);
    return resultado;
}

// The page counts add up to 86 + 87 + 80 + 76 + 86 + 36 + 41 = 492. Because this equals the
// catalogue's size, no box lies outside pages 1 to 7.
TEST(CatalogoModelo390, HoldsEveryColumnOfTheSevenPageTables)
{
    // Columns of MODELO390_P1 to P7 after every upgrade list.
    const std::map<int, int> columnas = {{1, 86}, {2, 87}, {3, 80}, {4, 76}, {5, 86}, {6, 36}, {7, 41}};
    for (const auto &[pagina, cuantas] : columnas)
        EXPECT_EQ(int(catalogo().pagina(pagina).size()), cuantas) << "page " << pagina;
    EXPECT_EQ(catalogo().casillas().size(), 492u);
}

TEST(CatalogoModelo390, ColumnsFollowTheNamingOfTheirPage)
{
    // Matches "P", a page digit from 2 to 7, an underscore, the box (digits or an upper-case
    // name), then "_390". Group 1 is the page and group 2 is the box.
    const QRegularExpression numerada(QStringLiteral("^P([2-7])_([0-9]+|[A-Z0-9_]+)_390$"));
    int acabadas190 = 0;
    for (const Casilla &c : catalogo().casillas()) {
        // Page-1 columns are "P1_" followed by the box and a four-character suffix. mid(3, size -
        // 7) removes both ends: "P1_1_CP_190" has 11 characters, so mid(3, 4) gives "1_CP".
        // Exactly four of these columns end in "_190" instead of "_390".
        if (c.clave.pagina == 1) {
            EXPECT_TRUE(c.columna.startsWith(QLatin1String("P1_"))) << c.columna.toStdString();
            EXPECT_EQ(c.columna.mid(3, c.columna.size() - 7), c.clave.casilla);
            acabadas190 += c.columna.endsWith(QLatin1String("_190"));
            continue;
        }
        const QRegularExpressionMatch m = numerada.match(c.columna);
        ASSERT_TRUE(m.hasMatch()) << c.columna.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), c.clave.pagina);
        EXPECT_EQ(m.captured(2), c.clave.casilla);
        // Looking up the lower-cased column must return the very same entry, compared by address.
        EXPECT_EQ(catalogo().buscarColumna(c.columna.toLower()), &c) << "any case finds the column";
    }
    EXPECT_EQ(acabadas190, 4);
    EXPECT_EQ(catalogo().casilla({2, QStringLiteral("01")}).columna, QStringLiteral("P2_01_390"));
    EXPECT_EQ(catalogo().casilla({2, QStringLiteral("545")}).columna, QStringLiteral("P2_545_390"));
}

TEST(CatalogoModelo390, BaseRuleMembersCarryTheirRatesAndAQuotaBoxAfterThem)
{
    // Each row lists one page's base-rule boxes and, in the same order, their tags, both separated
    // by spaces. A tag of 0 marks the page-2 bases without a rate (27, 29, 649, 31, 43, 45).
    const struct {
        int pagina;
        const char *casillas;
        const char *tags;
    } miembros[] = {
        {2, "01 03 05 500 502 504 643 645 647 07 09 11 13 21 23 25 545 547 551 35 599 601 41 27 29 649 31 43 45",
         "4 10 21 4 10 21 4 10 21 4 10 21 21 4 10 21 4 10 21 5 14 52 175 0 0 0 0 0 0"},
        {3, "190 603 605 196 611 613 202 619 621 506 607 609 514 615 617", "4 10 21 4 10 21 4 10 21 4 10 21 4 10 21"},
        {4, "208 623 625 214 627 629 220 631 633 587 635 637", "4 10 21 4 10 21 4 10 21 4 10 21"},
        {7, "654 656", "4 4"},
    };
    for (const auto &m : miembros) {
        const QStringList casillas = QString::fromLatin1(m.casillas).split(QLatin1Char(' '));
        const QStringList tags = QString::fromLatin1(m.tags).split(QLatin1Char(' '));
        // The lists are indexed in parallel below, so unequal lengths stop the page here.
        ASSERT_EQ(casillas.size(), tags.size());
        // Compares the sets so that the base rule applies to exactly these boxes on the page, no
        // more and no fewer.
        EXPECT_EQ(casillasCon(m.pagina, ReglaBase), std::set<QString>(casillas.begin(), casillas.end()))
            << "page " << m.pagina;
        for (int i = 0; i < casillas.size(); ++i) {
            const Casilla &base = catalogo().casilla({m.pagina, casillas[i]});
            EXPECT_EQ(base.tag, tags[i].toInt()) << casillas[i].toStdString();
            EXPECT_EQ(base.tipo, TipoCasilla::Base) << casillas[i].toStdString();
            // The quota box is the next number, two digits at least.
            const QString cuota = QStringLiteral("%1").arg(casillas[i].toInt() + 1, 2, 10, QLatin1Char('0'));
            // The quota number comes from adding one to the base and padding to two digits: base
            // "01" gives "02" and "645" gives "646".
            const Casilla *c = catalogo().buscar(m.pagina, cuota);
            ASSERT_NE(c, nullptr) << casillas[i].toStdString();
            EXPECT_EQ(c->tipo, m.pagina == 2 && cuota == QLatin1String("34") ? TipoCasilla::Total : TipoCasilla::Cuota);
        }
    }
    // The percentage is read from the tags shown above: tag 175 gives 1.75, tag 5 gives 0.5 and
    // tag 21 gives 21.0.
    EXPECT_DOUBLE_EQ(catalogo().casilla({2, QStringLiteral("41")}).porcentaje(), 1.75);
    EXPECT_DOUBLE_EQ(catalogo().casilla({2, QStringLiteral("35")}).porcentaje(), 0.5);
    EXPECT_DOUBLE_EQ(catalogo().casilla({2, QStringLiteral("05")}).porcentaje(), 21.0);
}

TEST(CatalogoModelo390, QuotaRuleMembersAreThoseOfTheForm)
{
    // Like the base rule, the quota rule is checked as an exact set of boxes per page. Page 7 has
    // none, and page 6 uses its own rule instead.
    EXPECT_EQ(casillasCon(2, ReglaCuota), lista("02 04 06 501 503 505 644 646 648 08 10 12 14 22 24 26 546 548 552 28 "
                                               "30 650 32 34 36 600 602 42 44 46"));
    EXPECT_EQ(casillasCon(3, ReglaCuota), lista("191 604 606 197 612 614 203 620 622"));
    EXPECT_EQ(casillasCon(4, ReglaCuota),
              lista("209 624 626 215 628 630 221 632 634 588 636 638 61 661 62 652 63 522"));
    EXPECT_TRUE(casillasCon(7, ReglaCuota).empty());
    EXPECT_EQ(casillasCon(6, ReglaPagina6),
              lista("85 87 88 89 90 91 93 99 653 103 104 105 110 112 100 101 102 227 228 106 107"));
}

TEST(CatalogoModelo390, ShownAndReadOnlyBoxesFollowTheForm)
{
    // Each case gives a box's expected shown and read-only flags. Page 2's box 33 is shown and
    // editable, page 3's box 48 is shown but read-only, and page 1's FECHAALTA is hidden.
    const struct {
        int pagina;
        const char *casilla;
        bool visible;
        bool soloLectura;
    } casos[] = {
        {2, "33", true, false},  {2, "47", true, false},   {2, "535", false, false}, {2, "37", false, false},
        {3, "48", true, true},   {3, "192", false, false}, {3, "557", false, false}, {3, "506", true, true},
        {3, "508", false, false}, {4, "575", false, false}, {4, "64", true, true},   {4, "60", true, false},
        {5, "83", false, false}, {6, "84", true, true},    {6, "108", true, false},  {6, "524", true, true},
        {1, "2_EJERCICIO", true, true}, {1, "FECHAALTA", false, false}, {1, "1_APELLIDO2", false, false},
    };
    for (const auto &c : casos) {
        const Casilla &casilla = catalogo().casilla({c.pagina, QString::fromLatin1(c.casilla)});
        EXPECT_EQ(casilla.visible, c.visible) << c.pagina << "/" << c.casilla;
        EXPECT_EQ(casilla.soloLectura, c.soloLectura) << c.pagina << "/" << c.casilla;
    }
    // On top of the cases above, every box of page 5 must be hidden.
    for (const Casilla *c : catalogo().pagina(5))
        EXPECT_FALSE(c->visible) << c->columna.toStdString();
}

TEST(CatalogoModelo390, TotalsKnowTheBoxesThatEnterThem)
{
    // Reports whether the box's entraEn list holds the given total's key. The total may be on
    // another page, as with 3/513 entering 4/64 and 2/535 entering 6/227.
    const auto entra = [](int pagina, const char *casilla, int paginaTotal, const char *total) {
        const Casilla &c = catalogo().casilla({pagina, QString::fromLatin1(casilla)});
        const ClaveCasilla destino{paginaTotal, QString::fromLatin1(total)};
        return std::find(c.entraEn.begin(), c.entraEn.end(), destino) != c.entraEn.end();
    };
    EXPECT_TRUE(entra(2, "645", 2, "33"));
    EXPECT_FALSE(entra(2, "645", 2, "34")) << "a base never enters the total quotas";
    EXPECT_TRUE(entra(2, "34", 2, "47"));
    EXPECT_TRUE(entra(4, "661", 4, "64")) << "although the caption of 64 omits it";
    EXPECT_TRUE(entra(3, "513", 4, "64"));
    EXPECT_TRUE(entra(3, "192", 3, "48")) << "hidden boxes still count";
    EXPECT_TRUE(entra(2, "535", 6, "227"));
    EXPECT_FALSE(entra(2, "46", 2, "34"));

    // Box 65 of page 4 is the difference of two terms: the second term has signo -1.
    const SumaCasillas &resultado = catalogo().suma({4, QStringLiteral("65")});
    ASSERT_EQ(resultado.terminos.size(), 2u);
    EXPECT_EQ(resultado.terminos[1].signo, -1);
    EXPECT_FALSE(catalogo().suma({6, QStringLiteral("86")}).redondeada);
    // Asking for the sum of a box that is not a total throws instead of returning an empty sum.
    EXPECT_THROW(catalogo().suma({2, QStringLiteral("01")}), ErrorModelo390);
}

TEST(CatalogoCasillas, RefusesRepeatedBoxesAndSumsOverMissingBoxes)
{
    // Builds a bare entry with only a key and a column, enough to exercise the constructor's
    // checks.
    const auto casilla = [](int pagina, const char *numero, const char *columna) {
        Casilla c;
        c.clave = {pagina, QString::fromLatin1(numero)};
        c.columna = QString::fromLatin1(columna);
        return c;
    };
    EXPECT_THROW(CatalogoCasillas({casilla(2, "01", "A"), casilla(2, "01", "B")}, {}), ErrorModelo390);
    EXPECT_THROW(CatalogoCasillas({casilla(2, "01", "A"), casilla(2, "02", "A")}, {}), ErrorModelo390);
    SumaCasillas suma;
    suma.destino = {2, QStringLiteral("02")};
    // The second term names box 3/01, which the catalogue does not hold, so construction throws.
    // After pop_back only 2/01 remains and construction succeeds. The constructor then records
    // destination 2/02 in the entraEn list of 2/01, which gives the size of 1.
    suma.terminos = {{{2, QStringLiteral("01")}, 1}, {{3, QStringLiteral("01")}, 1}};
    EXPECT_THROW(CatalogoCasillas({casilla(2, "01", "A"), casilla(2, "02", "B")}, {suma}), ErrorModelo390);
    suma.terminos.pop_back();
    const CatalogoCasillas bueno({casilla(2, "01", "A"), casilla(2, "02", "B")}, {suma});
    EXPECT_EQ(bueno.casilla({2, QStringLiteral("01")}).entraEn.size(), 1u);
}

TEST(ValoresCasillas, PageColumnsGoInAndComeBackUnchanged)
{
    QVariantMap fila = {{QStringLiteral("P2_01_390"), 1000.0},
                        {QStringLiteral("p2_02_390"), 40.0},
                        {QStringLiteral("P2_31_390"), QVariant()}};
    ValoresCasillas valores;
    // Columns are matched regardless of case, so the lower-case "p2_02_390" is read as box 02 of
    // page 2.
    valores.leerColumnas(catalogo(), 2, fila);
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("01")), 1000.0);
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("02")), 40.0);
    // A NULL column is stored and counts as present, with amount 0. A box never read also has
    // amount 0, but its valor is invalid, so contiene and valor are what tell the two cases apart.
    EXPECT_TRUE(valores.contiene({2, QStringLiteral("31")}));
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("31")), 0.0) << "NULL reads as 0";
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("33")), 0.0) << "a missing box reads as 0";
    EXPECT_FALSE(valores.valor({2, QStringLiteral("33")}).isValid());

    // Writes back only the boxes stored for page 2, which gives 3 columns under the catalogue's
    // spelling: "p2_02_390" comes back as "P2_02_390". Page 3 yields an empty map.
    const QVariantMap vuelta = valores.columnas(catalogo(), 2);
    EXPECT_EQ(vuelta.size(), 3);
    EXPECT_EQ(vuelta.value(QStringLiteral("P2_02_390")).toDouble(), 40.0);
    EXPECT_TRUE(vuelta.contains(QStringLiteral("P2_31_390")));
    EXPECT_TRUE(valores.columnas(catalogo(), 3).isEmpty());

    // Reading the written columns back gives an equal map, so the round trip loses nothing, the
    // NULL box included.
    ValoresCasillas otra;
    otra.leerColumnas(catalogo(), 2, vuelta);
    EXPECT_TRUE(otra == valores);

    // A page-1 column with the "_190" suffix maps to its box in the same way.
    valores.leerColumnas(catalogo(), 1, {{QStringLiteral("P1_1_CP_190"), QStringLiteral("28013")}});
    EXPECT_EQ(valores.valor({1, QStringLiteral("1_CP")}).toString(), QStringLiteral("28013"));
}

TEST(ValoresCasillas, RefusesColumnsOfAnotherPageOrOfNoPage)
{
    ValoresCasillas valores;
    // A page-2 column read as page 3 throws, and so does a column naming no box. asignar accepts
    // the unknown box 9999, but columns() then throws when it finds no column for it.
    EXPECT_THROW(valores.leerColumnas(catalogo(), 3, {{QStringLiteral("P2_01_390"), 1.0}}), ErrorModelo390);
    EXPECT_THROW(valores.leerColumnas(catalogo(), 2, {{QStringLiteral("P2_9999_390"), 1.0}}), ErrorModelo390);
    valores.asignar(2, QStringLiteral("9999"), 1.0);
    EXPECT_THROW(valores.columnas(catalogo(), 2), ErrorModelo390);
}

} // namespace

namespace {

// The fixed-width file files what the form shows: every box a record reads
// is a box of the layout, and every shown box of a filed page is read by a
// record, but for the page-1 answers the record design has no place for.
TEST(CatalogoModelo390, FiledBoxesAndTheFileLayoutAgree)
{
    // Checks the current layout's design: the boxes its fixed-width records read against its own
    // catalogue.
    const DisenoModelo390 &diseno = DisenoModelo390Actual();
    std::set<ClaveCasilla> leidas;
    for (const RegistroFichero &r : diseno.registrosFichero) {
        for (const CampoFichero &c : r.Campos) {
            // Each file field names up to two boxes. A key on page 0 is skipped and is neither
            // looked up nor counted as read.
            for (const ClaveCasilla &clave : {c.Casilla, c.Casilla2}) {
                if (clave.pagina == 0)
                    continue;
                EXPECT_NE(diseno.catalogo.buscar(clave), nullptr)
                    << "record " << r.Pagina << " reads " << clave.pagina << "/" << clave.casilla.toStdString();
                leidas.insert(clave);
            }
        }
    }
    // These four page-1 boxes are shown but have no field in the record design, so they are left
    // out of the coverage check.
    const std::set<ClaveCasilla> sinSitio = {
        {1, QStringLiteral("1_ULTPERI_REGESP_SI")}, {1, QStringLiteral("1_ULTPERI_REGESP_NO")},
        {1, QStringLiteral("4_PJ_PROVINCIA")}, {1, QStringLiteral("4_PJ_FECHA")}};
    // Only pages that have a record are checked, and hidden boxes are not required to be read.
    for (const RegistroFichero &r : diseno.registrosFichero) {
        for (const Casilla *c : diseno.catalogo.pagina(r.Pagina)) {
            if (c->visible && !sinSitio.count(c->clave)) {
                EXPECT_TRUE(leidas.count(c->clave)) << c->clave.pagina << "/" << c->clave.casilla.toStdString();
            }
        }
    }
}

} // namespace

namespace {

// Walks the XML tree depth first and gathers the key of every node that has a field, from all
// levels.
void clavesArbol(const std::vector<NodoXml> &Nodos, std::set<ClaveCasilla> &Claves)
{
    for (const NodoXml &n : Nodos) {
        if (n.tieneCampo())
            Claves.insert(n.campo);
        clavesArbol(n.hijos, Claves);
    }
}

// Where the catalogue says a shown figure of pages 2 to 7 has a place, each
// file has a field for it, and where it says none, none: the fixed-width
// record design from 2015 and the XML tree of 2013 and 2014. The window
// offers a box and the confirmation refuses it by what the catalogue says.
TEST(CatalogoModelo390, TheFilesHaveAPlaceForEveryShownFigureTheCatalogueSaysTheyHave)
{
    // Both keys of every field go in, page 0 included; only keys on pages 2 to 7 are looked up
    // later.
    std::set<ClaveCasilla> anchoFijo, xml;
    for (const RegistroFichero &r : DisenoFicheroModelo390())
        for (const CampoFichero &c : r.Campos) {
            anchoFijo.insert(c.Casilla);
            anchoFijo.insert(c.Casilla2);
        }
    // The XML tree is the one built for "2014".
    clavesArbol(ArbolXmlModelo390(QStringLiteral("2014")), xml);
    QStringList sinSitioXml;
    for (const Casilla &c : catalogo().casillas()) {
        // Only shown boxes on pages 2 to 7 whose type carries an amount are compared.
        if (!c.visible || c.clave.pagina < 2 || !LlevaImporte(c.tipo))
            continue;
        const std::string caja = c.columna.toStdString();
        // tieneSitio must agree exactly with each file: true where the file has a field for the
        // box and false where it has none.
        EXPECT_EQ(c.tieneSitio(FicheroAnchoFijo), anchoFijo.count(c.clave) > 0) << caja;
        EXPECT_EQ(c.tieneSitio(FicheroXml), xml.count(c.clave) > 0) << caja;
        if (!c.tieneSitio(FicheroXml))
            sinSitioXml << c.columna;
    }
    // The boxes without an XML field are listed in catalogue order, because QStringList comparison
    // depends on order.
    EXPECT_EQ(sinSitioXml, (QStringList{QStringLiteral("P4_660_390"), QStringLiteral("P4_661_390"),
                                        QStringLiteral("P6_658_390"), QStringLiteral("P6_659_390"),
                                        QStringLiteral("P6_662_390")}));
}

} // namespace
