// The cash-criterion loaders of accrued and deductible VAT against sums
// worked out here, row by row, from the same books: a generated company
// under the regime, a handful of rows that each hit one rule, an empty cash
// book and an empty database.
#include "carga_iva_caja_esperada.h"

#include <gtest/gtest.h>

namespace
{

using namespace esperadoCaja;

// Every box the independent sums name equals the loaded one.
void comparar(const ValoresCasillas &valores, const Casillas &esperado)
{
    // Only the boxes the independent sums name are checked, so a box the loader fills that the
    // sums never mention passes unseen; the streamed page and box name identify the failing one.
    for (const auto &[clave, valor] : esperado)
        EXPECT_EQ(casilla(valores, clave.first, clave.second), valor)
            << "box " << clave.first << "/" << clave.second.toStdString();
}

// Adds the absolute values of a space-separated list of boxes on one page, so a block whose boxes
// hold 100 and -100 gives 200 and not a misleading 0; at() makes a box the sums never name fail
// the lookup instead of counting as zero.
qint64 sumaCasillas(const Casillas &e, int pagina, const char *casillas)
{
    qint64 total = 0;
    for (const QString &c : QString::fromLatin1(casillas).split(QLatin1Char(' ')))
        total += std::llabs(e.at({pagina, c}));
    return total;
}

// Seed, entry count and movement count together fix the generated books, so a change to any of
// them can leave a block empty and fail the reach checks below.
TEST(CargaIvaCriterioCaja, AGeneratedCompanyFillsEveryBlockWithTheSumsOfItsBooks)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 15;
    opciones.vatBookEntries = 700;
    opciones.cashMovements = 240;
    // Without this the company is outside the regime and the cash-criterion blocks have nothing to
    // read.
    opciones.cashCriterion = true;
    const TempDatabase db(opciones);
    const Filas filas(db);
    const Casillas esperado = esperadas(filas);
    // The loaded values are compared with sums built from the rows read back from the same
    // database, not from the options above.
    comparar(cargar(db), esperado);

    // The generated books reach every block, at every rate the blocks read.
    const struct {
        const char *bloque;
        int pagina;
        const char *casillas;
    } bloques[] = {
        {"cash criterion at 4 %", 2, "643 644"},
        {"cash criterion at 10 %", 2, "645 646"},
        {"cash criterion at 21 %", 2, "647 648"},
        {"ordinary, invoices outside the regime with surcharge", 2, "01 03 05"},
        {"surcharge, invoices outside the regime", 2, "36 600 602"},
        {"used goods", 2, "07 09"},
        {"travel agencies", 2, "13"},
        {"intra-community goods and services", 2, "21 23 25 545 547 551"},
        {"other reverse charge", 2, "27"},
        {"interior current goods at 4 %", 3, "190"},
        {"interior current goods at 7 %", 3, "192"},
        {"interior current goods at 8 %", 3, "555"},
        {"interior current goods at 10 %", 3, "603"},
        {"interior current goods at 16 %", 3, "194"},
        {"interior current goods at 18 %", 3, "557"},
        {"interior current goods at 21 %", 3, "605"},
        {"interior investment goods", 3, "50"},
        {"imports", 3, "52"},
        {"imports of investment goods", 4, "54"},
        {"intra-community acquisitions", 4, "56 58 597"},
        {"agriculture", 4, "60"},
        {"period returns", 4, "63 522"},
    };
    // Each block must hold some non-zero amount in the expected sums, so a comparison that passes
    // only because both sides are zero is caught.
    for (const auto &b : bloques)
        EXPECT_NE(sumaCasillas(esperado, b.pagina, b.casillas), 0) << b.bloque << ": the generated books should reach it";

