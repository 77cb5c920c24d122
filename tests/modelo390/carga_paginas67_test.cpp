// The loaders of the results page (6) and of the special-sectors page (7)
// against sums worked out here from the raw rows of generated companies of
// both regimes, and a table of small row edits, each with the boxes it must
// move or leave alone.
#include "carga_paginas67_esperada.h"

#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/CargaIvaDeducible.h"
#include "modelo390/engine/CargaIvaDevengado.h"
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/CargaPagina7.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "platform/firebird/Error.h"
#include "support/ErrorBaseDatos.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace esperado67;

// One load as a new return runs it: amounts all 0 but for the presets, the
// general-regime loaders of pages 2 to 4, then pages 6 and 7.
struct Carga {
    ValoresCasillas antes;
    ValoresCasillas valores;
    ResultadoPagina6 r6;
    ResultadoPagina7 r7;
};

using Preparar = std::function<void(ValoresCasillas &)>;

Carga cargar(const TempDatabase &db, bool criterioCaja, const Preparar &preparar = {})
{
    Carga c;
    // Zeroes only the amount-like boxes (base, quota, total, amount) from page 2 onward. Page 1
    // and boxes of other types are never assigned here.
    for (const Casilla &casilla : CatalogoModelo390().casillas()) {
        if (casilla.clave.pagina >= 2 && (casilla.tipo == TipoCasilla::Base || casilla.tipo == TipoCasilla::Cuota ||
                                          casilla.tipo == TipoCasilla::Total || casilla.tipo == TipoCasilla::Importe))
            c.antes.asignar(casilla.clave, 0.0);
    }
    // Runs after the zeroing, so a preset overrides the zero. An empty std::function is skipped,
    // because calling it would throw std::bad_function_call.
    if (preparar)
        preparar(c.antes);
    // The copy is taken after the presets and before any loader. It leaves antes holding exactly
    // what a user had, while valores collects the loaders' writes; the expected sums need both.
    c.valores = c.antes;
    const std::unique_ptr<fb::Database> conexion = db.connect();
    fb::Transaction transaccion(conexion.get());
    transaccion.params() = TempDatabase::transactionParams();
    SinErrorBaseDatos([&] {
        CargarDatosIVADEVENGADO(DisenoModelo390Actual(), *conexion, transaccion, 2, c.valores);
        CargarDatosIVADEDUCIBLE(DisenoModelo390Actual(), *conexion, transaccion, 2, c.valores);
        // Page 6 reads the same valores that the devengado and deducible loaders have just filled,
        // so this order matters. Page 7 below gets the regime as 1 or 0 rather than a bool.
        c.r6 = CargarDatosPAGINA6(DisenoModelo390Actual(), *conexion, transaccion, 2, criterioCaja, c.valores);
        c.r7 = CargarDatosPAGINA7(DisenoModelo390Actual(), *conexion, transaccion, criterioCaja ? 1 : 0, c.valores);
    });
    // Whatever the loaders did through the transaction is discarded. This lets the same database
    // be loaded again after an edit and give a comparable "before" and "after".
    transaccion.rollback();
    return c;
}

// Checks only the boxes named in esperadas; other boxes of the page go unchecked here. The
// expected values are whole cents, the unit centimos produces.
void compararPagina(const Carga &c, int pagina, const std::map<QString, qint64> &esperadas, const char *que)
{
    for (const auto &[numero, valor] : esperadas)
        EXPECT_EQ(casilla(c.valores, pagina, numero.toLatin1().constData()), valor)
            << que << ": box " << pagina << "/" << numero.toStdString();
}

// Only the two yes/no answers of page 7 are compared.
void compararRespuestas(const ResultadoPagina7 &obtenido, const ResultadoPagina7 &esperado, const char *que)
{
    EXPECT_EQ(obtenido.RegimenEspecialCriterioCaja, esperado.RegimenEspecialCriterioCaja) << que;
    EXPECT_EQ(obtenido.DestinatarioCriterioCaja, esperado.DestinatarioCriterioCaja) << que;
}

