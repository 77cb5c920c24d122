// The field rules of the Modelo 390 fixed-width file and the records' layout
// choices, over page rows given here (no database).
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroModelo390.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The column of the page table that stores the box.
QString columna(const ClaveCasilla &casilla)
{
    // Looks the box up in the current layout's catalogue; the page table stores the box in this
    // column.
    return DisenoModelo390Actual().catalogo.casilla(casilla).columna;
}

// Every box the records read, empty texts and zero amounts.
DatosFicheroModelo390 datosVacios()
{
    // Page by page, every column a field of a record reads; a page number of 0 marks a field side
    // with no box.
    QHash<int, QVariantMap> paginas;
    for (const RegistroFichero &r : DisenoFicheroModelo390())
        for (const CampoFichero &c : r.Campos) {
            for (const ClaveCasilla &casilla : {c.Casilla, c.Casilla2}) {
                if (casilla.pagina == 0)
                    continue;
                // Only signed and unsigned fields are amounts, so only they get 0.0; every other
                // rule gets an empty text.
                const bool importe = c.Regla == ReglaCampo::ConSigno || c.Regla == ReglaCampo::SinSigno;
                paginas[casilla.pagina].insert(columna(casilla), importe ? QVariant(0.0) : QVariant(QString()));
            }
        }
    // Page 1 also needs the year, the filer's tax id and the special-regime column, which are set
    // here beside what the fields read.
    paginas[1].insert(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390"), QString());
    paginas[1].insert(QStringLiteral("P1_2_EJERCICIO_390"), 2016);
    paginas[1].insert(QStringLiteral("P1_1_NIF_390"), QStringLiteral("B12345678"));
    DatosFicheroModelo390 datos;
    for (auto it = paginas.begin(); it != paginas.end(); ++it)
        datos.setPagina(it.key(), it.value());
    return datos;
}

// Gives the record of that page; a page the layout has no record for throws logic_error.
const RegistroFichero &registro(int pagina)
{
    for (const RegistroFichero &r : DisenoFicheroModelo390())
        if (r.Pagina == pagina)
            return r;
    throw std::logic_error("no record");
}

// Writes one field of the given rule and width from box 01 of page 2, stored as P2_01_390; the
// Marca examples show "1" written for a ticked flag and "2" for one left unticked.
QString escribir(ReglaCampo regla, int ancho, const QVariant &valor)
{
    DatosFicheroModelo390 datos;
    datos.setPagina(2, {{QStringLiteral("P2_01_390"), valor}});
    return CampoModelo390(DisenoModelo390Actual(), CampoFichero{1, ancho, regla, {2, "01"}, "1", "2"}, datos);
}

struct Ejemplo {
    const char *caso;
    ReglaCampo regla;
    int ancho;
    QVariant valor;
    const char *escrito;
};

TEST(FicheroModelo390, FieldRules)
{
    // Signed amounts are written as 'N' for below zero or '0' otherwise, then 16 digits of cents,
    // so −1234.5 becomes N followed by 0000000000123450. Rounding to the cent comes first: 12.3456
    // gives 1235, and −0.000001 rounds to 0 and takes no 'N'.
    const Ejemplo ejemplos[] = {
        {"signed negative", ReglaCampo::ConSigno, 17, -1234.5, "N0000000000123450"},
        {"signed zero", ReglaCampo::ConSigno, 17, 0.0, "00000000000000000"},
        {"signed null reads 0", ReglaCampo::ConSigno, 17, QVariant(), "00000000000000000"},
        {"half a cent below zero", ReglaCampo::ConSigno, 17, -0.5, "N0000000000000050"},
        {"sign of the rounded amount", ReglaCampo::ConSigno, 17, -0.000001, "00000000000000000"},
        // 15 significant digits: what a double keeps to the cent.
        {"largest amount", ReglaCampo::ConSigno, 17, 9999999999999.99, "00999999999999999"},
        {"largest negative amount", ReglaCampo::ConSigno, 17, -9999999999999.99, "N0999999999999999"},
        {"nearest hundredth", ReglaCampo::ConSigno, 17, 12.3456, "00000000000001235"},
        {"percentage", ReglaCampo::SinSigno, 5, 45.5, "04550"},
        {"percentage 100", ReglaCampo::SinSigno, 5, 100.0, "10000"},
        {"unsigned: below half a cent is zero", ReglaCampo::SinSigno, 5, -0.001, "00000"},
        {"largest percentage", ReglaCampo::SinSigno, 5, 999.99, "99999"},
        {"text left-aligned", ReglaCampo::BlancosDerecha, 5, QStringLiteral("ana"), "ANA  "},
        {"text cut", ReglaCampo::BlancosDerecha, 3, QStringLiteral("abcdef"), "ABC"},
        {"accents and ñ as stored", ReglaCampo::BlancosDerecha, 6, QStringLiteral("ñandú"), "ñANDú "},
        {"zero-filled", ReglaCampo::CerosIzquierda, 2, QStringLiteral("7"), "07"},
        {"right-aligned blanks", ReglaCampo::BlancosIzquierda, 6, QStringLiteral("b12"), "   B12"},
        {"right-aligned cut keeps the left", ReglaCampo::BlancosIzquierda, 3, QStringLiteral("abcdef"), "ABC"},
        {"date", ReglaCampo::Fecha, 8, QDateTime(QDate(2015, 3, 5), QTime(10, 0)), "05032015"},
        {"no date", ReglaCampo::Fecha, 8, QVariant(), "00000000"},
        {"date not after 30/12/1899", ReglaCampo::Fecha, 8, QDate(1899, 12, 30), "00000000"},
        {"flag ticked", ReglaCampo::Marca, 1, QStringLiteral("X"), "1"},
        {"flag not ticked", ReglaCampo::Marca, 1, QString(), "2"},
        {"flag compares exactly", ReglaCampo::Marca, 1, QStringLiteral("x"), "2"},
    };
    // Texts are upper-cased and padded or cut to the width; the examples keep ñ and accented
    // letters as stored, and dates are written as ddMMyyyy.
    for (const Ejemplo &e : ejemplos)
        EXPECT_EQ(escribir(e.regla, e.ancho, e.valor), QString::fromUtf8(e.escrito)) << e.caso;
}

// An amount with more digits than its field (or than a double keeps to the
// cent), or below zero in a field without sign, stops the file, naming the
// box, rather than being cut or filed as its opposite.
TEST(FicheroModelo390, AnAmountTooLongForItsFieldIsAnError)
{
    // 999.995 rounds to 1000.00, which needs six digits of cents in a field of five.
    const struct {
        ReglaCampo regla;
        int ancho;
        double valor;
    } casos[] = {
        {ReglaCampo::ConSigno, 17, 10000000000000.0},
        {ReglaCampo::ConSigno, 17, -10000000000000.0},
        {ReglaCampo::ConSigno, 17, 1e16},
        {ReglaCampo::ConSigno, 17, 99999999999999999999.0},
        {ReglaCampo::SinSigno, 5, 1000.0},
        {ReglaCampo::SinSigno, 5, -1000.0},
        {ReglaCampo::SinSigno, 5, 999.995},
        // No sign to write: a negative amount would be filed as its opposite.
        {ReglaCampo::SinSigno, 5, -45.5},
        {ReglaCampo::SinSigno, 17, -0.01},
    };
    for (const auto &c : casos) {
        try {
            // The error must be raised before anything is returned.
            escribir(c.regla, c.ancho, c.valor);
            ADD_FAILURE() << "written: " << c.valor;
        } catch (const ErrorModelo390 &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("La casilla 01 de la página 2 no admite el importe ")))
                << e.what();
        }
    }
}

