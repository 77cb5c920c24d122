// A second, small layout built from tables alone runs through the same
// loaders, rules and writer as the current one: nothing in them is tied to
// the current layout's boxes.
#include "modelo390/engine/CalcularTotales.h"
#include "modelo390/engine/CargaBloquesIva.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/EdicionModelo390.h"
#include "modelo390/engine/FicheroModelo390.h"
#include "modelo390/engine/ReglaCuota.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/RotulosModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Builds a box whose column is P<page>_<number>_390. For example, casilla(2, "01", ...) gets
// column P2_01_390. The tag defaults to 0 and the rules default to SinRegla.
Casilla casilla(int pagina, const char *numero, TipoCasilla tipo, int tag = 0, unsigned reglas = SinRegla)
{
    Casilla c;
    c.clave = {pagina, QString::fromLatin1(numero)};
    c.columna = QStringLiteral("P%1_%2_390").arg(pagina).arg(c.clave.casilla);
    c.tipo = tipo;
    c.tag = tag;
    c.reglas = reglas;
    return c;
}

// Builds a sum into a destination box. Each term pairs a box with a sign of 1 or -1, and
// redondeada flags the sum as rounded.
SumaCasillas suma(int pagina, const char *destino, std::vector<std::pair<ClaveCasilla, int>> terminos,
                  bool redondeada = false)
{
    SumaCasillas s;
    s.destino = {pagina, QString::fromLatin1(destino)};
    for (const auto &[clave, signo] : terminos)
        s.terminos.push_back({clave, signo});
    s.redondeada = redondeada;
    return s;
}

ClaveCasilla k(int pagina, const char *numero)
{
    return {pagina, QString::fromLatin1(numero)};
}

// Page 2: one base/quota pair and its total; page 3: the settlement with one
// territory percentage.
const CatalogoCasillas &catalogo()
{
    // The catalogue is built once and shared by the design, the loader and both tests. Its sums
    // are: 03 = 02, 10 = 03, 12 = 10 - 11, 16 = 14 - 15, 17 = 01, and 18 = 17. The base box 01
    // carries tag 21, the rate whose quota the test expects (1000 gives 210).
    static const CatalogoCasillas c(
        {casilla(1, "2_EJERCICIO", TipoCasilla::Entero), casilla(1, "1_NIF", TipoCasilla::Texto),
         casilla(2, "01", TipoCasilla::Base, 21, ReglaBase), casilla(2, "02", TipoCasilla::Cuota, 0, ReglaCuota),
         casilla(2, "03", TipoCasilla::Total), casilla(3, "10", TipoCasilla::Total),
         casilla(3, "11", TipoCasilla::Importe, 0, ReglaPagina6), casilla(3, "12", TipoCasilla::Total),
         casilla(3, "13", TipoCasilla::Porcentaje, 0, ReglaPagina6), casilla(3, "14", TipoCasilla::Total),
         casilla(3, "15", TipoCasilla::Importe, 0, ReglaPagina6), casilla(3, "16", TipoCasilla::Total),
         casilla(3, "17", TipoCasilla::Total), casilla(3, "18", TipoCasilla::Total)},
        {suma(2, "03", {{k(2, "02"), 1}}, true), suma(3, "10", {{k(2, "03"), 1}}),
         suma(3, "12", {{k(3, "10"), 1}, {k(3, "11"), -1}}), suma(3, "16", {{k(3, "14"), 1}, {k(3, "15"), -1}}),
         suma(3, "17", {{k(2, "01"), 1}}, true), suma(3, "18", {{k(3, "17"), 1}})});
    return c;
}

// Each field gives a start position and a width. Page 2's record is "<2>" followed by two
// 17-character amounts starting at positions 4 and 21 (4 + 17 = 21). Each amount is a sign
// character plus 16 digits of cents.
const std::vector<CampoFichero> campos2 = {
    {1, 3, ReglaCampo::Literal, {}, "<2>"},
    {4, 17, ReglaCampo::ConSigno, {2, "01"}},
    {21, 17, ReglaCampo::ConSigno, {2, "02"}},
};
// Both amount fields start at position 4 with the same width. The condition picks one of them: box
// 12 when the settlement has one territory, and box 16 when it is split among several.
const std::vector<CampoFichero> campos3 = {
    {1, 3, ReglaCampo::Literal, {}, "<3>"},
    {4, 17, ReglaCampo::ConSigno, {3, "12"}, "", "", CondicionCampo::UnTerritorio},
    {4, 17, ReglaCampo::ConSigno, {3, "16"}, "", "", CondicionCampo::VariosTerritorios},
};
// Records are keyed by page, so registros[0] writes page 2 and registros[1] writes page 3.
const std::vector<RegistroFichero> registros = {{2, campos2}, {3, campos3}};
const std::vector<RotuloFila> rotulos = {{2, "01", "Operaciones", "Agencias de viajes"}};