// A generated company, with the boxes of pages 6 and 7 its rows fill (the
// seeds are chosen for it); the boxes no generated year fills (97, 106,
// 231...) have their own cases below.
struct Empresa {
    const char *nombre;
    bool criterioCaja;
    int periodos;
    // Seed for the generated company; each is picked so that the boxes in llenas6 and llenas7 come
    // out non-zero.
    quint32 semilla;
    // Space-separated box numbers of page 6 whose expected sum must not be 0; llenas7 does the
    // same for page 7.
    const char *llenas6;
    const char *llenas7;
};

// Lets gtest print the company's name in failure messages instead of the struct's bytes.
void PrintTo(const Empresa &empresa, std::ostream *os)
{
    *os << empresa.nombre;
}

class CargaPaginas67Generada : public testing::TestWithParam<Empresa>
{
};

TEST_P(CargaPaginas67Generada, PagesSixAndSevenEqualTheSumsOfTheRows)
{
    const Empresa &empresa = GetParam();
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = empresa.semilla;
    opciones.vatBookEntries = 600;
    opciones.cashCriterion = empresa.criterioCaja;
    opciones.periodReturns = empresa.periodos;
    const TempDatabase db(opciones);
    // Presets that feed boxes 84 and 108 from outside the rows, so those boxes cannot match by a
    // pure row sum alone.
    const Carga c = cargar(db, empresa.criterioCaja, [](ValoresCasillas &v) {
        v.asignar(5, QStringLiteral("83"), 250.5); // page 5 counts in 84
        v.asignar(6, QStringLiteral("105"), 40.0); // typed volume boxes count in 108
    });
    // The raw rows, read straight from the database, from which the expectations are worked out
    // independently of the loaders.
    const Filas filas(db);
    const auto e6 = pagina6(filas, c.valores, c.antes, empresa.criterioCaja);
    compararPagina(c, 6, e6, empresa.nombre);
    // The page-7 expectation takes only the presets, so it does not depend on what the earlier
    // loaders wrote.
    const Pagina7 e7 = pagina7(filas, c.antes, empresa.criterioCaja ? 1 : 0);
    compararPagina(c, 7, e7.casillas, empresa.nombre);
    compararRespuestas(c.r7, e7.respuestas, empresa.nombre);

    // The loader's returned fields must agree with the boxes: 103 and 104 compared in cents. The
    // installation field stays 0 for every generated company.
    EXPECT_EQ(c.r6.CriterioCaja, empresa.criterioCaja);
    EXPECT_EQ(centimos(c.r6.EntregasIntracomunitariasExentas), e6.at(QStringLiteral("103")));
    EXPECT_EQ(centimos(c.r6.ExportacionesExentasConDrchoDedu), e6.at(QStringLiteral("104")));
    EXPECT_EQ(c.r6.EntregasBienesInstalacionOtrosEM, 0.0);

    // The rows fill these boxes, so that an empty sum on both sides proves
    // nothing.
    for (const QString &c6 : QString::fromLatin1(empresa.llenas6).split(QLatin1Char(' ')))
        EXPECT_NE(e6.at(c6), 0) << empresa.nombre << ": box 6/" << c6.toStdString() << " is empty";
    // Splitting on single spaces: a doubled space would yield an empty key, and std::map::at would
    // throw std::out_of_range. It throws the same way for any box absent from the expectations.
    for (const QString &c7 : QString::fromLatin1(empresa.llenas7).split(QLatin1Char(' ')))
        EXPECT_NE(e7.casillas.at(c7), 0) << empresa.nombre << ": box 7/" << c7.toStdString() << " is empty";
}