// A field reads its box through the layout's catalogue: a box the layout
// lacks, or one the page's row does not store, stops the file rather than
// filing a blank.
TEST(FicheroModelo390, AFieldWhoseBoxCannotBeReadIsAnError)
{
    DatosFicheroModelo390 datos;
    // Box 9999 is not in the layout, so it fails with or without a row for page 2.
    const CampoFichero ajena{1, 17, ReglaCampo::ConSigno, {2, "9999"}};
    EXPECT_THROW(CampoModelo390(DisenoModelo390Actual(), ajena, datos), ErrorModelo390) << "no row";
    datos.setPagina(2, {{QStringLiteral("P2_01_390"), 1.0}});
    EXPECT_THROW(CampoModelo390(DisenoModelo390Actual(), ajena, datos), ErrorModelo390);
    // Box 02 is in the layout, but the row set below stores only P2_01_390.
    const CampoFichero sinColumna{1, 17, ReglaCampo::ConSigno, {2, "02"}};
    EXPECT_THROW(CampoModelo390(DisenoModelo390Actual(), sinColumna, datos), ErrorModelo390);
    // The same row reads box 01 = 1.0 as 100 cents.
    EXPECT_EQ(CampoModelo390(DisenoModelo390Actual(), CampoFichero{1, 17, ReglaCampo::ConSigno, {2, "01"}}, datos),
              QStringLiteral("00000000000000100"));
}