const DisenoModelo390 &diseno()
{
    static const DisenoModelo390 d = [] {
        // Names the settlement boxes of page 3 by role. CalcularTotales and the editing model find
        // the sum, the compensation, the percentage and the results through these names, not
        // through fixed numbers.
        CasillasLiquidacion l;
        l.pagina = 3;
        l.suma = QStringLiteral("10");
        l.compensacion = QStringLiteral("11");
        l.resultado = QStringLiteral("12");
        l.porcentajes = {QStringLiteral("13")};
        l.atribuibleEstado = QStringLiteral("14");
        l.compensacionTerritorioComun = QStringLiteral("15");
        l.resultadoDeclaracion = QStringLiteral("16");
        l.bienesUsados = QStringLiteral("17");
        l.volumen = QStringLiteral("18");
        BloquesCarga b;
        // Travel agencies at 21 %, as the current layout's boxes 13 and 14 load them.
        b.ivaDevengado = {{2,
                           {QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
                            QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)")},
                           {{QStringLiteral("ParClaseIva"), 4}, {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
                           {{21, QStringLiteral("01"), QStringLiteral("02")}}}};
        // Combines the catalogue, records, version "1.0", row labels, settlement boxes and load
        // blocks into one design.
        return DisenoModelo390{catalogo(), registros, QStringLiteral("1.0"), rotulos, l, b};
    }();
    return d;
}

// Travel-agency lines at 21 % (two issued, one received, one of another rate)
// and a line of another class.
ValoresCasillas cargar()
{
    const TempDatabase db;
    const struct {
        const char *lado;
        int clase;
        double iva;
        double base;
    } lineas[] = {{"R", 4, 21, 500}, {"R", 4, 21, 300}, {"S", 4, 21, 70}, {"R", 4, 10, 90}, {"R", 1, 21, 60}};
    QString script;
    int id = 0;
    for (const auto &l : lineas) {
        ++id;
        // The same id is used for the book line and its base row, so each base row links to its
        // own line.
        script += QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA) VALUES "
                                 "(%1, '%2', 0);\n")
                      .arg(id)
                      .arg(QLatin1String(l.lado));
        script += QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, "
                                 "BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, CLASEIVA_BIVA, "
                                 "DEDUCIBLESN_BIVA) VALUES (%1, %1, %2, %3, %4, %5, 1);\n")
                      .arg(id)
                      .arg(l.base, 0, 'f', 2)
                      .arg(l.iva, 0, 'f', 2)
                      .arg(l.base * l.iva / 100, 0, 'f', 2)
                      .arg(l.clase);
    }
    db.run(script, TempDatabase::adminName());
    const std::unique_ptr<fb::Database> conexion = db.connect();
    fb::Transaction transaccion(conexion.get());
    transaccion.params() = TempDatabase::transactionParams();
    ValoresCasillas valores;
    // Every box outside page 1 starts at 0.0, so boxes the loader does not touch hold zero rather
    // than no value.
    for (const Casilla &c : catalogo().casillas())
        if (c.clave.pagina > 1)
            valores.asignar(c.clave, 0.0);
    // A database error becomes a test failure that shows its details. The values are still
    // returned, so the assertions that follow report what was loaded.
    try {
        ConsultaCasillas consulta(*conexion, transaccion);
        CargarBloquesIva(consulta, diseno().bloques.ivaDevengado, 2, valores);
    } catch (const fb::Error &e) {
        ADD_FAILURE() << e.details().toStdString();
    }
    // The transaction only reads, so it is rolled back.
    transaccion.rollback();
    return valores;
}

// Only pages 2 and 3 are given to the writer, since those are the pages the records cover.
DatosFicheroModelo390 datos(const ValoresCasillas &valores)
{
    DatosFicheroModelo390 d;
    for (int p : {2, 3})
        d.setPagina(p, valores.columnas(catalogo(), p));
    return d;
}