    // What the loaders must leave out is there too.
    const auto hay = [&](const std::function<bool(const Movimiento &)> &f) {
        // Searches the cash-book rows read back by Filas, the same rows the expected sums came
        // from.
        return std::any_of(filas.caja.begin(), filas.caja.end(), f);
    };
    // Each of these checks only that the generated cash book contains a row of a kind the loaders
    // must skip, so the exclusion rules are really exercised by the comparison above.
    EXPECT_TRUE(hay([](const Movimiento &m) { return !m.clase; })) << "movements without their invoice";
    EXPECT_TRUE(hay([](const Movimiento &m) { return m.base < 0; })) << "refunds";
    EXPECT_TRUE(hay([](const Movimiento &m) { return igual(m.tipoX, 1); })) << "movements of entries left out";
    EXPECT_TRUE(hay([](const Movimiento &m) { return igual(m.inversion, 1) && m.lado == QLatin1String("S"); }))
        << "payments of investment goods";
    EXPECT_TRUE(hay([](const Movimiento &m) { return igual(m.clase, 6) && igual(m.casilla44, 0); }))
        << "reverse charge under the regime";
}

// Checks the generated cash book itself, not the loaders: it must reach across the year boundary
// and hold partly collected invoices, or the tests above would not exercise those cases.
TEST(CargaIvaCriterioCaja, MovementsOfOtherYearsAndPartialCollectionsAreInTheGeneratedCashBook)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 15;
    opciones.vatBookEntries = 300;
    opciones.cashMovements = 120;
    opciones.cashCriterion = true;
    const TempDatabase db(opciones);
    const std::unique_ptr<fb::Database> conexion = db.connect();
    fb::Transaction transaccion(conexion.get());
    fb::Statement s(conexion.get(), &transaccion);
    // Reuses one statement for every count; COUNT(*) always returns exactly one row, so front()
    // has a row to read.
    const auto contar = [&](const char *sql) {
        s.setSql(QString::fromLatin1(sql));
        s.execute();
        return s.rows().front().at(0).toInt();
    };
    // Movements dated before and after the year the literals name must exist, so the loaders' date
    // filter has rows to drop.
    EXPECT_GT(contar("SELECT COUNT(*) FROM LIBROCAJA WHERE FECHA_LCAJA < '1/1/2016'"), 0) << "of the year before";
    EXPECT_GT(contar("SELECT COUNT(*) FROM LIBROCAJA WHERE FECHA_LCAJA > '12/31/2016'"), 0) << "of the next year";
    // An invoice counts as collected in part when its base exceeds the sum of its movements by
    // more than 0.001; invoices without any movement give a NULL sum and are not counted.
    EXPECT_GT(contar("SELECT COUNT(*) FROM BASESLIBROIVA B WHERE B.BASEIMPONIBLE_BIVA > 0 AND "
                     "B.BASEIMPONIBLE_BIVA - 0.001 > (SELECT SUM(C.BASEIMPONIBLE_LCAJA) FROM LIBROCAJA C "
                     "WHERE C.ID_BASELIBROIVA_LCAJA = B.IDBASESLIBROIVA_BIVA)"),
              0)
        << "collected in part";
    // The reverse must never happen: no invoice may have movements whose bases add up to more than
    // its own base, allowing the same 0.001 margin.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM BASESLIBROIVA B WHERE B.BASEIMPONIBLE_BIVA > 0 AND "
                     "B.BASEIMPONIBLE_BIVA + 0.001 < (SELECT SUM(C.BASEIMPONIBLE_LCAJA) FROM LIBROCAJA C "
                     "WHERE C.ID_BASELIBROIVA_LCAJA = B.IDBASESLIBROIVA_BIVA)"),
              0)
        << "never more than the invoice";
    // Nothing was written, so the transaction is only rolled back.
    transaccion.rollback();
}