INSTANTIATE_TEST_SUITE_P(Regimenes, CargaPaginas67Generada,
                         testing::Values(Empresa{"general regime, quarterly", false, 4, 3906,
                                                 "658 659 95 103 104 110 84 85 86 99 101 227 228 107 108",
                                                 "230 109 232 523 656 657"},
                                         Empresa{"general regime, monthly, with refunds", false, 12, 4,
                                                 "658 659 95 96 103 104 110 84 86 99 108", "230 109 232 656"},
                                         Empresa{"cash-criterion regime", true, 4, 27,
                                                 "658 659 95 103 104 110 662 84 86 653 108", "230 109 654 655"}),
                         [](const testing::TestParamInfo<Empresa> &info) {
                             // Names such as "General4", "General12" and "CriterioCaja4"; the
                             // three companies differ in regime or period count, so the names are
                             // unique.
                             return std::string(info.param.criterioCaja ? "CriterioCaja" : "General") +
                                    std::to_string(info.param.periodos);
                         });

// A small generated company, then edits; each case says the boxes it sets
// absolutely and those it moves by an amount from the load before the edit.
struct Casilla67 {
    int pagina;
    const char *casilla;
    // In euros; pages other than 7 compare it through centimos, page 7 compares it as a double.
    double valor;
};

struct Caso {
    const char *nombre;
    bool criterioCaja;
    QString edicion;                    // SQL script over the generated company
    std::vector<Casilla67> previas;     // box values before the load
    std::vector<Casilla67> absolutas;   // after the edit
    std::vector<Casilla67> cambios;     // after the edit minus before it
    // When set, the answers after the edit must equal these, besides matching the rows.
    std::optional<ResultadoPagina7> respuestas;
};

// Only these period returns.
QString periodos(std::initializer_list<const char *> filas)
{
    // Every existing period return goes first, so only the listed ones remain. Ids are numbered
    // from 1 in list order. Each string gives the period and then the four amounts in the column
    // order above; "1, 120.40, 0, 0, 0" is period 1 with 120.40 to pay.
    QString sql = QStringLiteral("DELETE FROM MODELO303_RECC;\n");
    int id = 0;
    for (const char *f : filas)
        sql += QStringLiteral("INSERT INTO MODELO303_RECC (IDMODELO303_RECC_303, PERIODO_303, CI_IMPORTE_A_INGRESAR_303, "
                              "C67_RE_CUOTAS_A_COMPENSAR_303, C72_C_IMPORTE_A_COMPENSAR_303, "
                              "C73_D_IMPORTEDEVOLUCION_303) VALUES (%1, %2);\n")
                   .arg(++id)
                   .arg(QLatin1String(f));
    return sql;
}

// One received ("S") or issued ("R") entry of one base line.
QString linea(int id, const char *lado, int clase, double base, double cuota, int deducible, int criterioCaja = 0)
{
    // The entry and its single base line share one id. Rate is fixed at 21 and surcharge at 0, and
    // base and quota are written with three decimals, so -100 becomes "-100.000".
    return QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA, ESCRITERIOCAJASN_LIVA) "
                          "VALUES (%1, '%2', 0, %3);\n"
                          "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, "
                          "PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, PORCENTAJERECARGO_BIVA, IMPORTERECARGO_BIVA, "
                          "CLASEIVA_BIVA, DEDUCIBLESN_BIVA, INVERSIONSN_BIVA, BIEN_O_SERVICIO_BIVA) VALUES "
                          "(%1, %1, %4, 21, %5, 0, 0, %6, %7, 0, 'S');\n")
        .arg(id)
        .arg(QLatin1String(lado))
        .arg(criterioCaja)
        .arg(base, 0, 'f', 3)
        .arg(cuota, 0, 'f', 3)
        .arg(clase)
        .arg(deducible);
}

// Base lines, which point at their entry through ID_LIBROIVA_BIVA, are deleted before the entries
// themselves.
const QString libroVacio = QStringLiteral("DELETE FROM LIBROCAJA;\nDELETE FROM BASESLIBROIVA;\nDELETE FROM LIBROIVA;\n");