TEST(FicheroModelo390, RecordsKeepTheirLengths)
{
    // Every record's length is fixed, whatever its fields hold: this data holds zero amounts and
    // empty texts.
    const DatosFicheroModelo390 datos = datosVacios();
    const struct {
        int pagina;
        int longitud;
    } longitudes[] = {{1, 1175}, {2, 1211}, {3, 1398}, {4, 378}, {6, 777}, {7, 776}};
    for (const auto &l : longitudes)
        EXPECT_EQ(RegistroModelo390(DisenoModelo390Actual(), registro(l.pagina), datos).size(), l.longitud) << l.pagina;
    // The whole file built from these records is 6061 characters; the same data with "A123" as the
    // third argument stops with ErrorModelo390.
    EXPECT_EQ(ContenidoFicheroModelo390(DisenoModelo390Actual(), datos, QStringLiteral("A1234567B")).size(), 6061);
    EXPECT_THROW(ContenidoFicheroModelo390(DisenoModelo390Actual(), datos, QStringLiteral("A123")), ErrorModelo390);
}

TEST(FicheroModelo390, FilerTaxIdAndGroupOfPageOne)
{
    const struct {
        const char *nif;
        const char *escrito;
    } nifs[] = {
        {"12345678z", "12345678Z"}, {"B1234567", "0B1234567"}, {"1234567", " 01234567"}, {"1234567890", "123456789"},
    };
    // Page 1 is rebuilt for each tax id, with every column it reads set to an empty text before
    // the columns under test are set.
    for (const auto &n : nifs) {
        DatosFicheroModelo390 datos = datosVacios();
        QVariantMap p1;
        for (const CampoFichero &c : registro(1).Campos)
            for (const ClaveCasilla &casilla : {c.Casilla, c.Casilla2})
                if (casilla.pagina != 0)
                    p1.insert(columna(casilla), QString());
        p1.insert(QStringLiteral("P1_2_EJERCICIO_390"), 2016);
        p1.insert(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390"), QString());
        p1.insert(QStringLiteral("P1_1_NIF_390"), QString::fromLatin1(n.nif));
        p1.insert(QStringLiteral("P1_1_NUMERO_GRUPO_390"), QStringLiteral("123"));
        p1.insert(QStringLiteral("P1_1_DOMINANTE_390"), QStringLiteral("X"));
        p1.insert(QStringLiteral("P1_1_APELLIDO1_390"), QString(70, QLatin1Char('a')));
        datos.setPagina(1, p1);
        const QString r = RegistroModelo390(DisenoModelo390Actual(), registro(1), datos);
        // The tax id takes 9 characters from offset 13: upper-cased, "B1234567" gains a leading 0,
        // "1234567" becomes " 01234567", and a tenth character is cut.
        EXPECT_EQ(r.mid(13, 9), QString::fromLatin1(n.escrito)) << n.nif;
        // Not a group: whatever the group columns hold.
        EXPECT_EQ(r.mid(109, 20), QStringLiteral("0       000         ")) << n.nif;
        // The first surname of 70 'a's becomes 60 'A's: upper-cased and cut to its field.
        EXPECT_EQ(r.mid(22, 60), QString(60, QLatin1Char('A')));

        p1.insert(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390"), QStringLiteral("X"));
        p1.insert(QStringLiteral("P1_1_REG_ESPECIAL_NO_390"), QStringLiteral("X"));
        datos.setPagina(1, p1);
        // Ticking the entity regime and setting the entity flag of the data changes the group
        // field at 109.
        datos.setEntidad(true);
        const QString g = RegistroModelo390(DisenoModelo390Actual(), registro(1), datos);
        EXPECT_EQ(g.mid(109, 11), QStringLiteral("1123    102"));
        // An entity's name field takes the name; the 20 after it are blanks.
        EXPECT_EQ(g.mid(22, 80), QString(80, QLatin1Char(' ')));
    }
}

TEST(FicheroModelo390, PageSixLayoutByTerritory)
{
    // Every page-6 field starts at 0 before the boxes under test are set to distinct values, so
    // each amount can be found by offset.
    DatosFicheroModelo390 datos = datosVacios();
    QVariantMap p6;
    for (const CampoFichero &c : registro(6).Campos)
        if (c.Casilla.pagina != 0)
            p6.insert(columna(c.Casilla), 0.0);
    const double casillas[][2] = {{658, 1.0}, {84, -2.0}, {659, 3.0}, {85, 4.0}, {86, 5.0},
                                  {92, 6.0},  {93, 7.0},  {94, -8.0}};
    for (const auto &c : casillas)
        p6.insert(QStringLiteral("P6_%1_390").arg(int(c[0])), c[1]);
    const auto importe = [](const char *signo, int centimos) {
        return QString::fromLatin1(signo) + QStringLiteral("%1").arg(centimos, 16, 10, QLatin1Char('0'));
    };
    const auto sinSigno = [](int centimos) { return QStringLiteral("%1").arg(centimos, 17, 10, QLatin1Char('0')); };

    // Without a split: no percentage and box 93 empty.
    p6.insert(QStringLiteral("P6_93_390"), 0.0);
    datos.setPagina(6, p6);
    QString r = RegistroModelo390(DisenoModelo390Actual(), registro(6), datos);
    // Unsplit, from offset 12: 658 and 84 signed, 659 and 85 unsigned, then 86 signed, each 17
    // wide, with 127 zeros after them.
    EXPECT_EQ(r.mid(12, 85), importe("0", 100) + importe("N", 200) + sinSigno(300) + sinSigno(400) + importe("0", 500));
    EXPECT_EQ(r.mid(97, 127), QString(127, QLatin1Char('0')));

    // A split: a percentage not 0, or box 93 typed while every percentage
    // is 0 (the window splits the settlement then too).
    p6.insert(QStringLiteral("P6_93_390"), 7.0);
    // With 93 = 7, the layout is split whether Navarra's percentage is 100 or 0.
    for (double navarra : {100.0, 0.0}) {
        p6.insert(QStringLiteral("P6_91_390"), navarra);
        datos.setPagina(6, p6);
        r = RegistroModelo390(DisenoModelo390Actual(), registro(6), datos);
        EXPECT_EQ(r.size(), 777);
        // Split, the first four of those fields are zeros and 86 moves to offset 80; the
        // percentages follow at 97, and at 122 come 658, 84, 92, 659, 93 and 94.
        EXPECT_EQ(r.mid(12, 68), QString(68, QLatin1Char('0'))) << navarra;
        EXPECT_EQ(r.mid(80, 17), importe("0", 500));
        EXPECT_EQ(r.mid(97, 25), QStringLiteral("00000000000000000000")
                                     + (navarra != 0 ? QStringLiteral("10000") : QStringLiteral("00000")))
            << navarra;
        EXPECT_EQ(r.mid(122, 102), importe("0", 100) + importe("N", 200) + importe("0", 600) + sinSigno(300)
                                       + sinSigno(700) + importe("N", 800));
    }
    // A percentage has no sign in the record: a negative one is refused,
    // not filed as its opposite.
    p6.insert(QStringLiteral("P6_91_390"), -100.0);
    datos.setPagina(6, p6);
    // −100 in the unsigned field of 91 stops the record with ErrorModelo390.
    EXPECT_THROW(RegistroModelo390(DisenoModelo390Actual(), registro(6), datos), ErrorModelo390);
}

TEST(FicheroModelo390, FileNameTakesOnlyLettersDigitsDashesAndAFourDigitYear)
{
    // The name is "OPE.", the tax id as stored (case kept), ".390." and the year.
    EXPECT_EQ(NombreFicheroModelo390(QStringLiteral("b1234567x"), QStringLiteral("2016")),
              QStringLiteral("OPE.b1234567x.390.2016"));
    // The dash stays in the name, as the tax id was stored.
    EXPECT_EQ(NombreFicheroModelo390(QStringLiteral("B-23608896"), QStringLiteral("2016")),
              QStringLiteral("OPE.B-23608896.390.2016"));
    // Refused: separators, dots, colons, blanks, an empty tax id, and a year that is not four
    // digits.
    const char *malos[][2] = {{"../../etc", "2016"}, {"B12/3", "2016"}, {"C:B123", "2016"}, {"B.123", "2016"},
                              {"", "2016"},          {"B123", "16"},     {"B123", "2016/"}, {"B123", "20a6"},
                              {"B 123", "2016"},     {"B\\123", "2016"}};
    for (const auto &m : malos)
        EXPECT_THROW(NombreFicheroModelo390(QString::fromLatin1(m[0]), QString::fromLatin1(m[1])), ErrorModelo390)
            << m[0] << " " << m[1];
}

} // namespace