// One case per rule the Parts single out: the rows it adds and the boxes it
// must move, on top of the independent sums.
TEST(CargaIvaCriterioCaja, EachRuleOfTheBlocksHoldsForItsOwnRows)
{
    // Starts from an empty database, so every row the loaders see comes from the script below.
    const TempDatabase db;
    // VAT types: 1 ordinary 21 %, 2 surcharge 21 % + 5.2, 3 reverse charge
    // kept out of 27/28, 4 reverse charge to 27/28, 5 ordinary 10 % + 1.4,
    // 6 ordinary 4 %.
    QString script = QStringLiteral(
        "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (1, 0);\n"
        "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (2, 0);\n"
        "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (3, 0);\n"
        "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (4, 1);\n"
        "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (5, 0);\n"
        "INSERT INTO TABLAIVA (IDTABLAIVA_IVA, MOD303_CASILLA_44_SN_IVA) VALUES (6, 0);\n");
    // One row per rule; a case with an empty lado writes no invoice and its movements reference no
    // invoice line.
    struct Caso {
        const char *que;
        // The invoice line (lado empty: a movement without its invoice).
        const char *lado;
        int tipoX;
        int criterioCaja;
        int clase;
        double iva;
        double recargo;
        double base;
        int deducible;
        const char *inversion; // SQL text: "0", "1" or "NULL"
        const char *bienServicio;
        int tipoIva;
        // Movements of the cash book for it: side and base of each (0: none).
        const char *ladoCaja;
        double cobro1;
        double cobro2;
    };
    // Every case is still compared with the independent sums below; the written-out figures
    // further down add a second check that does not share their rules.
    const Caso casos[] = {
        {"sale at 21 % collected in part", "R", 0, 1, 1, 21, 0, 1000, 1, "0", "S", 1, "R", 300, 200},
        {"sale at 21 % outside the regime without surcharge: nowhere", "R", 0, 0, 1, 21, 0, 5000, 1, "0", "S", 1,
         "", 0, 0},
        {"sale at 21 % with surcharge, collected", "R", 0, 1, 1, 21, 5.2, 400, 1, "0", "B", 2, "R", 100, 0},
        {"sale at 21 % with surcharge outside the regime: ordinary and surcharge", "R", 0, 0, 1, 21, 5.2, 250, 1, "0",
         "B", 2, "", 0, 0},
        {"sale at 10 % with surcharge outside the regime, no movement of its type: nowhere", "R", 0, 0, 1, 10, 1.4,
         700, 1, "0", "B", 5, "", 0, 0},
        {"sale at 10 % collected, refund left out", "R", 0, 1, 1, 10, 0, 200, 1, "0", "B", 6, "R", 50, -20},
        {"movement at 4 % without its invoice", "", 0, 0, 0, 4, 0, 0, 0, "NULL", "", 0, "R", 80, 0},
        {"sale of an entry left out", "R", 1, 1, 1, 21, 0, 900, 1, "0", "S", 1, "R", 900, 0},
        {"reverse charge sold under the regime", "R", 0, 1, 6, 21, 0, 600, 1, "0", "S", 3, "R", 600, 0},
        {"reverse charge to 27/28, any sign", "R", 0, 0, 6, 21, 0, -30, 0, "0", "S", 4, "", 0, 0},
        {"purchase at 16 % paid in part", "S", 0, 1, 1, 16, 0, 500, 1, "0", "B", 1, "S", 100, 0},
        {"purchase at 16 % outside the regime joins it", "S", 0, 0, 1, 16, 0, 40, 1, "0", "B", 1, "", 0, 0},
        {"purchase at 18 % outside the regime, no movement at 18 %: nowhere", "S", 0, 0, 1, 18, 0, 60, 1, "0", "B", 1,
         "", 0, 0},
        {"movement at 7 % without its invoice: current goods", "", 0, 0, 0, 7, 0, 0, 0, "NULL", "", 0, "S", 70, 0},
        {"investment good paid", "S", 0, 1, 1, 21, 0, 3000, 1, "1", "B", 1, "S", 1000, 0},
        {"investment good outside the regime joins it", "S", 0, 0, 1, 21, 0, 2000, 1, "1", "B", 1, "", 0, 0},
        {"reverse charge bought under the regime", "S", 0, 1, 6, 10, 0, 300, 1, "NULL", "S", 3, "S", 300, 0},
        {"reverse charge bought outside the regime, not deductible, joins it", "S", 0, 0, 6, 10, 0, 90, 0, "0", "S",
         3, "", 0, 0},
        {"import of an investment good: its own block only", "S", 0, 0, 2, 21, 0, 1500, 1, "1", "B", 1, "", 0, 0},
        {"import rectified: lowers the block", "S", 0, 0, 2, 10, 0, -100, 1, "0", "B", 1, "", 0, 0},
        {"intra-community investment good rectified: left out", "S", 0, 0, 5, 21, 0, -400, 1, "1", "B", 1, "", 0, 0},
        {"agriculture rectified: lowers 60/61", "S", 0, 0, 3, 12, 0, -50, 1, "0", "B", 1, "", 0, 0},
        {"surcharge 1.75 % under the regime", "R", 0, 1, 1, 21, 1.75, 200, 1, "0", "B", 1, "", 0, 0},
    };
    // id numbers the cases and is also the id of both the LIBROIVA entry and its single
    // BASESLIBROIVA line; movimiento numbers only the cash-book rows actually written.
    int id = 0, movimiento = 0;
    for (const Caso &c : casos) {
        ++id;
        // A case without an invoice still consumes an id, so ids stay aligned with the position in
        // casos.
        if (*c.lado) {
            // Rounds to the cent as the book stores it: base 1000 at 21 gives round(21000)/100 =
            // 210, and a surcharge of 5.2 on 400 gives round(2080)/100 = 20.8.
            const double cuota = std::round(c.base * c.iva) / 100.0;
            const double recargo = std::round(c.base * c.recargo) / 100.0;
            script += QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA, "
                                     "ESCRITERIOCAJASN_LIVA) VALUES (%1, '%2', %3, %4);\n")
                          .arg(id)
                          .arg(QLatin1String(c.lado))
                          .arg(c.tipoX)
                          .arg(c.criterioCaja);
            script +=
                QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, ID_TABLAIVA_BIVA, "
                               "BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, PORCENTAJERECARGO_BIVA, "
                               "IMPORTERECARGO_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, INVERSIONSN_BIVA, "
                               "BIEN_O_SERVICIO_BIVA) VALUES (%1, %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, '%11');\n")
                    .arg(id)
                    .arg(c.tipoIva)
                    .arg(c.base, 0, 'f', 2)
                    .arg(c.iva, 0, 'f', 2)
                    .arg(cuota, 0, 'f', 2)
                    .arg(c.recargo, 0, 'f', 2)
                    .arg(recargo, 0, 'f', 2)
                    .arg(c.clase)
                    .arg(c.deducible)
                    .arg(QLatin1String(c.inversion))
                    .arg(QLatin1String(c.bienServicio));
        }
        // Up to two movements per case; a zero is skipped and a negative one is written, which is
        // how the refund of -20 reaches the cash book.
        for (double cobro : {c.cobro1, c.cobro2}) {
            if (cobro == 0)
                continue;
            // The movement's quota is worked out the same way as the invoice's: 300 collected at
            // 21 gives round(6300)/100 = 63.
            script += QStringLiteral("INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_BASELIBROIVA_LCAJA, "
                                     "SOPOR_REPER_LCAJA, BASEIMPONIBLE_LCAJA, PORCENTAJEIVA_LCAJA, IMPORTEIVA_LCAJA) "
                                     "VALUES (%1, %2, '%3', %4, %5, %6);\n")
                          .arg(++movimiento)
                          .arg(*c.lado ? QString::number(id) : QStringLiteral("NULL"))
                          .arg(QLatin1String(c.ladoCaja))
                          .arg(cobro, 0, 'f', 2)
                          .arg(c.iva, 0, 'f', 2)
                          .arg(std::round(cobro * c.iva) / 100.0, 0, 'f', 2);
        }
    }
    // One stored period return: its -10.5 must reach box 29 and its 3.25 box 62.
    script += QStringLiteral("INSERT INTO MODELO303_RECC (IDMODELO303_RECC_303, PERIODO_303, C14_RG_MOD_BASE_303, "
                             "C41_RG_DE_CUOTA_303) VALUES (1, 1, -10.5, 3.25);\n");
    // The script inserts into tables the test user may not write, so it runs under the admin name.
    db.run(script, TempDatabase::adminName());

    const ValoresCasillas valores = cargar(db);
    // The independent sums read the rows back from the database, so they see exactly what the
    // script wrote.
    comparar(valores, esperadas(Filas(db)));

    // The same figures written out, so that a rule wrong in both the loader
    // and the sums above still shows.
    const struct {
        int pagina;
        const char *casilla;
        double valor;
    } esperados[] = {
        {2, "647", 300 + 200 + 100 + 600}, {2, "648", 63 + 42 + 21 + 126},
        {2, "05", 250},                    {2, "06", 52.5},
        {2, "601", 250},                   {2, "602", 13},
        {2, "645", 50},                    {2, "646", 5},
        {2, "03", 0},                      {2, "599", 0},
        {2, "643", 80},                    {2, "644", 3.2},
        {2, "27", -30},                    {2, "28", -6.3},
        {2, "41", 200},                    {2, "42", 3.5},
        {2, "29", -10.5},                  {3, "194", 140},
        {3, "195", 22.4},                  {3, "557", 0},
        {3, "192", 70},                    {3, "193", 4.9},
        {3, "613", 3000},                  {3, "614", 630},
        {3, "603", 390},                   {3, "604", 39},
        {3, "619", -100},                  {3, "621", 0},
        {4, "625", 1500},                  {4, "633", 0},
        {4, "60", -50},                    {4, "61", -6},
        {4, "62", 3.25},
    };
    // centimos turns the written figure into the same unit the comparison reads, so 52.5 and the
    // loaded amount are compared without float noise.
    for (const auto &e : esperados)
        EXPECT_EQ(casilla(valores, e.pagina, QString::fromLatin1(e.casilla)), centimos(e.valor))
            << e.pagina << "/" << e.casilla;
}

