// The general-regime loaders of accrued and deductible VAT against sums
// worked out here, line by line, from the same rows: a generated company, a
// handful of lines that each hit one rule, and an empty book.
#include "carga_iva_esperada.h"

#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/CargaIvaDeducible.h"
#include "modelo390/engine/CargaIvaDevengado.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace
{

using namespace esperado390;

// A generated company with a fixed seed; changing the seed or the entry count can leave a block
// empty and fail the reach check.
TEST(CargaIvaRegimenGeneral, AGeneratedCompanyFillsEveryBlockWithItsBookSums)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 390;
    opciones.vatBookEntries = 700;
    const TempDatabase db(opciones);
    const Carga carga(db);
    // true: the generated book must reach every block, not just agree with the sums.
    compararBloques(carga, true);
    compararDeclaracionesYTotales(carga);
    EXPECT_NE(carga.casilla(2, QStringLiteral("05")), 0);
    EXPECT_NE(carga.casilla(4, QStringLiteral("63")), 0) << "the fixture regularises investment goods";
    EXPECT_NE(carga.casilla(4, QStringLiteral("522")), 0) << "and the pro-rata";
}

// With no lines and no period returns, every box of pages 2 to 4 must be zero.
TEST(CargaIvaRegimenGeneral, AnEmptyBookAndNoPeriodReturnsGiveZeros)
{
    const TempDatabase db;
    const Carga carga(db);
    for (const auto &[pagina, casillas] : carga.valores.paginas()) {
        for (const auto &[casilla, valor] : casillas)
            EXPECT_EQ(valor.toDouble(), 0.0) << pagina << "/" << casilla.toStdString();
    }
}

// One line per rule of the blocks, each with the boxes it must move.
TEST(CargaIvaRegimenGeneral, EachRuleOfTheBlocksHoldsForItsOwnLine)
{
    // Empty database, so the loaders see only the lines of the script.
    const TempDatabase db;
    // VAT types: 1 ordinary, 2 reverse charge to boxes 27/28.
    QString script = libro390::scriptLineas({
        {"used goods at 10 %", "R", 0, 3, 10, 0, 300, 1, "0", "B", 1},
        {"used goods rectified at 10 %: left out", "R", 0, 2, 10, 0, -50, 1, "0", "B", 1},
        {"used goods at 21 %: not loaded", "R", 0, 2, 21, 0, 900, 1, "0", "B", 1},
        {"travel agency", "R", 0, 4, 21, 0, 1000, 1, "0", "S", 1},
        {"travel agency rectified: lowers 13/14", "R", 0, 4, 21, 0, -200, 1, "0", "S", 1},
        {"intra-community goods on the issued side", "R", 0, 5, 4, 0, 100, 1, "0", "B", 1},
        {"intra-community goods rectified: left out", "S", 0, 5, 4, 0, -40, 1, "0", "B", 1},
        {"intra-community service rectified: lowers 545/546", "S", 0, 5, 4, 0, -30, 1, "0", "S", 1},
        {"intra-community goods without mark: nowhere", "S", 0, 5, 4, 0, 77, 1, "0", "", 1},
        {"surcharge 0.5 %", "R", 0, 1, 4, 0.5, 200, 1, "0", "B", 1},
        {"surcharge stored as 0.55 %, same window", "R", 0, 1, 4, 0.55, 100, 1, "0", "B", 1},
        {"surcharge 1.75 %", "R", 0, 1, 21, 1.75, 400, 1, "0", "B", 1},
        {"accrued, not deductible: left out", "R", 0, 1, 21, 5.2, 1000, 0, "0", "B", 1},
        {"received at 16 %", "S", 0, 1, 16, 0, 500, 1, "0", "B", 1},
        {"received at 21 % with surcharge 0", "S", 0, 1, 21, 0, 100, 1, "0", "B", 1},
        {"received at 21 % with surcharge 5.2", "S", 0, 1, 21, 5.2, 60, 1, "0", "B", 1},
        {"received rectified: left out of A", "S", 0, 1, 21, 0, -70, 1, "0", "B", 1},
        {"reverse charge to the ordinary boxes, not deductible", "S", 0, 6, 21, 0, 1000, 0, "1", "S", 1},
        {"reverse charge to boxes 27/28: not loaded", "S", 0, 6, 21, 0, 3000, 1, "0", "S", 2},
        {"imported investment good: block D only", "S", 0, 2, 21, 0, 2000, 1, "1", "B", 1},
        {"import without investment mark: block C", "S", 0, 2, 10, 0, 150, 1, "NULL", "B", 1},
        {"intra-community investment rectified: lowers F", "S", 0, 5, 21, 0, -400, 1, "1", "B", 1},
        {"agriculture compensation", "S", 0, 3, 12, 0, 800, 1, "0", "B", 1},
        {"an entry the returns leave out", "S", 1, 1, 21, 0, 99999, 1, "0", "B", 1},
    });
    // Two stored returns, so the loaders must add them: -10.5 + -4.5 gives -15 in box 29, and 3.25
    // + -1.25 gives 2 in box 63.
    script += QStringLiteral("INSERT INTO MODELO303_RECC (IDMODELO303_RECC_303, PERIODO_303, C14_RG_MOD_BASE_303, "
                             "C43_RG_DE_REGU_BIENES_INVER_303) VALUES (1, 1, -10.5, 3.25);\n"
                             "INSERT INTO MODELO303_RECC (IDMODELO303_RECC_303, PERIODO_303, C14_RG_MOD_BASE_303, "
                             "C43_RG_DE_REGU_BIENES_INVER_303) VALUES (2, 2, -4.5, -1.25);\n");
    // Inserts into tables the test user may not write, so it runs under the admin name.
    db.run(script, TempDatabase::adminName());

    const Carga carga(db);
    // false: this script reaches only some blocks, so empty ones are allowed.
    compararBloques(carga, false);
    compararDeclaracionesYTotales(carga);

    // The same figures written out, so that a filter wrong in both the loader
    // and the test above still shows.
    const struct {
        int pagina;
        const char *casilla;
        double valor;
    } esperados[] = {
        {2, "09", 300},   {2, "10", 30},     {2, "11", 0},    {2, "12", 0},     {2, "13", 800},  {2, "14", 168},
        {2, "21", 100},   {2, "22", 4},      {2, "545", -30}, {2, "546", -1.2}, {2, "35", 300},  {2, "36", 1.55},
        {2, "41", 400},   {2, "42", 7},      {2, "601", 0},   {2, "602", 0},    {3, "194", 500}, {3, "195", 80},
        {3, "605", 1160}, {3, "606", 243.6}, {3, "621", 0},   {4, "625", 2000}, {4, "626", 420}, {3, "619", 150},
        {3, "620", 15},   {4, "633", -400},  {4, "634", -84}, {4, "60", 800},   {4, "61", 96},   {2, "29", -15},
        {4, "63", 2},     {2, "27", 0},
    };
    for (const auto &e : esperados)
        EXPECT_EQ(carga.casilla(e.pagina, QString::fromLatin1(e.casilla)), centimos(e.valor))
            << e.pagina << "/" << e.casilla;
}