const std::vector<Caso> &casos()
{
    // Built once, since casos() is evaluated at instantiation. Worked sums: in the first case box
    // 95 is 120.40 + 30 = 150.40 with the 900 refund left out. In the class-3 case box 101 moves
    // by 500 + 60 - 100 - 12 = 448 while the non-deductible 999 adds nothing. Class 2 sends 700 to
    // 106 and 300 to 107, and 108 drops by their 1000.
    static const std::vector<Caso> lista = {
        {"refunds larger than the amounts to pay do not lower box 95",
         false,
         periodos({"1, 120.40, 0, 0, 0", "2, 0, 0, 0, 900", "3, 30, 0, 0, 0"}),
         {},
         {{6, "95", 150.40}, {6, "98", 0}},
         {}, {}},
        {"amounts to pay that add up below 0 leave box 95 at 0",
         false,
         periodos({"1, -80, 0, 0, 0", "2, 30, 0, 0, 0"}),
         {},
         {{6, "95", 0}},
         {}, {}},
        {"a negative amount to compensate in the last period gives its absolute value",
         false,
         periodos({"2, 0, 0, -30.57, 7.5", "1, 0, 0, 12, 0"}),
         {},
         {{6, "97", 30.57}, {6, "98", 7.5}},
         {}, {}},
        {"one period only: no pair, box 662 keeps its value",
         false,
         periodos({"1, 0, 3, 50, 0"}),
         {{6, "662", 12.34}},
         {{6, "662", 12.34}, {6, "85", 3}, {6, "97", 50}},
         {}, {}},
        {"pending compensation of 0.01 keeps box 662",
         false,
         periodos({"1, 0, 0, 0.01, 0", "2, 0, 0, 0, 0"}),
         {{6, "662", 5}},
         {{6, "662", 5}},
         {}, {}},
        {"pending compensation of 0.02 is stored",
         false,
         periodos({"1, 0, 0, 0.02, 0", "2, 0, 0, 0, 0"}),
         {{6, "662", 5}},
         {{6, "662", 0.02}},
         {}, {}},
        {"pending compensation over consecutive periods, first period's compensation in 85",
         false,
         periodos({"3, 10, 40, 0, 0", "1, 0, 25.5, 100, 0", "2, 0, 60, 40, 0"}),
         {},
         {{6, "662", 40}, {6, "85", 25.5}},
         {}, {}},
        {"general regime: a negative received reverse-charge base raises 99",
         false,
         linea(900001, "S", 6, -100, -21, 1),
         {},
         {{6, "653", 0}},
         {{6, "99", 100}, {6, "653", 0}, {7, "523", -100}},
         {}},
        {"cash criterion: the same base lowers 653",
         true,
         linea(900001, "S", 6, -100, -21, 1),
         {},
         {{6, "99", 0}},
         {{6, "653", -100}, {6, "99", 0}, {7, "523", -100}},
         {}},
        {"a positive or non-deductible reverse-charge base moves neither",
         false,
         linea(900001, "S", 6, 300, 63, 1) + linea(900002, "S", 6, -50, -10.5, 0),
         {},
         {},
         {{6, "99", 0}, {7, "523", 300}},
         {}},
        {"an accrued intra-community entry never counts in 654/655",
         true,
         linea(900001, "R", 5, 1000, 0, 1, 1) + linea(900002, "R", 1, 200, 42, 1, 1),
         {},
         {},
         {{7, "654", 200}, {7, "655", 42}},
         ResultadoPagina7{true, false}},
        {"nor does a received one in 656/657",
         false,
         linea(900001, "S", 5, 1000, 210, 1, 1),
         {},
         {},
         {{7, "656", 0}, {7, "657", 0}, {7, "109", 1000}},
         {}},
        {"class-3 accrued entries of any sign count, base and quota, in 101",
         false,
         linea(900001, "R", 3, 500, 60, 1) + linea(900002, "R", 3, -100, -12, 1) + linea(900003, "R", 3, 999, 0, 0),
         {},
         {},
         {{6, "101", 448}, {6, "108", 448}},
         {}},
        {"accrued class 2: without quota to 106, with it to 107",
         false,
         linea(900001, "R", 2, 700, 0, 1) + linea(900002, "R", 2, 300, 63, 1),
         {},
         {},
         {{6, "106", 700}, {6, "107", 300}, {6, "108", -1000}},
         {}},
        {"received class 2 without quota: exempt imports in 231",
         false,
         linea(900001, "S", 2, 640, 0, 1) + linea(900002, "S", 2, 100, 21, 1) + linea(900003, "S", 2, 55, 0, 0),
         {},
         {},
         {{7, "231", 640}},
         {}},
        {"received class 1 without quota: to 230 when deductible, to 232 when not",
         false,
         linea(900001, "S", 1, 80, 0, 1) + linea(900002, "S", 1, 90, 0, 0) + linea(900003, "S", 1, 60, 12.6, 0),
         {},
         {},
         {{7, "230", 80}, {7, "232", 150}},
         {}},
        {"box 84 adds page 5's box 83 and the regularisation 658",
         false,
         periodos({"1, 0, 0, 0, 0"}) + QStringLiteral("UPDATE MODELO303_RECC SET C76_REGUL_CUOTAS_303 = 7.25, "
                                                      "C77_IVA_IMPORT_ADU_PTE_303 = 1.5;\n"),
         {{5, "83", 1000}},
         {{6, "658", 7.25}, {6, "659", 1.5}},
         {},
         {}},
    };
    return lista;
}