TEST(DisenoPequeno, LoadersRulesAndWriterWalkTheLayoutsTables)
{
    ValoresCasillas v = cargar();
    EXPECT_DOUBLE_EQ(v.importe(k(2, "01")), 800.0);
    EXPECT_DOUBLE_EQ(v.importe(k(2, "02")), 168.0);

    v.asignar(k(2, "01"), 1000.0);
    // A new base of 1000 gives a quota of 21 % of 1000, which is 210.
    ASSERT_TRUE(RecalcularCuota(catalogo(), v, k(2, "01"), 2));
    EXPECT_DOUBLE_EQ(v.importe(k(2, "02")), 210.0);

    // With a compensation of 10.0, the totals become: 03 = 10 = 210, 11 = 10, 12 = 210 - 10 = 200,
    // and 17 = 18 = box 01, which is 1000.
    CalcularTotales(diseno(), v, 2, 10.0, 0);
    EXPECT_DOUBLE_EQ(v.importe(k(2, "03")), 210.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "10")), 210.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "11")), 10.0) << "compensation from the period returns";
    EXPECT_DOUBLE_EQ(v.importe(k(3, "12")), 200.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "18")), 1000.0) << "volume after the used-goods total";
    // Box 13 is still zero at this point, so there is no split. After it is set to 50 below, the
    // same call returns true.
    EXPECT_FALSE(HayRepartoTerritorio(diseno(), v));

    // Formats an amount as the writer does: a sign character followed by the cents padded to 16
    // digits. For example, 1000.00 becomes "0" followed by "0000000000100000".
    const auto importe = [](const char *signo, int centimos) {
        return QString::fromLatin1(signo) + QStringLiteral("%1").arg(centimos, 16, 10, QLatin1Char('0'));
    };
    EXPECT_EQ(RegistroModelo390(diseno(), registros[0], datos(v)),
              QStringLiteral("<2>") + importe("0", 100000) + importe("0", 21000));
    // With one territory, the record takes box 12: 200.00 is written as 20000 cents.
    EXPECT_EQ(RegistroModelo390(diseno(), registros[1], datos(v)), QStringLiteral("<3>") + importe("0", 20000));

    // The common territory's share: the split settlement, and the other
    // alternative of the record.
    v.asignar(k(3, "13"), 50.0);
    // A 50 % share gives box 14 = 50 % of box 10's 210 = 105. Box 16 = 14 - 15 = 105 while box 15
    // is zero. The record then switches to its box-16 alternative, which writes 10500 cents.
    EXPECT_TRUE(SalirPorcentajeTerritorio(diseno(), v, 0, 10.0, 2));
    EXPECT_DOUBLE_EQ(v.importe(k(3, "14")), 105.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "16")), 105.0);
    EXPECT_TRUE(HayRepartoTerritorio(diseno(), v));
    EXPECT_EQ(RegistroModelo390(diseno(), registros[1], datos(v)), QStringLiteral("<3>") + importe("0", 10500));
}

// The box editing of a window over the small layout: each box takes the
// rule of its place in the layout's tables.
TEST(DisenoPequeno, TheEditingModelWalksTheLayoutsBoxes)
{
    // The callback's 10.0 plays the part that the compensation argument plays above, so typing
    // 1000 in box 01 again leaves box 12 at 210 - 10 = 200.
    EdicionModelo390 edicion(diseno(), 2, [] { return 10.0; });
    // Each role follows from the tables. Box 01 has ReglaBase, box 02 has ReglaCuota, and boxes
    // 11, 13 and 15 are named as the compensation, the percentage and the common-territory quota.
    // Box 17, named only as used goods, gets no role.
    EXPECT_EQ(edicion.Rol(k(2, "01")), RolCasilla::Base);
    EXPECT_EQ(edicion.Rol(k(2, "02")), RolCasilla::Cuota);
    EXPECT_EQ(edicion.Rol(k(3, "11")), RolCasilla::Compensacion);
    EXPECT_EQ(edicion.Rol(k(3, "13")), RolCasilla::Porcentaje);
    EXPECT_EQ(edicion.Rol(k(3, "15")), RolCasilla::CuotasTerritorioComun);
    EXPECT_EQ(edicion.Rol(k(3, "17")), RolCasilla::Ninguno);

    ValoresCasillas v;
    // Simulates typing into a box: entering it with the old value, assigning the new value, then
    // leaving it. The aspect returned on leaving is passed back to the caller.
    const auto teclear = [&](const ClaveCasilla &c, double valor) {
        edicion.Entrar(c, v.valor(c));
        v.asignar(c, valor);
        return edicion.Salir(c, v, true);
    };
    teclear(k(2, "01"), 1000.0);
    EXPECT_DOUBLE_EQ(v.importe(k(2, "02")), 210.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "12")), 200.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "18")), 1000.0);

    // Typing 50 in box 13 gives box 14 its 105. Box 11 is then listed as the only box reported,
    // and it is flagged as not available.
    const AspectoCasillas reparto = teclear(k(3, "13"), 50.0);
    EXPECT_DOUBLE_EQ(v.importe(k(3, "14")), 105.0);
    ASSERT_EQ(reparto.disponibles.size(), 1u);
    EXPECT_EQ(reparto.disponibles[0].first, k(3, "11"));
    EXPECT_FALSE(reparto.disponibles[0].second);

    // Reopened: the layout names no cash-criterion box and no box shown red.
    const AspectoCasillas abierta = edicion.DeclaracionAbierta(v, true);
    const std::vector<std::pair<ClaveCasilla, bool>> esperadas = {
        {k(3, "13"), true}, {k(3, "15"), true}, {k(3, "11"), false}};
    EXPECT_EQ(abierta.disponibles, esperadas);
    EXPECT_TRUE(abierta.enRojo.empty());
}

} // namespace