// With no cash movements, the boxes fed by the cash book must be zero while boxes fed only by the
// VAT book still load.
TEST(CargaIvaCriterioCaja, AnEmptyCashBookLeavesTheInteriorBoxesAtZero)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 15;
    opciones.vatBookEntries = 300;
    // The only difference from the other generated company is that the cash book is left empty.
    opciones.cashMovements = 0;
    opciones.cashCriterion = true;
    const TempDatabase db(opciones);
    const ValoresCasillas valores = cargar(db);
    comparar(valores, esperadas(Filas(db)));
    // Accrued boxes of page 2, including the cash-criterion pairs and the surcharge pairs, all
    // expected at zero.
    for (const char *c : {"01", "02", "03", "04", "05", "06", "643", "644", "645", "646", "647", "648", "35", "36",
                          "599", "600", "601", "602"})
        EXPECT_EQ(casilla(valores, 2, QString::fromLatin1(c)), 0) << "2/" << c;
    // Deductible totals of page 3 that, per this test, come from the cash book alone.
    for (const char *c : {"48", "49", "50", "51"})
        EXPECT_EQ(casilla(valores, 3, QString::fromLatin1(c)), 0) << "3/" << c;
    // Not zero: this block is read from the VAT book, so emptying the cash book must not empty it.
    EXPECT_NE(casilla(valores, 3, QStringLiteral("52")), 0) << "imports come from the VAT book alone";
}

// With no rows at all, every box the loader produced must be zero, not absent or left over.
TEST(CargaIvaCriterioCaja, AnEmptyDatabaseGivesZeros)
{
    const TempDatabase db;
    const ValoresCasillas valores = cargar(db);
    // Walks every page and box the loader returned, so boxes outside the named blocks are checked
    // too.
    for (const auto &[pagina, casillas] : valores.paginas()) {
        for (const auto &[numero, valor] : casillas)
            EXPECT_EQ(valor.toDouble(), 0.0) << pagina << "/" << numero.toStdString();
    }
}

} // namespace