// The cases over a book that holds only their own lines.
const std::vector<Caso> &casosLibroVacio()
{
    // Each edit starts with libroVacio, so these loads see only the case's own lines. In the
    // precision case 10.005 + 0.004 must load as 10.009, not a rounded cent.
    static const std::vector<Caso> lista = {
        {"not under the regime: a marked invoice with base 0 and a quota makes a recipient",
         false,
         libroVacio + linea(900001, "S", 1, 0, 21, 1, 1),
         {},
         {{7, "656", 0}, {7, "657", 21}},
         {},
         ResultadoPagina7{false, true}},
        {"not under the regime and nothing marked: the answers stay as they were",
         false,
         libroVacio + linea(900001, "S", 1, 100, 21, 1, 0),
         {{7, "656", 9}},
         {{7, "656", 9}, {7, "657", 0}},
         {},
         ResultadoPagina7{}},
        {"under the regime with no accrued entry outside class 5: 654/655 keep their values",
         true,
         libroVacio + linea(900001, "R", 5, 400, 0, 1, 1),
         {{7, "654", 3}, {7, "655", 4}},
         {{7, "654", 3}, {7, "655", 4}},
         {},
         ResultadoPagina7{true, false}},
        {"page-7 amounts keep the database's precision",
         false,
         libroVacio + linea(900001, "S", 1, 10.005, 0, 0) + linea(900002, "S", 1, 0.004, 0, 0),
         {},
         {{7, "232", 10.009}},
         {},
         {}},
    };
    return lista;
}

class CargaPaginas67Casos : public testing::TestWithParam<Caso>
{
};