// Boxes the loaders do not fill keep their prior values and still count in the totals the loaders
// work out.
TEST(CargaIvaRegimenGeneral, BoxesTheLoadersLeaveAloneCountInTheTotalsAsTheyStand)
{
    const TempDatabase db;
    ValoresCasillas valores;
    // Zeroes every box of pages 2 to 4 named in the catalogue, so the totals have every box they
    // read.
    for (const Casilla &c : CatalogoModelo390().casillas()) {
        if (c.clave.pagina >= 2 && c.clave.pagina <= 4)
            valores.asignar(c.clave, 0.0);
    }
    const struct {
        int pagina;
        const char *casilla;
        double valor;
    } previos[] = {{2, "31", 100}, {2, "32", 21}, {2, "46", 3}, {2, "650", 2}, {3, "513", 5}, {4, "661", 7}};
    for (const auto &p : previos)
        valores.asignar(p.pagina, QString::fromLatin1(p.casilla), p.valor);
    const std::unique_ptr<fb::Database> conexion = db.connect();
    fb::Transaction transaccion(conexion.get());
    // Runs the loaders directly on these values instead of through Carga, which would start from
    // zeros.
    CargarDatosIVADEVENGADO(DisenoModelo390Actual(), *conexion, transaccion, 2, valores);
    CargarDatosIVADEDUCIBLE(DisenoModelo390Actual(), *conexion, transaccion, 2, valores);
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("31")), 100.0) << "not loaded";
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("33")), 100.0);
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("34")), 23.0);
    EXPECT_DOUBLE_EQ(valores.importe(2, QStringLiteral("47")), 26.0);
    EXPECT_DOUBLE_EQ(valores.importe(4, QStringLiteral("64")), 12.0);
    EXPECT_DOUBLE_EQ(valores.importe(4, QStringLiteral("65")), 14.0);
}

} // namespace