TEST_P(CargaPaginas67Casos, EachEditMovesItsBoxesAndTheRestStillMatchesTheRows)
{
    const Caso &caso = GetParam();
    fixtures::DemoCompanyOptions opciones;
    // A fixed seed and a small book of 60 entries, shared by every case; only the edit and the
    // regime vary.
    opciones.seed = 3907;
    opciones.vatBookEntries = 60;
    opciones.cashCriterion = caso.criterioCaja;
    const TempDatabase db(opciones);
    // The same presets go into both loads, so a difference between them comes only from the edit.
    const auto preparar = [&](ValoresCasillas &v) {
        for (const Casilla67 &p : caso.previas)
            v.asignar(p.pagina, QString::fromLatin1(p.casilla), p.valor);
    };
    const Carga antes = cargar(db, caso.criterioCaja, preparar);
    // The edit runs between the two loads and as the administrator. Since cargar rolls back its
    // own work, the second load differs from the first by the edit alone.
    db.run(caso.edicion, TempDatabase::adminName());
    const Carga despues = cargar(db, caso.criterioCaja, preparar);

    for (const Casilla67 &a : caso.absolutas) {
        const QString numero = QString::fromLatin1(a.casilla);
        // Page 7 keeps the database's precision, so it is compared as a double within 1e-9. Other
        // pages are compared in whole cents.
        if (a.pagina == 7) {
            // Stored as summed, to the database's precision.
            EXPECT_NEAR(despues.valores.importe(7, numero), a.valor, 1e-9) << caso.nombre << ": 7/" << a.casilla;
        } else {
            EXPECT_EQ(casilla(despues.valores, a.pagina, a.casilla), centimos(a.valor))
                << caso.nombre << ": " << a.pagina << "/" << a.casilla;
        }
    }
    // A change is the difference of two loads in cents: a change of 100 in box 99 means 10000 more
    // cents after the edit.
    for (const Casilla67 &d : caso.cambios)
        EXPECT_EQ(casilla(despues.valores, d.pagina, d.casilla) - casilla(antes.valores, d.pagina, d.casilla),
                  centimos(d.valor))
            << caso.nombre << ": change of " << d.pagina << "/" << d.casilla;
    if (caso.respuestas)
        compararRespuestas(despues.r7, *caso.respuestas, caso.nombre);

    // Whatever the edit, the whole of both pages still follows the rows.
    const Filas filas(db);
    // Every box of both pages is checked again against the rows after the edit, so a case cannot
    // pass by moving its boxes while breaking others.
    compararPagina(despues, 6, pagina6(filas, despues.valores, despues.antes, caso.criterioCaja), caso.nombre);
    const Pagina7 e7 = pagina7(filas, despues.antes, caso.criterioCaja ? 1 : 0);
    compararPagina(despues, 7, e7.casillas, caso.nombre);
    compararRespuestas(despues.r7, e7.respuestas, caso.nombre);
}

void PrintTo(const Caso &caso, std::ostream *os)
{
    *os << caso.nombre;
}

std::string nombreCaso(const testing::TestParamInfo<Caso> &info)
{
    // Names are "Caso0", "Caso1"...; the two instantiations have different prefixes, so equal
    // indices do not clash.
    return "Caso" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(SobreLaEmpresa, CargaPaginas67Casos, testing::ValuesIn(casos()), nombreCaso);
INSTANTIATE_TEST_SUITE_P(SobreUnLibroVacio, CargaPaginas67Casos, testing::ValuesIn(casosLibroVacio()), nombreCaso);

TEST(CargaPaginas67, BoxesOutsideTheLoadersKeepTheirValues)
{
    const TempDatabase db;
    // A default database with presets in boxes of pages 6 and 7 that the loaders are expected not
    // to write.
    const Carga c = cargar(db, false, [](ValoresCasillas &v) {
        for (const char *casilla : {"87", "92", "93", "94", "100", "105", "524"})
            v.asignar(6, QString::fromLatin1(casilla), 11.0);
        for (const char *casilla : {"111", "113", "114"})
            v.asignar(7, QString::fromLatin1(casilla), 13.0);
        v.asignar(6, QStringLiteral("112"), 99.0); // the loader clears it
    });
    for (const char *casilla : {"87", "92", "93", "94", "100", "105", "524"})
        EXPECT_EQ(c.valores.importe(6, QString::fromLatin1(casilla)), 11.0) << "6/" << casilla;
    for (const char *casilla : {"111", "113", "114"})
        EXPECT_EQ(c.valores.importe(7, QString::fromLatin1(casilla)), 13.0) << "7/" << casilla;
    EXPECT_EQ(c.valores.importe(6, QStringLiteral("112")), 0.0);
    // 22 is the 11 preset in box 100 plus the 11 in box 105. The test thus expects nothing else in
    // this database to add to box 108.
    EXPECT_EQ(c.valores.importe(6, QStringLiteral("108")), 22.0) << "100 and 105 count in the total";
}

} // namespace
